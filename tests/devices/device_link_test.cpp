// The whole link on a real serial port: multiplexer, unit frames inside interface-unit frames, a
// pseudo-terminal, and a unit on its far end that answers some requests and ignores others.

#include "devices/ciu_protocol.h"
#include "devices/unit_protocol.h"
#include "devices/unit_protocol_mux.h"
#include "model/debug_log.h"
#include "platform/serial_port.h"
#include "support/manual_wait_clock.h"
#include "support/raw_pty_master.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <stdexcept>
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

// Answers status requests with {address, id} and a calibration request with a reply longer than
// one read of the port, written in two pieces; stays silent for anything else. It greets with a
// byte of line noise, which the host sees once its port is open.
class far_unit final : public ciu_protocol_rx_interface, public unit_protocol_rx_interface {
public:
    // The descriptor and path are set before the thread starts, because run() uses master_ from
    // its first pass. The noise byte also goes out first, while no reply can be written at the
    // same time.
    far_unit()
    {
        auto pty = testing::open_raw_pty_master();
        master_ = pty.fd;
        path_ = std::move(pty.slave_path);
        write(bytes{0x00});
        reader_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    ~far_unit() override
    {
        // The join comes before the close, so run() cannot poll or read a descriptor number that
        // is closed or already reused. It notices the stop request once its current poll ends,
        // about 20 ms later at most.
        reader_.request_stop();
        reader_.join();
        ::close(master_);
    }

    const std::string& path() const { return path_; }

    void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) override
    {
        if (interfaces == comms_constants::COMMS_INTERFACE_WIRELESS) {
            unit_.rx(payload);
        }
    }

    void rx(unit_protocol&, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t>) override
    {
        if (reply) {
            return;
        }
        bytes payload;
        if (packet_type == COMMS_PACKET_TYPE_STATUS_GET) {
            // The low eight bits of the address and the request id come back as data, so a test
            // can tell which request was answered: address 7 with id 0 gives {7, 0}.
            payload = {static_cast<std::uint8_t>(address), id};
        } else if (packet_type == COMMS_PACKET_TYPE_CALIBRATION_GET) {
            payload.assign(600, 0x55);  // every byte escaped twice on the way
        } else {
            return;
        }
        const auto frame = ciu_protocol::build_frame(comms_constants::COMMS_INTERFACE_WIRELESS,
                                                     unit_protocol::build_frame(true, address, packet_type, id, payload));
        // An odd length leaves the extra byte to the second piece: 1201 bytes go out as 600 and
        // 601. The host's parsers have to carry a half-received frame over from one read to the
        // next.
        const auto half = frame.size() / 2;
        write(std::span(frame).first(half));
        write(std::span(frame).subspan(half));
    }

private:
    void write(std::span<const std::uint8_t> data)
    {
        // A write may take only part of the data: if 700 of 1200 bytes are accepted, the loop goes
        // on with the other 500. If nothing is accepted, it waits up to 100 ms for room and tries
        // again, whatever poll returned.
        while (!data.empty()) {
            const auto n = ::write(master_, data.data(), data.size());
            if (n > 0) {
                data = data.subspan(static_cast<std::size_t>(n));
            } else {
                pollfd writable{master_, POLLOUT, 0};
                ::poll(&writable, 1, 100);
            }
        }
    }

    void run(std::stop_token stop)
    {
        std::array<std::uint8_t, 4096> chunk{};
        while (!stop.stop_requested()) {
            pollfd readable{master_, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) {
                continue;
            }
            const auto n = ::read(master_, chunk.data(), chunk.size());
            // A read that returns 0 or -1 gives no passes here, and the thread goes back to
            // polling.
            for (ssize_t i = 0; i < n; ++i) {
                ciu_.rx(chunk[static_cast<std::size_t>(i)]);
            }
        }
    }

    debug_log log_;
    int master_ = -1;
    std::string path_;
    // Neither parser gets a transmit interface, since replies are made with the static build_frame
    // functions and written straight to the descriptor.
    ciu_protocol ciu_{log_, this, nullptr};
    unit_protocol unit_{log_, this, nullptr};
    std::jthread reader_;
};

