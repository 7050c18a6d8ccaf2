/*
 * Checks an adjustments file and returns a text for the first problem found, or none when it
 * passes. The three lists must be present before their contents are looked at; then ignored cues,
 * remaps and the pin board order are checked in turn. Addresses and cues are held from 0 but named
 * from 1 in the texts.
 */
#include "firing/adjustments_check.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Skorvan {
namespace {

constexpr std::uint32_t firing_addresses = 256;
constexpr std::int32_t cues = 16;

std::string pair_text(std::uint32_t address, std::int32_t cue)
{
    // The cue is widened before 1 is added, so even the largest 32-bit value from a file cannot
    // overflow.
    return "firing address " + std::to_string(address + 1U) + " cue " + std::to_string(static_cast<std::int64_t>(cue) + 1);
}

bool exists(std::uint32_t address, std::int32_t cue)
{
    return address < firing_addresses && cue >= 0 && cue < cues;
}

std::optional<std::string> remap_problem(const observable_collection<DataModels::cue_remap_entry>& remaps)
{
    std::map<std::pair<std::uint32_t, std::int32_t>, std::size_t> seen;
    for (std::size_t i = 0; i < remaps.size(); ++i) {
        const auto& entry = *remaps[i];
        const std::pair<std::uint32_t, std::int32_t> from{entry.mapped_from_firing_address(), entry.mapped_from_cue()};
        const std::pair<std::uint32_t, std::int32_t> to{entry.mapped_to_firing_address(), entry.mapped_to_cue()};
        for (const auto& [address, cue] : {from, to}) {
            if (!exists(address, cue)) {
                return "a remap names " + pair_text(address, cue) + ", which no firing unit has.";
            }
        }
        // Must come before the duplicate test, where the second insertion of the same pair would
        // report it as being in more than one remap.
        if (from == to) {
            return "a remap maps " + pair_text(from.first, from.second) + " to itself.";
        }
        // Sources and targets share one set, so chains and swaps are refused too: with 1/1 to 2/1
        // and 2/1 to 3/1, the pair 2/1 appears twice.
        for (const auto& pair : {from, to}) {
            if (!seen.emplace(pair, i).second) {
                return pair_text(pair.first, pair.second) + " is in more than one remap.";
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> order_problem(const std::vector<std::uint16_t>& order)
{
    std::vector<bool> listed(firing_addresses, false);
    for (const auto address : order) {
        // The range test comes first and keeps the index into `listed` within its 256 entries.
        if (address >= firing_addresses || listed[address]) {
            return std::string("the pin board order must hold every firing address once.");
        }
        listed[address] = true;
    }
    // Only a list that is too short gets this far and fails: 256 entries in range without a repeat
    // must cover every address, and a 257th would have repeated one.
    if (order.size() != firing_addresses) {
        return std::string("the pin board order must hold every firing address once.");
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> adjustments_problem(const DataModels::adjustments_file_format& adjustments)
{
    // These three tests guard the dereferences below; an absent list is a problem, while an empty
    // ignore or remap list passes.
    if (!adjustments.cue_remap_list) {
        return std::string("it has no cue remap list.");
    }
    if (!adjustments.cue_ignore_list) {
        return std::string("it has no cue ignore list.");
    }
    if (!adjustments.pin_board_firing_address_positions_list) {
        return std::string("it has no pin board order.");
    }
    for (const auto& entry : *adjustments.cue_ignore_list) {
        if (!exists(entry->unit_address, entry->cue)) {
            return "an ignored cue names unit address " + std::to_string(entry->unit_address + 1U) + " cue " +
                   std::to_string(static_cast<std::int64_t>(entry->cue) + 1) + ", which no firing unit has.";
        }
    }
    if (auto problem = remap_problem(*adjustments.cue_remap_list)) {
        return problem;
    }
    return order_problem(*adjustments.pin_board_firing_address_positions_list);
}

}  // namespace Skorvan
