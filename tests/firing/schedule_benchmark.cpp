// Every unit's schedule as arming builds it (256 units, 64 remaps) at 4,096 and 32,768 show cues,
// beside its floors: encoding the same number of schedule entries, and reading each show cue.
#include "firing/comms_cuefire_sched_entry.h"
#include "firing/firing_unit_schedule.h"
#include "firing/schedule_show_index.h"
#include "support/cue_remaps.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace Skorvan;
using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;

// The three timed loops report items per second for the same cue counts, so their figures can be
// set side by side. spread_show and spread_remaps prepare the input before timing starts, so their
// cost is not measured. The schedule loop indexes the show once per iteration and then builds each
// unit from that index, while the other two loops only read cue contents or only append encoded
// entries.
constexpr std::uint16_t unit_count = 256;
constexpr std::int32_t cues_per_unit = 16;
constexpr int remap_count = 64;

std::unique_ptr<fire_file> spread_show(int cue_count)
{
    auto show = std::make_unique<fire_file>();
    show->firing_pulse = 0.05;
    std::vector<std::shared_ptr<fire_file_cue>> cues;
    for (int i = 0; i < cue_count; ++i) {
        auto content = std::make_shared<fire_file_cue_content>();
        content->set_firing_address(static_cast<std::uint16_t>(i % unit_count));
        // The cue number rises only after each unit has had one: i = 255 is unit 255 cue 0, and i
        // = 256 is unit 0 cue 1. The pairs repeat after 256 * 16 = 4,096 cues, so the small show
        // has one cue at each pair and the large one has eight.
        content->set_cue((i / unit_count) % cues_per_unit);
        content->cue_time = 1.0 + 0.01 * i;
        content->material_is_switch = i % 10 == 0;
        content->material_duration = 2.0;
        // The modulo keeps the shift below the 32 bits of the mask.
        content->material_safety_group_assignments = 1U << (i % 32);
        cues.push_back(std::make_shared<fire_file_cue>(content));
    }
    show->set_cues(std::make_shared<observable_collection<fire_file_cue>>(std::move(cues)));
    return show;
}

testing::cue_remap_list spread_remaps()
{
    testing::cue_remap_list remaps;
    for (int k = 0; k < remap_count; ++k) {
        // Sources sit on multiples of 4 and targets one address above, so no target is also a
        // source. For k = 63, unit 252 cue 15 goes to unit 253 cue 2.
        remaps.push_back(testing::make_cue_remap(static_cast<std::uint16_t>(k * 4), k % cues_per_unit,
                                                 static_cast<std::uint16_t>((k * 4 + 1) % unit_count), (k + 3) % cues_per_unit));
    }
    return remaps;
}

void every_unit_schedule(benchmark::State& state)
{
    const auto show = spread_show(static_cast<int>(state.range(0)));
    const auto remaps = spread_remaps();
    std::vector<firing_unit_schedule_unit> units;
    for (std::uint16_t address = 0; address < unit_count; ++address) {
        units.push_back({address, address, cues_per_unit, true});
    }
    for (auto _ : state) {
        // The index is built inside the timed loop, so its cost counts once per iteration and is
        // shared by the 256 units.
        const schedule_show_index index(show.get(), remaps);
        std::size_t parts = 0;
        for (const auto& unit : units) {
            parts += firing_unit_schedule_build(unit, index).parts.size();
        }
        // Using the sum keeps the compiler from dropping the builds as dead code.
        benchmark::DoNotOptimize(parts);
    }
    // An item is one show cue, not a unit or an encoded entry.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(every_unit_schedule)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);

// The other floor: what any build must read of the show, each cue's changes content through its
// shared pointers, a value per cue summed and nothing kept.
void reading_the_show_cues(benchmark::State& state)
{
    const auto show = spread_show(static_cast<int>(state.range(0)));
    const auto cues = show->cues()->items();
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto& cue : cues) {
            const auto& content = cue->changes();
            sum += content->cue_time + content->material_duration + content->firing_address() + content->cue();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(reading_the_show_cues)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);

// The floor: the entries alone, encoded into one buffer.
void encoding_the_entries(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations mostly measure encoding and not the
        // growth of the buffer.
        buffer.clear();
        for (int i = 0; i < count; ++i) {
            comms_cuefire_sched_entry::fire(static_cast<std::uint16_t>(i % unit_count), 1U << ((i / unit_count) % 16),
                                            0.01 * i, 0.05)
                .append_to(buffer);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(encoding_the_entries)->Arg(4096)->Arg(32768)->Unit(benchmark::kMillisecond);

}  // namespace
