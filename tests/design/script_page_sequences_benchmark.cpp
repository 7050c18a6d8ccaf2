// The sequence editor on a large show: 100 sequences of 200 cues (20,000 cues) over 50 positions,
// with 500 materials in the database. Re-applying one 200-cue sequence (validation, new cues
// taking over the old cues' timeline items, the old cues leaving the cue list) must stay under
// 10 ms; a firing pulse change reaching every cue's fire time under 100 ms.

#include "design/script_page.h"
#include "support/script_page_bench.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::script_page_bench;

constexpr int show_sequences = 100;
constexpr int cues_per_sequence = 200;
constexpr int show_positions = 50;
// Equals show_sequences times the five materials type_sequence takes, so no two sequences share a
// material: sequence 0 takes items 0 to 4 and sequence 99 items 495 to 499. With a smaller number
// the modulo there would wrap and sequences would start to share.
constexpr int show_materials = 500;

struct large_show {
    large_show() : page(make_page(bench)), view(bench.view(0))
    {
        for (int i = 0; i < show_materials; ++i) {
            auto m = std::make_shared<DataModels::material_item>();
            m->set_guid("guid-" + std::to_string(i));
            m->set_duration(2.0);
            m->set_lift_time(0.5);
            bench.material.material_items.add(m);
        }
        for (int i = 0; i < show_positions; ++i) {
            page.sequence_positions_list().add(page.position_create("P" + std::to_string(i), "", 0, 0.0,
                                                                    script_page::new_position_colour(), 5.0, 5.0, true));
        }
        // Placed in rows of their own: the surface's automatic placement of 20,000 items would
        // take longer than everything measured here.
        const std::vector<double> cue_tops(cues_per_sequence, 0.0);
        // Each round goes through the form as a user would: type, validate, then place. The row
        // offset 12.0 * n runs from 0 to 1188, and cue_tops has one entry for each of the 200
        // steps typed.
        for (int n = 0; n < show_sequences; ++n) {
            type_sequence(n, 0.0);
            auto result = page.sequence_validate();
            page.sequence_add(result->s, nullptr, 12.0 * n, &cue_tops);
        }
    }

    static script_page& make_page(script_page_bench& b)
    {
        b.area.becomes_active();
        return b.new_script();
    }

    // A loop over every position, 200 steps, five materials of its own.
    void type_sequence(int number, double start)
    {
        page.sequence_materials_list().clear();
        for (int k = 0; k < 5; ++k) {
            page.sequence_materials_list().add(bench.material.material_items[static_cast<std::size_t>((number * 5 + k) % show_materials)]);
        }
        const std::map<std::string, std::string> boxes{
            {"sequence_number_textbox", std::to_string(number)},
            {"sequence_positions_steps_textbox", std::to_string(cues_per_sequence)},
            {"sequence_positions_initial_angle_textbox", "90"},
            {"sequence_positions_angle_step_textbox", "1"},
            {"sequence_positions_angle_step_accel_textbox", "1"},
            {"sequence_positions_initial_time_textbox", std::to_string(number * 30 + start)},
            {"sequence_positions_time_step_textbox", "0.1"},
            {"sequence_positions_time_step_accel_textbox", "1"},
            {"sequence_positions_material_offset_textbox", "0"},
            {"sequence_positions_material_step_textbox", "1"},
            {"sequence_positions_material_count_textbox", "1"},
            {"sequence_position_steps_textbox", "1"},
            {"sequence_position_angle_step_textbox", "0"},
            {"sequence_position_angle_step_accel_textbox", "1"},
            {"sequence_position_time_step_textbox", "0"},
            {"sequence_position_time_step_accel_textbox", "1"},
            {"sequence_position_material_duplicate_textbox", "1"},
        };
        for (const auto& [box, text] : boxes) {
            view.texts[box] = text;
        }
    }

    // Must stay the first member: members are initialised in declaration order, and both
    // references below are obtained from the bench. They own nothing, so the bench has to live as
    // long as they are used.
    script_page_bench bench;
    script_page& page;
    testing::recording_script_page_view& view;
};

void BM_replace_200_cue_sequence(benchmark::State& state)
{
    large_show show;
    // SkipWithError does not leave the function, so the return is needed to keep the loop off a
    // show of the wrong size.
    if (show.page.script_cue_list().size() != static_cast<std::size_t>(show_sequences * cues_per_sequence)) {
        state.SkipWithError("the show was not built");
        return;
    }
    double start = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // The show was built with start 0, so the first round types 1, the next 0, and so on. Each
        // replacement therefore really moves its sequence in time. Typing happens with the timer
        // paused; only the apply is measured.
        start = start == 0.0 ? 1.0 : 0.0;
        show.type_sequence(show_sequences / 2, start);
        state.ResumeTiming();
        show.page.sequence_apply_pressed();
    }
    if (show.page.script_cue_list().size() != static_cast<std::size_t>(show_sequences * cues_per_sequence)) {
        state.SkipWithError("a replacement lost or added cues");
    }
    state.counters["cues"] = static_cast<double>(show.page.script_cue_list().size());
}
BENCHMARK(BM_replace_200_cue_sequence)->Unit(benchmark::kMillisecond);

void BM_firing_pulse_change_reaches_every_cue(benchmark::State& state)
{
    large_show show;
    const auto last = show.page.script_cue_list().items().back();
    bool talon = false;
    for (auto _ : state) {
        // The toggle makes each round a real change, from 0.05 to 2 and back, so no round measures
        // an unchanged pulse.
        talon = !talon;
        show.view.texts["firing_pulse_textbox"] = talon ? "2" : "0.05";
        show.page.firing_pulse_textbox_changed();
    }
    // The 0.5 is the lift time large_show gives its materials. The comparison is exact, so it
    // relies on the subtractions being made in this order. Only the last cue is looked at, as the
    // one a partial update would be likeliest to miss.
    if (show.page.firing_pulse()->time() != (talon ? 2.0 : 0.05) ||
        last->fire_time() != last->cue_time() - 0.5 - show.page.firing_pulse()->time()) {
        state.SkipWithError("the pulse did not reach the cues");
    }
    state.counters["cues"] = static_cast<double>(show.page.script_cue_list().size());
}
BENCHMARK(BM_firing_pulse_change_reaches_every_cue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