// The computer's side as an interface-unit model wires it.
class host_link final : public unit_protocol_mux_tx_interface,
                        public unit_protocol_tx_interface,
                        public ciu_protocol_tx_interface,
                        public serial_port_rx_interface,
                        public ciu_protocol_rx_interface,
                        public unit_protocol_rx_interface {
public:
    host_link(const debug_log& log, unit_protocol_mux& mux, const std::string& path, waitable_time_source& clock)
        : mux_(mux), ciu_(log, this, this), unit_(log, this, this), port_(log, *this, {path, "Skorvan test", true}, clock)
    {
        // Registration waits until port_ exists, so a request from the multiplexer finds the whole
        // transmit path built. The destructor withdraws it before the members are destroyed.
        mux_.add_tx_interface(*this);
    }
    ~host_link() override { mux_.remove_tx_interface(*this); }

    void tx(unit_protocol_mux&, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload, bool) override
    {
        unit_.tx(reply, address, packet_type, id, payload);
    }
    void tx(unit_protocol&, std::vector<std::uint8_t> frame) override { ciu_.tx(comms_constants::COMMS_INTERFACE_WIRELESS, frame); }
    void tx(std::vector<std::uint8_t> frame) override { port_.tx(frame); }
    // Whatever its value, a first byte proves that the port is open. The flag changes under the
    // mutex so that a waiter cannot miss it between its check and its sleep; the byte then goes to
    // the parser like the rest.
    void rx(std::uint8_t b) override
    {
        {
            const std::lock_guard lock(mutex_);
            port_open_ = true;
        }
        opened_.notify_all();
        ciu_.rx(b);
    }
    void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) override
    {
        if (interfaces == comms_constants::COMMS_INTERFACE_WIRELESS) {
            unit_.rx(payload);
        }
    }
    void rx(unit_protocol&, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload) override
    {
        mux_.rx(reply, address, packet_type, id, payload);
    }

    bool wait_until_open()
    {
        std::unique_lock lock(mutex_);
        // This limit runs in real time, not on the manual clock. It returns at once if a byte has
        // already arrived, and false after ten seconds without one.
        return opened_.wait_for(lock, 10s, [this] { return port_open_; });
    }

private:
    std::mutex mutex_;  // guards port_open_
    std::condition_variable opened_;
    bool port_open_ = false;
    unit_protocol_mux& mux_;
    ciu_protocol ciu_;
    unit_protocol unit_;
    serial_port port_;  // last: its reader calls into everything above
};

TEST(device_link, requests_and_replies_cross_a_real_serial_port)
{
    debug_log log;
    testing::manual_wait_clock clock;
    far_unit unit;
    unit_protocol_mux mux(log, clock, [] { return false; });
    host_link link(log, mux, unit.path(), clock);

    ASSERT_TRUE(link.wait_until_open());
    // The manual clock stands still here, so the 500 ms reply time-out cannot expire on a slow
    // machine. The expected value means success on the first of up to three attempts, with id 0
    // for the multiplexer's first transaction.
    const auto first = mux.txAsync(7, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 500, 3, false).wait();
    EXPECT_EQ(first, (unit_protocol_tx_response{true, 1, bytes{7, 0}}));

    const auto big = mux.txAsync(8, COMMS_PACKET_TYPE_CALIBRATION_GET, {}, true, 500, 3, false).wait();
    EXPECT_EQ(big, (unit_protocol_tx_response{true, 1, bytes(600, 0x55)}));

    // The count is taken before the request, so one more timed wait shows that the wait for this
    // reply has begun. Advancing the clock earlier could put the deadline 500 ms beyond the new
    // time, and wait() would then not return. With one attempt allowed, a single time-out ends the
    // transaction.
    const auto waits = clock.timed_waits();
    auto ignored = mux.txAsync(9, COMMS_PACKET_TYPE_JOIN, {1, 2, 3}, true, 500, 1, false);
    clock.wait_for_timed_waits(waits + 1);
    clock.advance(500ms);
    EXPECT_EQ(ignored.wait(), (unit_protocol_tx_response{false, 1, std::nullopt}));
}

}  // namespace
}  // namespace Skorvan
