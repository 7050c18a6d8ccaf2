/*
 * Creates a raw-mode pseudo-terminal pair and sends bytes through its master end, for another
 * opener to read at the slave's path. The constructor keeps its own slave descriptor open, so the
 * line settings last and the master sees no hang-up when that opener closes. The master is
 * non-blocking, so write_all waits in poll, with a limit.
 */
#include "support/unit_simulator/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace Skorvan::testing {

namespace {

constexpr int write_wait_ms = 1000;

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("pseudo_terminal: ") + what + " failed, errno " + std::to_string(errno));
}

void make_raw(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        fail("tcgetattr");
    }
    ::cfmakeraw(&settings);
    // A blocking read returns once one byte is there, with no timer.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        fail("tcsetattr");
    }
}

}  // namespace

pseudo_terminal::pseudo_terminal()
{
    master_fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_fd_ < 0) {
        fail("posix_openpt");
    }
    // The slave cannot be opened until the master is unlocked.
    if (::grantpt(master_fd_) != 0 || ::unlockpt(master_fd_) != 0) {
        ::close(master_fd_);
        fail("grantpt/unlockpt");
    }
    char name[128] = {};
    if (::ptsname_r(master_fd_, name, sizeof name) != 0) {
        ::close(master_fd_);
        fail("ptsname_r");
    }
    slave_path_ = name;
    held_slave_fd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (held_slave_fd_ < 0) {
        ::close(master_fd_);
        fail("open slave");
    }
    make_raw(held_slave_fd_);
    const int flags = ::fcntl(master_fd_, F_GETFL);
    ::fcntl(master_fd_, F_SETFL, flags | O_NONBLOCK);
}

port_number_hold::~port_number_hold()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

port_number_hold pseudo_terminal::hold_number() const
{
    // The duplicate keeps the slave open after the pseudo_terminal is gone, so its number is not
    // given to a new terminal.
    const int fd = ::fcntl(held_slave_fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        fail("dup slave");
    }
    return port_number_hold(fd);
}

pseudo_terminal::~pseudo_terminal()
{
    ::close(held_slave_fd_);
    ::close(master_fd_);
}

// False can come after part of the bytes went out. The limit applies to each wait, not the whole
// call.
bool pseudo_terminal::write_all(std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(master_fd_, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            // If 6 of 10 bytes were taken, the next write offers the last 4.
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        pollfd pfd{master_fd_, POLLOUT, 0};
        if (::poll(&pfd, 1, write_wait_ms) <= 0) {
            return false;
        }
    }
    return true;
}

}  // namespace Skorvan::testing
