// Throughput of the device link: whole transactions through the multiplexer, both frame layers
// and a real serial port on a pseudo-terminal to a unit that answers at once; and the receive
// parsers alone.

#include "devices/ciu_protocol.h"
#include "devices/unit_protocol.h"
#include "devices/unit_protocol_mux.h"
#include "model/debug_log.h"
#include "platform/serial_port.h"
#include "support/raw_pty_master.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace Skorvan {
namespace {

using bytes = std::vector<std::uint8_t>;
// Payload bytes before the two frame layers add their own bytes and escapes.
constexpr std::size_t status_reply_length = 60;

const debug_log& link_log()
{
    // Built on first use and kept until the process ends, so it outlives the ports that are given
    // a reference to it.
    static const debug_log log;
    return log;
}

bytes status_payload()
{
    bytes payload(status_reply_length);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // The product wraps at 256: index 36 gives 252 and index 37 gives 3. Because 7 and 256
        // share no factor, the 60 bytes are all different.
        payload[i] = static_cast<std::uint8_t>(i * 7);  // includes bytes that need escaping
    }
    return payload;
}

// A unit that answers every request at once with a status reply through the radio relay.
class instant_responder final : public ciu_protocol_rx_interface, public unit_protocol_rx_interface {
public:
    // The way back is passed in, so the same responder serves both the pseudo-terminal and the
    // in-memory benchmark.
    explicit instant_responder(std::function<void(const bytes&)> send) : send_(std::move(send)) {}

    void feed(std::uint8_t b) { ciu_.rx(b); }

    void rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces) override
    {
        if (interfaces == comms_constants::COMMS_INTERFACE_WIRELESS) {
            unit_.rx(payload);
        }
    }

    void rx(unit_protocol&, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t>) override
    {
        // Replies are dropped, so only requests are answered. The packet type is not examined: the
        // answer carries the request's own type, address and id, with the same payload each time.
        if (!reply) {
            send_(ciu_protocol::build_frame(comms_constants::COMMS_INTERFACE_WIRELESS,
                                            unit_protocol::build_frame(true, address, packet_type, id, reply_)));
        }
    }

private:
    debug_log log_;
    // Built once per responder, so a transaction pays for framing the reply but not for making its
    // payload.
    const bytes reply_ = status_payload();
    std::function<void(const bytes&)> send_;
    ciu_protocol ciu_{log_, this, nullptr};
    unit_protocol unit_{log_, this, nullptr};
};

