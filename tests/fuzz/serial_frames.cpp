// Serial receive: bytes from the port through the interface-unit frame layer, the unit frame
// layer and the multiplexer's reply matching, as a control interface unit's reader thread runs
// them. The input is a script of line pieces: raw bytes as they are, or a unit frame the target
// builds (so its CRCs are good) and carries in one or more interface-unit frames. Every built
// frame must come out of the unit layer exactly as built, and one that answers the pending
// transaction must complete it with its payload.
#include "devices/ciu_protocol.h"
#include "devices/unit_protocol.h"
#include "devices/unit_protocol_mux.h"
#include "fuzz_input.h"
#include "model/debug_log.h"
#include "support/manual_wait_clock.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace Skorvan::fuzzing {
namespace {

using bytes = std::vector<std::uint8_t>;

struct unit_frame {
    bool reply = false;
    std::uint16_t address = 0;
    comms_packet_types packet_type = COMMS_PACKET_TYPE_STATUS_GET;
    std::uint8_t id = 0;
    bytes payload;

    bool operator==(const unit_frame&) const = default;
};

// The one transmit path: tells the target which id the worker gave the pending transaction.
class id_recording_path final : public unit_protocol_mux_tx_interface {
public:
    void tx(unit_protocol_mux&, bool, std::uint16_t, comms_packet_types, std::uint8_t id,
            std::span<const std::uint8_t>, bool) override
    {
        {
            const std::lock_guard lock(mutex_);
            id_ = id;
        }
        sent_.notify_all();
    }

    std::uint8_t wait_for_id()
    {
        std::unique_lock lock(mutex_);
        sent_.wait(lock, [this] { return id_.has_value(); });
        return *id_;
    }

private:
    std::mutex mutex_;
    std::condition_variable sent_;
    std::optional<std::uint8_t> id_;
};

// Both layers chained as the interface unit chains them, every unit frame also kept for checking.
class receive_chain final : public ciu_protocol_rx_interface, public unit_protocol_rx_interface {
public:
    receive_chain(const debug_log& log, unit_protocol_mux& mux, const unit_frame& pending)
        : ciu_(log, this, nullptr), unit_(log, this, nullptr), mux_(mux), pending_(pending)
    {
    }

    void feed(std::span<const std::uint8_t> line)
    {
        for (const std::uint8_t b : line) {
            ciu_.rx(b);
        }
    }

    void rx(std::span<const std::uint8_t> payload, std::uint16_t) override { unit_.rx(payload); }

    void rx(unit_protocol&, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
            std::span<const std::uint8_t> payload) override
    {
        last = unit_frame{reply, address, packet_type, id, bytes(payload.begin(), payload.end())};
        const bool answers = reply && address == pending_.address && packet_type == pending_.packet_type && id == pending_.id;
        if (answers && !first_answer) {
            first_answer = last->payload;
        }
        mux_.rx(reply, address, packet_type, id, payload);
    }

    std::optional<unit_frame> last;
    std::optional<bytes> first_answer;  // the payload of the first frame that answers the transaction

private:
    ciu_protocol ciu_;
    unit_protocol unit_;
    unit_protocol_mux& mux_;
    const unit_frame& pending_;
};

constexpr std::size_t payload_most = 2046;  // what either layer's receive buffer holds beside the CRC

unit_frame frame_from(fuzz_input& in, const unit_frame& pending)
{
    const std::uint8_t choice = in.byte();
    unit_frame frame;
    if ((choice & 1) != 0) {
        frame = pending;  // addressed to answer the transaction
        frame.reply = true;
    } else {
        frame.reply = (choice & 2) != 0;
        frame.address = in.u16() & 0x3FF;
        frame.packet_type = static_cast<comms_packet_types>(in.byte());
        frame.id = in.byte();
    }
    const auto payload = in.bytes(in.u16() % (payload_most + 1));
    frame.payload.assign(payload.begin(), payload.end());
    return frame;
}

// The built unit frame cut into pieces at points the input chooses, each in its own
// interface-unit frame; true when every piece fits a receive buffer, so the frame must arrive.
bool send_built(fuzz_input& in, receive_chain& chain, const unit_frame& frame)
{
    const bytes unit_bytes = unit_protocol::build_frame(frame.reply, frame.address, frame.packet_type, frame.id, frame.payload);
    const std::size_t pieces = 1 + in.byte() % 4;
    const std::uint16_t mask = in.u16();
    bool fits = true;
    std::size_t from = 0;
    for (std::size_t piece = 1; piece <= pieces; ++piece) {
        std::size_t to = unit_bytes.size();
        if (piece < pieces) {
            to = std::min(unit_bytes.size(), from + in.u16() % (unit_bytes.size() + 1));
        }
        const std::span<const std::uint8_t> part(unit_bytes.data() + from, to - from);
        fits = fits && part.size() <= payload_most;
        chain.feed(ciu_protocol::build_frame(mask, part));
        from = to;
    }
    return fits;
}

}  // namespace
}  // namespace Skorvan::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    static const debug_log log;
    fuzz_input in(data, size);

    testing::manual_wait_clock clock;  // never advanced: the transaction waits until answered or stopped
    unit_protocol_mux mux(log, clock);
    id_recording_path path;
    mux.add_tx_interface(path);
    unit_frame pending;
    pending.address = in.u16() & 0x3FF;
    pending.packet_type = static_cast<comms_packet_types>(in.byte());
    auto transaction = mux.txAsync(pending.address, pending.packet_type, {}, true, 500, 1, false);
    pending.id = path.wait_for_id();

    receive_chain chain(log, mux, pending);
    while (!in.empty()) {
        const std::uint8_t piece = in.byte();
        if ((piece & 1) != 0) {
            chain.feed(in.bytes(piece >> 1));
            continue;
        }
        const unit_frame frame = frame_from(in, pending);
        chain.last.reset();
        if (send_built(in, chain, frame)) {
            check(chain.last == frame, "a built unit frame arrives as built");
        }
    }
    if (chain.first_answer) {
        const auto result = transaction.wait();
        check(result.success && result.data == chain.first_answer, "the first answer completes the transaction with its payload");
    }
    mux.stop();
    return 0;
}
