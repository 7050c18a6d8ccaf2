/*
 * Runs a serial port against a pseudo-terminal whose master plays the connected unit. Bytes the
 * test writes to the master reach a sink through the port's own reader, and what the port sends is
 * read back from the master. The later tests cover retrying, stopping, reopening and exclusive use
 * of the device. Some pass a hand-driven clock, so that a retry happens only when the test moves
 * time forward.
 */
#include "platform/serial_port.h"
#include "model/debug_log.h"
#include "support/manual_wait_clock.h"
#include "support/raw_pty_master.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using bytes = std::vector<std::uint8_t>;

constexpr auto wait_limit = 10s;  // only reached when the code under test is broken

bytes text(std::string_view s) { return bytes(s.begin(), s.end()); }

// The unit's side of a pseudo-terminal: the master. Raw, so bytes pass unchanged in both
// directions and nothing echoes, even before the port under test has configured its side.
class pty_far_end {
public:
    pty_far_end()
    {
        auto pty = testing::open_raw_pty_master();
        master_ = pty.fd;
        slave_path_ = std::move(pty.slave_path);
    }
    ~pty_far_end() { close(); }

    // Can be called again without harm: the descriptor is set to -1 after closing, so the
    // destructor does not close a number that may since belong to another file.
    void close()
    {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    const std::string& slave_path() const { return slave_path_; }

    void write(const bytes& data) const { ASSERT_EQ(::write(master_, data.data(), data.size()), static_cast<ssize_t>(data.size())); }

    // Collects up to `count` bytes, which may come in several pieces, and returns what it has when
    // the time limit is reached. Callers therefore have to check the size or the content.
    bytes read(std::size_t count) const
    {
        bytes data;
        const auto give_up = std::chrono::steady_clock::now() + wait_limit;
        while (data.size() < count && std::chrono::steady_clock::now() < give_up) {
            pollfd readable{master_, POLLIN, 0};
            // Waits at most 100 ms at a time, so the loop gets back to its overall deadline even
            // if no byte comes.
            if (::poll(&readable, 1, 100) > 0) {
                std::uint8_t chunk[4096];
                // The request never goes past `count`, so further bytes stay in the terminal for
                // the next read.
                const auto n = ::read(master_, chunk, std::min(sizeof chunk, count - data.size()));
                if (n > 0) {
                    data.insert(data.end(), chunk, chunk + n);
                }
            }
        }
        return data;
    }

private:
    int master_ = -1;
    std::string slave_path_;
};

// Receives on the port's reader thread while the test waits on its own, so everything shared is
// behind the mutex.
class byte_sink final : public serial_port_rx_interface {
public:
    void rx(std::uint8_t b) override
    {
        {
            const std::lock_guard lock(mutex_);
            if (throw_next_) {
                // Cleared before throwing, so exactly one byte fails. That byte is not stored and
                // does not count in wait_for.
                throw_next_ = false;
                throw std::runtime_error("receiver failed");
            }
            received_.push_back(b);
        }
        // Sent after the lock is released, so the woken test does not run straight into a held
        // mutex.
        arrived_.notify_all();
    }

    // Waits for `count` bytes in all and returns everything received.
    bytes wait_for(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // The count is the total since the sink was made, not since the last call. On a timeout
        // the bytes received so far are returned and the caller's comparison fails.
        arrived_.wait_for(lock, wait_limit, [&] { return received_.size() >= count; });
        return received_;
    }

    bytes received()
    {
        const std::lock_guard lock(mutex_);
        return received_;
    }

