/*
 * Turns one status reply into a terrowin_status by reading big-endian fields at fixed offsets.
 * parse checks the length once, and the helpers index the reply without checks of their own, so
 * they depend on that test having passed. The header is read first because its serial number is
 * stamped on both snapshots. Each snapshot then takes its own counters and passes through the
 * shared time block reader, which differs only in where the block starts.
 */
#include "devices/terrowin_status.h"

#include "devices/comms_constants.h"

namespace Skorvan {

namespace {

constexpr double fsk_frame_rate = 1000.0;
constexpr double thousandths = 1000.0;

// Reply offsets.
constexpr std::size_t at_firmware_version = 1;
constexpr std::size_t at_serial = 4;
constexpr std::size_t at_arm_lock = 20;
constexpr std::size_t at_supply_state = 22;
constexpr std::size_t at_supply_volts_present = 23;
constexpr std::size_t at_supply_volts = 24;

constexpr std::size_t at_fsk_framing_errors = 26;
constexpr std::size_t at_fsk_uart_bytes = 30;
constexpr std::size_t at_fsk_carrier_changes = 34;
constexpr std::size_t at_fsk_last_carrier_change = 38;
constexpr std::size_t at_fsk_carrier_present = 42;
constexpr std::size_t at_fsk_good = 43;
constexpr std::size_t at_fsk_updates = 47;
constexpr std::size_t at_fsk_ff_id = 51;
constexpr std::size_t at_fsk_flags = 53;
constexpr std::size_t at_fsk_time_block = 55;

constexpr std::size_t at_smpte_framing_errors = 82;
constexpr std::size_t at_smpte_parity_errors = 86;
constexpr std::size_t at_smpte_good = 90;
constexpr std::size_t at_smpte_updates = 94;
constexpr std::size_t at_smpte_time_block = 98;
constexpr std::size_t at_smpte_frame_rate = 129;
constexpr std::size_t at_smpte_drop_frame = 133;
constexpr std::size_t at_smpte_carrier_changes = 134;
constexpr std::size_t at_smpte_last_carrier_change = 138;
// The furthest field: its four bytes end at 145, which is why a reply needs 146 bytes. A field
// added beyond it needs a larger `length`.
constexpr std::size_t at_smpte_time_errors = 142;

// Both decoders report their time in the same block; offsets from its start.
constexpr std::size_t in_block_time_valid = 0;
constexpr std::size_t in_block_time = 1;
constexpr std::size_t in_block_went_valid_ms = 5;
constexpr std::size_t in_block_went_valid_time = 9;
constexpr std::size_t in_block_time_update = 13;
constexpr std::size_t in_block_rate = 17;
constexpr std::size_t in_block_quality = 21;
// Ends the block at 27 bytes, so the FSK block from 55 fills bytes up to 81 and the SMPTE fields
// follow at 82.
constexpr std::size_t in_block_unit_ms = 23;

std::uint32_t u32(std::span<const std::uint8_t> reply, std::size_t at) { return comms_constants::comms_data_read_u32be(reply, at); }

std::uint16_t u16(std::span<const std::uint8_t> reply, std::size_t at) { return comms_constants::comms_data_read_u16be(reply, at); }

double signed_thousandths(std::span<const std::uint8_t> reply, std::size_t at)
{
    // The cast to a signed type comes before the conversion to double: 0xFFFFFC18 becomes -1000
    // and then -1.0, where the unsigned value would give 4294966.296.
    return static_cast<double>(static_cast<std::int32_t>(u32(reply, at))) / thousandths;
}

double milliseconds_as_seconds(std::span<const std::uint8_t> reply, std::size_t at)
{
    // Stays unsigned, unlike signed_thousandths, so the full 32-bit range counts upwards: 1500
    // gives 1.5 s.
    return static_cast<double>(u32(reply, at)) / thousandths;
}

// Any nonzero byte counts as true, not just 1.
bool flag(std::span<const std::uint8_t> reply, std::size_t at) { return reply[at] != 0; }

// Takes the base snapshot type by reference, so the FSK and SMPTE readers can both pass theirs;
// fields outside the block are left untouched.
void read_time_block(std::span<const std::uint8_t> reply, std::size_t block_at, timecode_snapshot& s)
{
    s.time_valid = flag(reply, block_at + in_block_time_valid);
    s.time = milliseconds_as_seconds(reply, block_at + in_block_time);
    s.went_valid_time_ms = u32(reply, block_at + in_block_went_valid_ms);
    s.went_valid_time = static_cast<double>(u32(reply, block_at + in_block_went_valid_time));
    s.time_update_ms = u32(reply, block_at + in_block_time_update);
    s.rate = signed_thousandths(reply, block_at + in_block_rate);
    s.quality = comms_constants::comms_data_read_1dp(reply, block_at + in_block_quality);
    s.unit_ms = u32(reply, block_at + in_block_unit_ms);
}

std::unique_ptr<timecode_snapshot> read_fsk(std::span<const std::uint8_t> reply, std::uint32_t serial)
{
    auto s = std::make_unique<timecode_snapshot>();
    s->tiu_serial = serial;
    // A fixed rate, whereas read_smpte takes its frame rate from the reply.
    s->frame_rate = fsk_frame_rate;
    s->uart_framing_errors = u32(reply, at_fsk_framing_errors);
    s->uart_bytes = u32(reply, at_fsk_uart_bytes);
    s->carrier_changes = u32(reply, at_fsk_carrier_changes);
    s->last_carrier_change_ms = u32(reply, at_fsk_last_carrier_change);
    s->carrier_present = flag(reply, at_fsk_carrier_present);
    s->good_total = u32(reply, at_fsk_good);
    s->updates_total = u32(reply, at_fsk_updates);
    s->ff_id = u16(reply, at_fsk_ff_id);
    s->flags = u16(reply, at_fsk_flags);
    read_time_block(reply, at_fsk_time_block, *s);
    // Has to follow read_time_block, which sets `time`; earlier it would copy the initial value.
    s->time_interpolated = s->time;
    return s;
}

std::unique_ptr<smpte_timecode_snapshot> read_smpte(std::span<const std::uint8_t> reply, std::uint32_t serial)
{
    auto s = std::make_unique<smpte_timecode_snapshot>();
    s->tiu_serial = serial;
    s->uart_framing_errors = u32(reply, at_smpte_framing_errors);
    s->uart_parity_errors = u32(reply, at_smpte_parity_errors);
    s->good_total = u32(reply, at_smpte_good);
    s->updates_total = u32(reply, at_smpte_updates);
    read_time_block(reply, at_smpte_time_block, *s);
    // The carrier mark is derived from the time's validity here, while read_fsk reads a separate
    // byte, so this too must come after the time block.
    s->carrier_present = s->time_valid;
    s->frame_rate = signed_thousandths(reply, at_smpte_frame_rate);
    s->drop_frame = flag(reply, at_smpte_drop_frame);
    s->carrier_changes = u32(reply, at_smpte_carrier_changes);
    s->last_carrier_change_ms = u32(reply, at_smpte_last_carrier_change);
    s->time_errors = u32(reply, at_smpte_time_errors);
    s->time_interpolated = s->time;
    return s;
}

}  // namespace

std::optional<terrowin_status> terrowin_status::parse(std::span<const std::uint8_t> reply)
{
    if (reply.size() < length) {
        return std::nullopt;
    }
    terrowin_status status;
    status.firmware_version = u16(reply, at_firmware_version);
    status.serial_number = u32(reply, at_serial);
    status.arm_lock_state = flag(reply, at_arm_lock);
    status.supply_volts_present = flag(reply, at_supply_volts_present);
    // Without supply volts the state byte is not read either, and both fields keep their zero
    // defaults.
    if (status.supply_volts_present) {
        status.power_supply_state = reply[at_supply_state];
        status.power_supply_volts = comms_constants::comms_data_read_1dp(reply, at_supply_volts);
    }
    status.fsk = read_fsk(reply, status.serial_number);
    status.smpte = read_smpte(reply, status.serial_number);
    return status;
}

}  // namespace Skorvan
