#pragma once

// Turns one cue's raw continuity result into the verdict the firing page shows, taking the loaded
// show, the remap list and the ignore list into account, and sums the verdicts of one show cue
// over every unit that answers on its firing address. Runs on the UI thread.
//
//     const auto verdict = cue_test_helper::result_get(*test_data, 3);
//     tile.set_text(verdict.description.value_or(""));  // "Cue is good and matches the firing file (4.7 ohms)."

#include "devices/cue_test_index.h"
#include "devices/firing_unit_test_data.h"
#include "model/fire_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Skorvan {

struct cue_test_helper_unit_cue_result {
    std::optional<std::string> description;  // none when no rule gave one
    std::uint32_t indicator_colour = 0;      // ARGB of a solid brush
    std::int32_t passed = 0;
    std::int32_t failed = 0;
    bool is_firing_file_cue = false;
    bool is_remapped = false;
};

struct cue_test_helper_firing_cue_result {
    std::int32_t passed = 0;
    std::int32_t failed = 0;
    bool is_firing_file_cue = false;
};

class cue_test_helper {
public:
    cue_test_helper() = delete;

    // Brushes of the verdicts, ARGB.
    static constexpr std::uint32_t good_ff_brush = 0xFF008000;          // Green: matches the show
    static constexpr std::uint32_t good_additional_brush = 0xFF98FB98;  // PaleGreen: good, not in the show
    static constexpr std::uint32_t faulty_brush = 0xFFFF0000;           // Red: stuck cue
    static constexpr std::uint32_t bad_brush = 0xFFFF8C00;              // DarkOrange: resistance or continuity
    static constexpr std::uint32_t dont_care_brush = 0xFF808080;        // Gray
    static constexpr std::uint32_t remapped_brush = 0xFFC8A2C8;
    static constexpr std::uint32_t ignored_brush = 0xFFADD8E6;  // LightBlue
    static constexpr std::uint32_t switch_brush = 0xFF00FFFF;   // Aqua

    // The verdict of one cue of one unit. A cue the unit does not have gets the neutral result
    // unless a remap, ignore or switch rule decides first.
    static cue_test_helper_unit_cue_result result_get(const DataModels::firing_unit_test_data& test_data, std::int32_t cue);

    // The verdict of one show cue over every unit record on that firing address: failed 1 when
    // any unit fails it, else passed 1 when any passes.
    static cue_test_helper_firing_cue_result result_get(
        const DataModels::fire_file* firing_file, const observable_collection<DataModels::cue_remap_entry>* remap_list,
        std::span<const std::shared_ptr<DataModels::firing_unit_test_data>> test_data, std::uint16_t firing_address,
        std::int32_t cue);
    // The same verdict for the index's show and entries; a count over a whole show uses this.
    static cue_test_helper_firing_cue_result result_get(const cue_test_index& index,
                                                        const observable_collection<DataModels::cue_remap_entry>* remap_list,
                                                        std::uint16_t firing_address, std::int32_t cue);

private:
    static cue_test_helper_unit_cue_result unit_result(const DataModels::firing_unit_test_data& test_data,
                                                       std::int32_t cue, const cue_test_index* index);
    template <class EntriesAt>
    static cue_test_helper_firing_cue_result firing_result(
        const observable_collection<DataModels::cue_remap_entry>* remap_list, std::uint16_t firing_address,
        std::int32_t cue, show_cue_facts facts, const EntriesAt& entries_at, const cue_test_index* index);
};

}  // namespace Skorvan