    void throw_on_next_byte()
    {
        const std::lock_guard lock(mutex_);
        throw_next_ = true;
    }

private:
    std::mutex mutex_;  // guards received_ and throw_next_
    std::condition_variable arrived_;
    bytes received_;
    bool throw_next_ = false;
};

serial_port_device_info device(const std::string& path) { return {path, "Skorvan test unit", true}; }

TEST(serial_port, carries_bytes_both_ways_and_keeps_concurrent_frames_whole)
{
    debug_log log;
    pty_far_end far;
    byte_sink sink;
    serial_port port(log, sink, device(far.slave_path()));

    far.write(text("ping"));
    EXPECT_EQ(sink.wait_for(4), text("ping"));

    // Four writers at once; frames of 1000 bytes must arrive whole, one after another.
    constexpr std::size_t frame_length = 1000;
    std::vector<std::jthread> writers;
    for (std::uint8_t writer = 1; writer <= 4; ++writer) {
        // Each frame is filled with its writer's number, so a mix of two frames shows as unequal
        // bytes.
        writers.emplace_back([&port, writer] { port.tx(bytes(frame_length, writer)); });
    }
    const bytes got = far.read(4 * frame_length);
    // Destroying the threads joins them, so all calls to tx have returned before the port goes out
    // of scope.
    writers.clear();
    ASSERT_EQ(got.size(), 4 * frame_length);
    for (std::size_t frame = 0; frame < 4; ++frame) {
        const auto first = got.begin() + static_cast<std::ptrdiff_t>(frame * frame_length);
        // The writers may come in any order, so each stretch of 1000 bytes is compared with its
        // own first byte, not with a given writer.
        EXPECT_EQ(bytes(first, first + frame_length), bytes(frame_length, *first)) << "frame " << frame;
    }
}

TEST(serial_port, stop_before_the_device_ever_opened_ends_the_retries)
{
    debug_log log;
    testing::manual_wait_clock clock;
    byte_sink sink;
    // The path cannot be opened, and with a clock that nobody advances the port stays in its first
    // wait to retry.
    auto port = std::make_unique<serial_port>(log, sink, device("/nonexistent/skorvan-tty"), clock);
    clock.wait_for_timed_waits(1);  // failed once, waiting to retry
    port->tx(text("dropped"));       // nothing open: silently dropped
    port->stop();
    port.reset();  // returns: the reader has ended without any time passing
    EXPECT_TRUE(sink.received().empty());
}

TEST(serial_port, a_stopped_port_delivers_nothing_more_and_lets_the_device_go)
{
    debug_log log;
    pty_far_end far;
    byte_sink first_sink;
    auto first = std::make_unique<serial_port>(log, first_sink, device(far.slave_path()));
    far.write(text("a"));
    // Receiving the byte proves that the first port had opened the device before it is stopped.
    first_sink.wait_for(1);
    first->stop();
    first.reset();
    // Written while no port has the device open. The terminal holds the byte until the second port
    // opens it, and it must not turn up in the first sink.
    far.write(text("b"));
    byte_sink second_sink;
    serial_port second(log, second_sink, device(far.slave_path()));
    EXPECT_EQ(second_sink.wait_for(1), text("b"));
    EXPECT_EQ(first_sink.received(), text("a"));
}

TEST(serial_port, reopens_when_the_far_end_comes_back_behind_a_listed_path)
{
    debug_log log;
    const auto folder = std::filesystem::temp_directory_path() / ("skorvan-serial-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto link = folder / "unit";
    auto far = std::make_unique<pty_far_end>();
    std::filesystem::create_symlink(far->slave_path(), link);

    byte_sink sink;
    // The port is given the link, not the terminal behind it, so each new open follows the link to
    // wherever it points by then.
    serial_port port(log, sink, device(link.string()));
    far->write(text("one"));
    ASSERT_EQ(sink.wait_for(3), text("one"));

    far.reset();  // unplugged: closing the master removes the slave's path
    auto back = std::make_unique<pty_far_end>();
    // Sent before the link is changed, so these bytes must still be there when the port opens the
    // new terminal.
    back->write(text("two"));
    const auto repointed = folder / "unit.new";
    std::filesystem::create_symlink(back->slave_path(), repointed);
    // Renaming over the old link replaces it in one step, so a retry finds either the old target
    // or the new one, never a missing link.
    std::filesystem::rename(repointed, link);

    // The sink outlives the reconnection, so its total of six bytes spans both terminals.
    EXPECT_EQ(sink.wait_for(6), text("onetwo"));
    port.tx(text("ack"));
    // Shows that sending also moved to the new terminal, not just receiving.
    EXPECT_EQ(back->read(3), text("ack"));
    std::filesystem::remove_all(folder);
}

TEST(serial_port, a_second_opener_is_refused_until_the_first_lets_go)
{
    debug_log log;
    pty_far_end far;
    byte_sink holder_sink;
    auto holder = std::make_unique<serial_port>(log, holder_sink, device(far.slave_path()));
    far.write(text("x"));
    ASSERT_EQ(holder_sink.wait_for(1), text("x"));  // the holder has the device open

    testing::manual_wait_clock clock;
    byte_sink late_sink;
    serial_port late(log, late_sink, device(far.slave_path()), clock);
    // Only the late port uses this clock, so a timed wait on it can only be that port's.
    clock.wait_for_timed_waits(1);  // its open was refused (also as root): it waits to retry
    far.write(text("y"));
    // The refused attempt took nothing from the holder: the byte written after it still arrives
    // there.
    EXPECT_EQ(holder_sink.wait_for(2), text("xy"));

    // The device has to be free before the clock moves. Otherwise the one retry would be refused
    // again, and no time would pass for another.
    holder.reset();
    clock.advance(100ms);
    far.write(text("z"));
    EXPECT_EQ(late_sink.wait_for(1), text("z"));
}

TEST(serial_port, a_receiver_that_throws_makes_the_port_reopen)
{
    debug_log log;
    testing::manual_wait_clock clock;
    pty_far_end far;
    byte_sink sink;
    serial_port port(log, sink, device(far.slave_path()), clock);
    // Set before the byte is written, because the reader may deliver it at any moment after that.
    sink.throw_on_next_byte();
    far.write(text("!"));
    clock.wait_for_timed_waits(1);  // closed after the failure, waiting to reopen
    clock.advance(100ms);
    far.write(text("ok"));
    // The "!" was lost with the exception, so the sink holds only what came after the reopening.
    EXPECT_EQ(sink.wait_for(2), text("ok"));
}

}  // namespace
}  // namespace Skorvan
