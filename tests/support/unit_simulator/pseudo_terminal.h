#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Skorvan::testing {

// Keeps a pseudo-terminal's number taken after its master closed. The kernel hands a freed number
// to the next terminal opened, maybe a simulator in another test process; a port that keeps
// reopening the old path would then talk to that unit. While this holds, the path stays gone.
class port_number_hold {
public:
    explicit port_number_hold(int fd) : fd_(fd) {}
    ~port_number_hold();
    port_number_hold(port_number_hold&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    port_number_hold& operator=(port_number_hold&&) = delete;
    port_number_hold(const port_number_hold&) = delete;
    port_number_hold& operator=(const port_number_hold&) = delete;

private:
    int fd_;
};

// A pseudo-terminal pair standing in for a USB serial port. The slave side is what the code under
// test opens by path; the master side is the unit. The terminal is made raw at creation, so the
// line discipline never echoes, translates or holds back the first bytes, and one slave descriptor
// stays open for the pair's life, so the master never sees EIO while the code under test closes and
// reopens its port.
class pseudo_terminal {
public:
    pseudo_terminal();
    ~pseudo_terminal();
    pseudo_terminal(const pseudo_terminal&) = delete;
    pseudo_terminal& operator=(const pseudo_terminal&) = delete;

    const std::string& slave_path() const { return slave_path_; }
    int master_fd() const { return master_fd_; }
    port_number_hold hold_number() const;

    // Writes every byte (the master is non-blocking; a full buffer is waited out briefly).
    // Returns false when the bytes could not all be written.
    bool write_all(std::span<const std::uint8_t> bytes);

private:
    int master_fd_ = -1;
    int held_slave_fd_ = -1;
    std::string slave_path_;
};

}  // namespace Skorvan::testing
