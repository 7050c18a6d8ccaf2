/*
 * Flattens the simulator's received frames into one list of decoded firing frames and answers
 * queries on it. The constructor does all the decoding and matching; the queries then only read
 * that list and return copies in arrival order. The gap and entry queries build on select().
 */
#include "support/firing_frame_log.h"

#include "support/unit_simulator/simulated_firing_unit_model.h"

#include <algorithm>

namespace Skorvan::testing {

namespace {

// The packet type picks which typed part is filled; other types leave all of them empty. The
// urgent flag stays unset here, as the constructor adds it.
firing_frame decode(monotonic_time_source::time_point at, const sim_frames::unit_frame& unit)
{
    firing_frame frame{at, unit.address, unit.packet_type, unit.id, unit.payload, std::nullopt, {}, std::nullopt, std::nullopt};
    if (unit.packet_type == sim_fu_packet::arm) {
        frame.arm = sim_decode_arm(unit.payload);
    } else if (unit.packet_type == sim_fu_packet::schedule_add) {
        // A payload that does not decode gives an empty list, while its raw bytes stay in the
        // frame.
        frame.entries = sim_decode_sched_entries(unit.payload).value_or(std::vector<sim_sched_entry>{});
    } else if (unit.packet_type == sim_fu_packet::master_overrides) {
        frame.overrides = sim_decode_overrides(unit.payload);
    }
    return frame;
}

}  // namespace

firing_frame_log::firing_frame_log(const std::vector<sim_received_frame>& received, const std::vector<recorded_tx>& sent)
{
    // Both are in transmission order; the record also holds what never reached the radio
    // (markers, other frames), so each frame takes the first match after the last one matched.
    auto next_sent = sent.begin();
    // Depends on being called once per kept frame, in order, since a match moves the search
    // position. If two ARM frames share address and id and were sent urgent, then non-urgent, the
    // first gets true and the second false.
    const auto urgency = [&](const sim_frames::unit_frame& unit) -> std::optional<bool> {
        const auto match = std::find_if(next_sent, sent.end(), [&](const recorded_tx& tx) {
            return tx.address == unit.address && static_cast<std::uint8_t>(tx.packet_type) == unit.packet_type &&
                   tx.id == unit.id;
        });
        if (match == sent.end()) {
            // The position stays put on a miss, so later frames can still find their match.
            return std::nullopt;
        }
        next_sent = std::next(match);
        return match->urgent;
    };
    for (const auto& interface_frame : received) {
        if (interface_frame.mask != sim_interface::wireless) {
            continue;
        }
        for (const auto& unit : interface_frame.units) {
            // Tested before urgency() is called, so a reply or marker cannot use up a sent record.
            if (!unit.reply && unit.address != sim_address::barrier) {
                frames_.push_back(decode(interface_frame.at, unit));
                frames_.back().urgent = urgency(unit);
            }
        }
    }
}

std::vector<firing_frame> firing_frame_log::select(const frame_match& what) const
{
    std::vector<firing_frame> found;
    std::copy_if(frames_.begin(), frames_.end(), std::back_inserter(found), what);
    return found;
}

std::vector<firing_frame> firing_frame_log::after_first(const frame_match& what, const frame_match& first) const
{
    const auto start = std::find_if(frames_.begin(), frames_.end(), first);
    if (start == frames_.end()) {
        return {};
    }
    std::vector<firing_frame> found;
    // The search resumes behind the first match, so for ARM, DISARM, ARM with both matches set to
    // ARM the result is one frame.
    std::copy_if(std::next(start), frames_.end(), std::back_inserter(found), what);
    return found;
}

std::vector<firing_frame_log::duration> firing_frame_log::gaps(const frame_match& what) const
{
    const auto matching = select(what);
    std::vector<duration> between;
    // Starting at 1 leaves the result empty for no match or a single one. Arrivals at 0, 1 and 3
    // seconds give gaps of 1 and 2.
    for (std::size_t i = 1; i < matching.size(); ++i) {
        between.push_back(matching[i].at - matching[i - 1].at);
    }
    return between;
}

std::vector<sim_sched_entry> firing_frame_log::entries(const frame_match& what) const
{
    std::vector<sim_sched_entry> all;
    for (const auto& frame : select(what)) {
        all.insert(all.end(), frame.entries.begin(), frame.entries.end());
    }
    return all;
}

}  // namespace Skorvan::testing
