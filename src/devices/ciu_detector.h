#pragma once

// Decides what is attached to one serial port without sending anything: it listens for the
// interface unit's own unprompted status report and reports the first one heard, or a time-out
// after one second. Create it on the UI thread; the verdict comes once, on the UI thread, and the
// detector then releases the port for the model the page creates.

#include "devices/ciu_protocol.h"
#include "devices/unit_protocol.h"
#include "platform/serial_port.h"
#include "platform/serial_port_device_info.h"
#include "platform/ui_dispatcher.h"
#include "platform/waitable_time_source.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Skorvan {

class debug_log;

// Implemented by the interface units page. `unit_type` is the reported unit type, or -2 when
// nothing acceptable was heard in time (version and serial 0, no name).
class ciu_detector_result_interface {
public:
    virtual ~ciu_detector_result_interface() = default;
    virtual void detection_completed(const serial_port_device_info& port, std::int32_t unit_type,
                                     std::uint16_t firmware_version, std::uint32_t serial,
                                     std::optional<std::string> name) = 0;
};

class ciu_detector final : private serial_port_rx_interface,
                           private ciu_protocol_rx_interface,
                           private unit_protocol_rx_interface {
public:
    static constexpr std::chrono::milliseconds detection_timeout{1000};
    static constexpr std::int32_t detection_timed_out = -2;
    static constexpr std::size_t status_header_length = 20;

    ciu_detector(const debug_log& dbg_log, ciu_detector_result_interface& cdri, serial_port_device_info port,
                 ui_dispatcher& dispatcher, waitable_time_source& clock = waitable_time_source::system());
    ~ciu_detector() override;  // on the UI thread; a verdict still in the post is then dropped

    ciu_detector(const ciu_detector&) = delete;
    ciu_detector& operator=(const ciu_detector&) = delete;

private:
    struct verdict {
        std::int32_t unit_type = detection_timed_out;
        std::uint16_t firmware_version = 0;
        std::uint32_t serial = 0;
        std::optional<std::string> name;
    };

    void rx(std::uint8_t b) override;
    void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) override;
    void rx(unit_protocol& proto, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload) override;

    void on_timeout();
    void complete(verdict result);          // any thread: posts the UI step
    void complete_on_ui(verdict result);    // UI thread: reports the first verdict only

    const debug_log& dbg_log_;
    ciu_detector_result_interface& cdri_;
    const serial_port_device_info serial_di_;
    ui_dispatcher& dispatcher_;
    ciu_protocol ciup_;
    unit_protocol up_;
    std::unique_ptr<ui_timer> timeout_timer_;
    bool detection_done_ = false;          // UI thread only
    std::atomic<bool> report_posted_{false};  // the reader posts one report at most
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    const std::weak_ptr<bool> alive_watch_ = alive_;  // copied by posts from any thread
    std::unique_ptr<serial_port> sp_;  // last: destroyed first, so no byte arrives during teardown
};

}  // namespace Skorvan
