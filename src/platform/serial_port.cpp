/*
 * Keeps one serial device open on a reader thread: it opens the device, sets it to raw mode,
 * publishes the descriptor to writers and delivers bytes until a failure or a stop, then closes it
 * and, unless stopped, tries again after a pause. The reader alone opens and closes the
 * descriptor; tx borrows it through write_fd_ under write_mutex_ and finds -1 while the port is
 * down. A stop request ends a blocked poll through an eventfd and a retry pause through the stop
 * token. Failures within a session travel as exceptions to task_main, which logs them and carries
 * on.
 */
#include "platform/serial_port.h"

#include "model/debug_log.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Skorvan {

namespace {

// Also the poll time-out in read_until_failure when there is no eventfd, so a stop is then noticed
// within about 100 ms.
constexpr std::chrono::milliseconds reopen_retry_period{100};
constexpr std::chrono::milliseconds write_timeout{1000};
constexpr speed_t link_baud_rate = B1000000;
constexpr std::size_t read_chunk_bytes = 512;

// Call it directly after the failing system call, before anything else can change errno.
[[noreturn]] void throw_errno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

// The reader starts inside this constructor, so the log, the receiver and the clock must be ready
// for use by then and must outlive the port.
serial_port::serial_port(const debug_log& dbg_log, serial_port_rx_interface& spri, serial_port_device_info port,
                         waitable_time_source& clock)
    : dbg_log_(dbg_log), spri_(spri), device_info_(std::move(port)), clock_(clock),
      wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), task_([this](std::stop_token stop) { task_main(stop); })
{
}

// The join comes before the close because the reader polls wake_fd_ until it ends. Must not run on
// the reader thread, for instance from rx: a thread cannot join itself.
serial_port::~serial_port()
{
    task_.request_stop();
    if (task_.joinable()) {
        task_.join();
    }
    if (wake_fd_ >= 0) {
        ::close(wake_fd_);
    }
}

// Returns without waiting for the reader, so the device may still be open for a moment afterwards.
void serial_port::stop()
{
    dbg_log_.log("Serial: " + port_name() + ": STOP called");
    task_.request_stop();
}

std::string serial_port::port_name() const
{
    const std::lock_guard lock(name_mutex_);
    return port_name_;
}

void serial_port::set_port_name(std::string name)
{
    const std::lock_guard lock(name_mutex_);
    port_name_ = std::move(name);
}

void serial_port::task_main(std::stop_token stop)
{
    // Runs on the thread that requests the stop, or at once if the stop came first. Nobody reads
    // the counter back, so the eventfd stays readable and a poll entered after the stop also
    // returns immediately.
    const std::stop_callback wake(stop, [this] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
    });
    while (!stop.stop_requested()) {
        dbg_log_.log("serial_port: task_main: open serial port: " + device_info_.id);
        const int fd = open_device();
        if (fd < 0) {
            dbg_log_.log("serial_port: task_main: Unable to open serial port: " + device_info_.id);
            clock_.sleep_until(stop, clock_.now() + reopen_retry_period);
            continue;
        }
        try {
            // A stop may arrive during the open; the session is then skipped, but cleanup below
            // must still close the descriptor.
            if (!stop.stop_requested()) {
                set_port_name(device_info_.id);
                dbg_log_.log("serial_port: task_main: configure serial device: " + port_name());
                configure(fd);
                {
                    // Published only after configure succeeds, so no frame goes out with the wrong
                    // line settings.
                    const std::lock_guard lock(write_mutex_);
                    write_fd_ = fd;
                }
                read_until_failure(fd, stop);
            }
        } catch (const std::exception& e) {
            dbg_log_.log("serial_port: task_main: " + port_name() + ": Serial reader general exception: " + e.what());
        }
        cleanup(fd);
        if (!stop.stop_requested()) {
            clock_.sleep_until(stop, clock_.now() + reopen_retry_period);
        }
    }
    dbg_log_.log("serial_port: task_main: " + port_name() + ": Serial reader task cancelled: stop requested");
}

