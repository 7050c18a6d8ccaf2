#pragma once

// One open serial port: opens the device itself, reads it on its own thread and hands every byte
// to its owner; writes whole frames on request. It knows nothing of frames.
//
//     serial_port port(log, owner, device_info);   // starts opening at once; never blocks
//     port.tx(frame);                             // any thread; dropped while not open
//     port.stop();                                // once, when done; the destructor also stops
//
// A port that cannot be opened, or fails while open (unplugged, far end gone), is retried every
// 100 ms until it opens again or is stopped. The device is held exclusively (TIOCEXCL and an
// advisory lock), so two owners never share one port and split its bytes; the second keeps
// retrying until the first lets go.

#include "platform/serial_port_device_info.h"
#include "platform/serial_port_rx_interface.h"
#include "platform/waitable_time_source.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace Skorvan {

class debug_log;

class serial_port {
public:
    serial_port(const debug_log& dbg_log, serial_port_rx_interface& spri, serial_port_device_info port,
                waitable_time_source& clock = waitable_time_source::system());
    ~serial_port();  // stops and waits for the reader to close the device

    serial_port(const serial_port&) = delete;
    serial_port& operator=(const serial_port&) = delete;

    // Writes all of `data` before any other caller's frame, or drops it (logged) after the write
    // time-out. Nothing is reported to the caller.
    void tx(std::span<const std::uint8_t> data);
    void stop();

    const serial_port_device_info& device_info() const { return device_info_; }

private:
    void task_main(std::stop_token stop);
    int open_device();
    void configure(int fd) const;
    void read_until_failure(int fd, std::stop_token stop);
    void cleanup(int fd);
    void write_all(int fd, std::span<const std::uint8_t> data);
    std::string port_name() const;
    void set_port_name(std::string name);

    const debug_log& dbg_log_;
    serial_port_rx_interface& spri_;
    const serial_port_device_info device_info_;
    waitable_time_source& clock_;
    int wake_fd_ = -1;  // eventfd that a stop request signals, to end the reader's poll

    mutable std::mutex name_mutex_;  // guards port_name_
    std::string port_name_ = "COM<Unknown>";

    std::mutex write_mutex_;  // guards write_fd_ and serialises writes, so frames never interleave
    int write_fd_ = -1;       // the open device as writers see it; -1 while closed

    std::jthread task_;  // last: started once everything above is set
};

}  // namespace Skorvan