// The unit's end of a pseudo-terminal, read by its own thread.
class pty_unit {
public:
    pty_unit()
    {
        auto pty = testing::open_raw_pty_master();
        master_ = pty.fd;
        path_ = std::move(pty.slave_path);
        // Started last, when master_ holds the open descriptor that run() polls.
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    ~pty_unit()
    {
        thread_.request_stop();
        // The thread has to be gone before the descriptor is closed, because run() uses it without
        // a lock. The 20 ms poll time-out bounds how long this join waits for an idle thread.
        thread_.join();
        ::close(master_);
    }

    const std::string& path() const { return path_; }

private:
    void run(std::stop_token stop)
    {
        std::array<std::uint8_t, 4096> chunk{};
        while (!stop.stop_requested()) {
            pollfd readable{master_, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) {
                continue;
            }
            const auto n = ::read(master_, chunk.data(), chunk.size());
            for (ssize_t i = 0; i < n; ++i) {
                responder_.feed(chunk[static_cast<std::size_t>(i)]);
            }
        }
    }

    int master_ = -1;
    std::string path_;
    // The lambda captures this and reads master_ when a reply is sent, so it does not matter that
    // master_ is still -1 when the responder is built. Replies are written from the same thread
    // that reads the requests.
    instant_responder responder_{[this](const bytes& frame) {
        [[maybe_unused]] const auto written = ::write(master_, frame.data(), frame.size());
    }};
    std::jthread thread_;
};

// The computer's side, wired the way a control interface unit model wires it: multiplexer path ->
// unit frames -> interface-unit frames -> bytes out, and bytes in -> both parsers -> multiplexer.
class host_link : public unit_protocol_mux_tx_interface,
                  public unit_protocol_tx_interface,
                  public ciu_protocol_tx_interface,
                  public serial_port_rx_interface,
                  public ciu_protocol_rx_interface,
                  public unit_protocol_rx_interface {
public:
    explicit host_link(std::function<void(const bytes&)> write) : write_(std::move(write)) { mux_.add_tx_interface(*this); }
    ~host_link() override
    {
        // The multiplexer is stopped while the parsers and write_ still exist. Members are
        // destroyed in reverse order, so mux_ goes last, and a worker left running until then
        // could call into parts already gone.
        mux_.remove_tx_interface(*this);
        mux_.stop();
    }

    unit_protocol_mux& mux() { return mux_; }

    void tx(unit_protocol_mux&, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload, bool) override
    {
        unit_.tx(reply, address, packet_type, id, payload);
    }
    void tx(unit_protocol&, std::vector<std::uint8_t> frame) override
    {
        ciu_.tx(comms_constants::COMMS_INTERFACE_WIRELESS, frame);
    }
    // The last step of the transmit path is a plain function, which lets the benchmarks put either
    // a serial port or a direct call behind the same stack.
    void tx(std::vector<std::uint8_t> frame) override { write_(frame); }
    void rx(std::uint8_t b) override { ciu_.rx(b); }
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

private:
    debug_log log_;
    unit_protocol_mux mux_{log_};
    ciu_protocol ciu_{log_, this, this};
    unit_protocol unit_{log_, this, this};
    std::function<void(const bytes&)> write_;
};

double process_cpu_seconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds are joined into one number: 2 s and 500,000,000 ns give 2.5. The
    // clock counts the CPU time of the whole process, so work on the reader and multiplexer
    // threads is included.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void run_transactions(benchmark::State& state, unit_protocol_mux& mux)
{
    // A port opens on its own reader thread; retry until the first answer comes back.
    if (!mux.txAsync(5, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 50, 100, false).wait().success) {
        // Reached after 100 unanswered attempts of 50 ms, about five seconds in all. Returning
        // before the timed loop keeps a dead link from being reported as a measurement.
        state.SkipWithError("the link never came up");
        return;
    }
    std::int64_t failures = 0;
    // Read after the warm-up transaction, so the retries made while the port opens are not charged
    // to the measured ones.
    const double cpu_before = process_cpu_seconds();
    for (auto _ : state) {
        // The next request is not sent until this one has finished, so the benchmark measures one
        // transaction at a time and not a pipeline of them.
        const auto result = mux.txAsync(5, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 500, 3, false).wait();
        // An answer that needed a second attempt also counts as a failure, because its time
        // includes a 500 ms time-out and would distort the result.
        failures += result.success && result.attempts == 1 ? 0 : 1;
        benchmark::DoNotOptimize(result);
    }
    const double cpu_used = process_cpu_seconds() - cpu_before;
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
    // Every thread of the process, the far end's included: an upper bound of the stack's own cost.
    state.counters["process_cpu_us_per_tx"] = cpu_used * 1e6 / static_cast<double>(state.iterations());
}

void transactions_through_a_pseudo_terminal(benchmark::State& state)
{
    pty_unit unit;
    std::unique_ptr<serial_port> port;
    // The link needs the port to write to and the port needs the link to deliver to. The lambda
    // holds a reference to the still empty pointer, which is filled before run_transactions sends
    // the first request.
    host_link link([&port](const bytes& frame) { port->tx(frame); });
    port = std::make_unique<serial_port>(link_log(), link, serial_port_device_info{unit.path(), "Skorvan bench", true});
    run_transactions(state, link.mux());
    // The port was declared before the link and would otherwise be destroyed after it. Resetting
    // it here ends its use of the link while the link still exists.
    port.reset();
}
// Real time is used because much of the work happens on other threads while the benchmark thread
// waits.
BENCHMARK(transactions_through_a_pseudo_terminal)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same stack with the unit answering in memory on the multiplexer's worker: what the stack
// itself costs per transaction, without the pseudo-terminal and reader thread hand-overs.
void transactions_through_the_stack_in_memory(benchmark::State& state)
{
    // Host and unit refer to each other, so this pointer starts null and is set once the link
    // exists. Both lambdas run only after a request is sent, which happens in run_transactions.
    host_link* host = nullptr;
    instant_responder unit([&host](const bytes& reply) {
        for (const std::uint8_t b : reply) {
            host->rx(b);
        }
    });
    // The whole round trip nests inside this call: the request's last byte makes the unit build
    // its reply, and that reply goes back through host->rx before the write returns.
    host_link link([&unit](const bytes& frame) {
        for (const std::uint8_t b : frame) {
            unit.feed(b);
        }
    });
    host = &link;
    run_transactions(state, link.mux());
}
BENCHMARK(transactions_through_the_stack_in_memory)->UseRealTime()->Unit(benchmark::kMicrosecond);

class counting_receiver final : public ciu_protocol_rx_interface, public unit_protocol_rx_interface {
public:
    void rx(std::span<const std::uint8_t> payload, std::uint16_t) override { unit.rx(payload); }
    void rx(unit_protocol&, bool, std::uint16_t, comms_packet_types, std::uint8_t, std::span<const std::uint8_t> payload) override
    {
        frames += 1;
        payload_bytes += payload.size();
    }
    debug_log log;
    unit_protocol unit{log, this, nullptr};
    std::size_t frames = 0;
    std::size_t payload_bytes = 0;
};

void receive_parsers(benchmark::State& state)
{
    bytes stream;
    const bytes payload = status_payload();
    // One hundred frames with addresses and ids 0 to 99 are joined before timing starts, so the
    // loop below measures parsing alone.
    for (std::uint8_t id = 0; id < 100; ++id) {
        const auto frame = ciu_protocol::build_frame(comms_constants::COMMS_INTERFACE_WIRELESS,
                                                     unit_protocol::build_frame(true, id, COMMS_PACKET_TYPE_STATUS_GET, id, payload));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    counting_receiver receiver;
    ciu_protocol ciu(receiver.log, &receiver, nullptr);
    for (auto _ : state) {
        // Bytes go in singly, as the serial port delivers them to the host link.
        for (const std::uint8_t b : stream) {
            ciu.rx(b);
        }
    }
    // Three passes over the stream must deliver 300 frames. Checking the total after the loop
    // catches a parser that drops frames, which would otherwise look faster, and adds nothing to
    // the timed part.
    if (receiver.frames != 100 * static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("frames were lost");
    }
    // These are bytes as sent, with framing and escapes, not payload bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(stream.size()) * state.iterations());
    state.SetItemsProcessed(100 * state.iterations());
}
BENCHMARK(receive_parsers);

void frame_building(benchmark::State& state)
{
    const bytes payload = status_payload();
    for (auto _ : state) {
        // Both layers are built afresh on each pass, the unit frame first because it is the
        // payload of the outer one. The result is handed to DoNotOptimize so that the work cannot
        // be removed as unused.
        auto frame = ciu_protocol::build_frame(comms_constants::COMMS_INTERFACE_WIRELESS,
                                               unit_protocol::build_frame(false, 5, COMMS_PACKET_TYPE_STATUS_GET, 7, payload));
        benchmark::DoNotOptimize(frame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(frame_building);

}  // namespace
}  // namespace Skorvan
