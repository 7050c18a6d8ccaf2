// How long arming spends building schedules: every one of 256 firing units, each cue carrying
// eight show cues (32768 in all), with 64 remaps. Arming builds every unit before it uploads, so
// this runs between the operator's press and the first SCHEDULE_ADD.
#include "firing/firing_unit_schedule.h"
#include "firing/manual_firing_command.h"
#include "support/cue_remaps.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Skorvan;
using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;

constexpr std::uint16_t units = 256;
constexpr std::int32_t cues = 16;
constexpr int show_cues_per_unit_cue = 8;

// Builds 8 * 256 * 16 = 32768 cues. The rounds form the outer loop, so the eight show cues of one
// unit's cue lie 4096 entries apart in the list instead of side by side.
fire_file large_show()
{
    fire_file show;
    show.firing_pulse = 0.05;
    auto list = std::make_shared<observable_collection<fire_file_cue>>();
    for (int round = 0; round < show_cues_per_unit_cue; ++round) {
        for (std::uint16_t address = 0; address < units; ++address) {
            for (std::int32_t cue = 0; cue < cues; ++cue) {
                auto content = std::make_shared<fire_file_cue_content>();
                content->set_firing_address(address);
                content->set_cue(cue);
                // Round 2, cue 3 gives 10 + 120 + 3 = 133 s, the same for every unit.
                content->cue_time = 10.0 + round * 60.0 + cue;
                content->material_lift_time = 1.5;
                // The modulo keeps the shift below the 32 bits of the mask if the number of cues
                // is ever raised.
                content->material_safety_group_assignments = 1U << (cue % 32);
                list->add(std::make_shared<fire_file_cue>(content));
            }
        }
    }
    show.set_cues(list);
    return show;
}

// Sources use addresses 0, 4, 8 up to 252 and targets the address after each, so no target is also
// a source. The last one, i = 63, pairs address 252 cue 15 with address 253 cue 4.
Skorvan::testing::cue_remap_list some_remaps()
{
    Skorvan::testing::cue_remap_list remaps;
    for (std::uint16_t i = 0; i < 64; ++i) {
        remaps.push_back(Skorvan::testing::make_cue_remap(static_cast<std::uint16_t>(i * 4), i % cues,
                                                          static_cast<std::uint16_t>(i * 4 + 1), (i + 5) % cues));
    }
    return remaps;
}

// The show and the remaps are made once outside the loop, so only the building of schedules is
// timed.
void schedule_build_every_unit(benchmark::State& state)
{
    const auto show = large_show();
    const auto remaps = some_remaps();
    for (auto _ : state) {
        // Adding up the sizes gives DoNotOptimize a value that depends on every schedule built.
        std::size_t bytes = 0;
        for (std::uint16_t address = 0; address < units; ++address) {
            const auto schedule = firing_unit_schedule_build({address, address, cues, true}, &show, remaps);
            for (const auto& part : schedule.parts) {
                bytes += part.size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    // Items are firing units, 256 per iteration, not cues.
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(schedule_build_every_unit)->Unit(benchmark::kMillisecond);

// A long command as an operator might type it, with its payload.
void manual_command_parse_and_build(benchmark::State& state)
{
    std::vector<std::uint16_t> known;
    for (std::uint16_t address = 0; address < units; ++address) {
        known.push_back(address);
    }
    // The known addresses and remaps are prepared before the loop; parsing and payload building
    // are both timed.
    const auto remaps = some_remaps();
    for (auto _ : state) {
        const auto command = parse_manual_firing_command("1.1...+2.*+17.3+200.16+*.5..", CUEFIRE_ACTION_FIRE, 50, known, remaps);
        // The temporary payload lives until the end of this statement, so the pointer is valid
        // while it is used.
        benchmark::DoNotOptimize(manual_firing_payload_build(command.manual_firing_entries, 123.456).payload.data());
    }
}
BENCHMARK(manual_command_parse_and_build)->Unit(benchmark::kMicrosecond);

}  // namespace