int serial_port::open_device()
{
    // O_NONBLOCK keeps the open from waiting for a carrier and lets write_all enforce its
    // time-out; O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(device_info_.id.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // TIOCEXCL keeps other openers out, except those with CAP_SYS_ADMIN; the advisory lock is what
    // stops a second owner running as root.
    if (::ioctl(fd, TIOCEXCL) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void serial_port::configure(int fd) const
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        throw_errno("tcgetattr");
    }
    ::cfmakeraw(&settings);
    // CSIZE is a field of several bits, so it is cleared before CS8 is set. The result is 8 data
    // bits, no parity, one stop bit and no flow control.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;  // reads return whatever is there
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, link_baud_rate) != 0 || ::cfsetospeed(&settings, link_baud_rate) != 0) {
        throw_errno("cfsetspeed");
    }
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        throw_errno("tcsetattr");
    }
}

void serial_port::read_until_failure(int fd, std::stop_token stop)
{
    std::array<std::uint8_t, read_chunk_bytes> chunk{};
    // poll ignores a negative descriptor and leaves its revents at 0, so a missing wake_fd_ needs
    // no special case below.
    std::array<pollfd, 2> watched{{{fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}}};
    while (!stop.stop_requested()) {
        // Without its wake-up descriptor (eventfd refused) the reader looks for a stop now and then.
        const int timeout_ms = wake_fd_ >= 0 ? -1 : static_cast<int>(reopen_retry_period.count());
        if (::poll(watched.data(), watched.size(), timeout_ms) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw_errno("poll");
        }
        if (watched[1].revents != 0) {
            return;
        }
        const short events = watched[0].revents;
        if ((events & POLLIN) != 0) {
            const auto count = ::read(fd, chunk.data(), chunk.size());
            if (count < 0) {
                if (errno == EAGAIN || errno == EINTR) {
                    continue;
                }
                throw_errno("read");
            }
            // The stop is checked for every byte, so a receiver that calls stop from rx gets no
            // more of this chunk.
            for (ssize_t i = 0; i < count && !stop.stop_requested(); ++i) {
                spri_.rx(chunk[static_cast<std::size_t>(i)]);
            }
            // Data comes before a hang-up, as poll can report both together. With 1200 bytes
            // waiting, at least three reads deliver them before the hang-up is acted on.
            if (count > 0) {
                continue;
            }
        }
        if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            throw std::runtime_error("device hung up");
        }
    }
}

void serial_port::cleanup(int fd)
{
    const std::string prefix = "Serial: task_main: " + port_name();
    dbg_log_.log(prefix + ": cleanup");
    dbg_log_.log(prefix + ": destroy reader");
    {
        // Waits for a write in progress, so no writer ever touches a closed descriptor.
        const std::lock_guard lock(write_mutex_);
        write_fd_ = -1;
    }
    dbg_log_.log(prefix + ": destroy device");
    // A pseudo-terminal keeps the exclusive flag after its slave closes; clear it for the next owner.
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    dbg_log_.log(prefix + ": Device destroyed");
    dbg_log_.log(prefix + ": cleanup done");
}

// Holds the lock for the whole frame, so other writers and cleanup can wait up to the write
// time-out. A failed write does not close the port; the reader judges the device by its own poll
// and read.
void serial_port::tx(std::span<const std::uint8_t> data)
{
    const std::lock_guard lock(write_mutex_);
    if (write_fd_ < 0) {
        return;
    }
    try {
        write_all(write_fd_, data);
    } catch (const std::exception& e) {
        dbg_log_.log("Serial: " + port_name() + ": tx exception raised: " + e.what());
    }
}

void serial_port::write_all(int fd, std::span<const std::uint8_t> data)
{
    // One deadline covers the whole frame, however many partial writes it takes. If the driver
    // accepts 200 of 300 bytes, the next write starts at offset 200 with 100 left.
    const auto deadline = std::chrono::steady_clock::now() + write_timeout;
    std::size_t written = 0;
    while (written < data.size()) {
        const auto count = ::write(fd, data.data() + written, data.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && errno != EAGAIN) {
            throw_errno("write");
        }
        // Rounds down to whole milliseconds, so a remaining 0.4 ms counts as expired. The check
        // must precede poll, which would wait without limit on a negative time-out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw std::runtime_error("write time-out after " + std::to_string(written) + " of " +
                                     std::to_string(data.size()) + " bytes");
        }
        pollfd writable{fd, POLLOUT, 0};
        ::poll(&writable, 1, static_cast<int>(left.count()));
    }
}

}  // namespace Skorvan
