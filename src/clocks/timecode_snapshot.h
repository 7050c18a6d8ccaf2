#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Skorvan {

// The timecode state of one timecode interface unit's input, as the unit model builds it from a
// status reply. A plain record: sources hand out copies, which the receiver owns and may change.
// Objects are told apart by identity (their address); there is no value equality.
class timecode_snapshot {
public:
    timecode_snapshot() = default;
    virtual ~timecode_snapshot() = default;

    // 0xFFFFFFFF marks the synthetic snapshot of a free-running timecode clock.
    static constexpr std::uint32_t synthetic_serial = 0xFFFFFFFFU;

    std::uint32_t tiu_serial = 0;
    // Local monotonic time, in 100 ns ticks, at which `time` was the timecode's time.
    std::int64_t local_timebase_ticks = 0;
    double rate = 0.0;        // timecode seconds per second as reported
    double frame_rate = 0.0;  // frames per second (1000 for FSK)
    bool time_valid = false;  // the unit decodes valid timecode now
    bool is_running = false;  // the unit has decoded valid timecode at least once
    double time_interpolated = 0.0;  // `time` carried forward to the present, or set by a clock
    double time = 0.0;               // seconds, as reported
    std::uint32_t time_update_ms = 0;  // the unit's millisecond counter when `time` was taken
    std::uint32_t carrier_changes = 0;
    std::uint32_t last_carrier_change_ms = 0;  // unit counter
    std::uint32_t uart_bytes = 0;
    std::uint32_t uart_framing_errors = 0;
    std::uint32_t uart_parity_errors = 0;
    std::uint32_t time_errors = 0;
    std::uint32_t updates_total = 0;
    std::uint32_t good_total = 0;
    std::uint32_t went_valid_time_ms = 0;  // unit counter
    double went_valid_time = 0.0;           // as reported, not scaled
    std::uint16_t ff_id = 0;                // fire-file id carried in FSK timecode
    std::uint16_t flags = 0;                // flags carried in FSK timecode
    std::uint32_t unit_ms = 0;              // the unit's counter when it built the reply
    double quality = 0.0;                   // percent
    bool carrier_present = false;
    std::uint32_t comms_delay = 0;  // ms, one-way link delay
    bool drop_frame = false;

    // A new object of the same kind with every field copied.
    virtual std::unique_ptr<timecode_snapshot> copy() const;

    // `time_interpolated` as "0000.000".
    virtual std::string to_string() const;

protected:
    timecode_snapshot(const timecode_snapshot&) = default;
    timecode_snapshot& operator=(const timecode_snapshot&) = default;
};

// The SMPTE input's snapshot: the same fields, shown as hh:mm:ss:nnn.
class smpte_timecode_snapshot final : public timecode_snapshot {
public:
    smpte_timecode_snapshot() = default;

    std::unique_ptr<timecode_snapshot> copy() const override;
    std::string to_string() const override;
};

}  // namespace Skorvan
