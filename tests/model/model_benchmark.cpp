// Cue generation at show scale: 400 sequences of 50 cues (20,000 cues) over 100 materials and
// 50 positions, and one sequence regenerated after one parameter change, as the design editor
// does when the user confirms an edit.

#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/observable_collection.h"
#include "model/position.h"
#include "model/sequence.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Skorvan::DataModels;

// The figures divide evenly into the show: 400 sequences times 10 positions steps times 5 position
// steps gives 20,000 cues. Changing a step count in make_sequence changes the "cues" counters too.
constexpr int sequence_count = 400;
constexpr int material_count = 100;
constexpr int position_count = 50;
constexpr int positions_per_sequence = 5;
constexpr int materials_per_sequence = 4;

// The constructor fills materials and positions before sequences, because make_sequence indexes
// into both lists. Sequences share these objects and the one pulse, so an item is held by many
// sequences at once.
struct benchmark_show {
    std::shared_ptr<ignition_time> pulse = std::make_shared<ignition_time>();
    Skorvan::observable_collection<material_item> materials;
    Skorvan::observable_collection<position> positions;
    Skorvan::observable_collection<sequence> sequences;

    benchmark_show()
    {
        for (int i = 0; i < material_count; ++i) {
            auto m = std::make_shared<material_item>();
            m->set_guid("material-" + std::to_string(i));
            // Durations run from 1.0 to 7.0 and lift times from 0.5 to 1.5. With periods of 7 and
            // 5, a pair of values comes back only after 35 materials.
            m->set_duration(1.0 + i % 7);
            m->set_lift_time(0.5 + (i % 5) * 0.25);
            materials.add(m);
        }
        for (int i = 0; i < position_count; ++i) {
            auto p = std::make_shared<position>();
            p->set_position_name("Position " + std::to_string(i));
            positions.add(p);
        }
        for (int i = 0; i < sequence_count; ++i) {
            sequences.add(make_sequence(i));
        }
    }

    // 10 positions steps of 5 position steps: 50 cues, whatever the walk functions.
    std::shared_ptr<sequence> make_sequence(int number) const
    {
        auto s = std::make_shared<sequence>(pulse);
        s->set_sequence_number(number);
        for (int k = 0; k < positions_per_sequence; ++k) {
            // Steps of 7 keep the five positions distinct and wrap at the end: sequence 0 takes 0,
            // 7, 14, 21, 28 and sequence 49 takes 49, 6, 13, 20, 27.
            s->positions().add(positions[static_cast<std::size_t>((number + k * 7) % position_count)]);
        }
        for (int k = 0; k < materials_per_sequence; ++k) {
            // Neighbouring sequences overlap by one material: sequence 0 takes 0 to 3, sequence 1
            // takes 3 to 6. Sequence 33 wraps and takes 99, 0, 1, 2.
            s->sequence_material_items().add(materials[static_cast<std::size_t>((number * 3 + k) % material_count)]);
        }
        static constexpr sequence_step_function positions_functions[] = {SEQUENCE_STEP_FUNCTION_LOOP,
                                                                         SEQUENCE_STEP_FUNCTION_Z};
        static constexpr sequence_step_function position_functions[] = {
            SEQUENCE_STEP_FUNCTION_LOOP, SEQUENCE_STEP_FUNCTION_Z, SEQUENCE_STEP_FUNCTION_W_IN};
        // Taking the number modulo 2 here and modulo 3 below covers all six pairs of walk
        // functions in any six consecutive sequences.
        s->set_positions_step_function(positions_functions[number % 2]);
        s->set_positions_initial_time(number * 2.5);
        s->set_positions_initial_angle(45.0);
        s->set_positions_step_count(10);
        s->set_positions_angle_step(9.0);
        s->set_positions_time_step(0.25);
        s->set_positions_time_step_accel(1.0);
        s->set_positions_material_step(1);
        s->set_positions_material_count(1);
        s->set_position_step_function(position_functions[number % 3]);
        s->set_position_step_count(5);
        s->set_position_angle_step(3.0);
        s->set_position_time_step(0.05);
        s->set_position_time_step_accel(1.0);
        s->set_position_material_duplicate(1);
        return s;
    }
};

// A show as loaded: sequences set up, no cues yet.
void BM_generate_show(benchmark::State& state)
{
    // Declared outside the loop because the counter is written after it.
    std::size_t cues = 0;
    for (auto _ : state) {
        // Building the show is kept out of the measured time; each iteration needs a new one,
        // since a show that already has cues would measure regeneration.
        state.PauseTiming();
        auto show = std::make_unique<benchmark_show>();
        state.ResumeTiming();
        // Set back for each iteration, so the counter reports the cues of one show and not a
        // running sum.
        cues = 0;
        for (const auto& s : show->sequences) {
            s->generate_cues();
            cues += s->generated_cues().size();
        }
        benchmark::DoNotOptimize(cues);
        // Freeing the show and its cues is not part of generating them, so the clock stops before
        // the reset.
        state.PauseTiming();
        show.reset();
        state.ResumeTiming();
    }
    state.counters["cues"] = static_cast<double>(cues);
}
BENCHMARK(BM_generate_show)->Unit(benchmark::kMillisecond);

// Every sequence generated again, so the 20,000 earlier cues are unhooked and freed as well.
void BM_regenerate_show(benchmark::State& state)
{
    // Built once and kept across iterations, so from the second pass on each sequence replaces the
    // cues of the pass before.
    benchmark_show show;
    std::size_t cues = 0;
    for (auto _ : state) {
        cues = 0;
        for (const auto& s : show.sequences) {
            s->generate_cues();
            cues += s->generated_cues().size();
        }
        benchmark::DoNotOptimize(cues);
    }
    state.counters["cues"] = static_cast<double>(cues);
}
BENCHMARK(BM_regenerate_show)->Unit(benchmark::kMillisecond);

void BM_regenerate_one_sequence_after_a_change(benchmark::State& state)
{
    benchmark_show show;
    // All sequences get their cues before the clock starts, so the edit happens in a complete
    // show.
    for (const auto& s : show.sequences) {
        s->generate_cues();
    }
    const auto& edited = show.sequences[sequence_count / 2];
    // Starts at the value make_sequence set, so the first iteration writes 0.5. Alternating the
    // two values makes each write a real change of the sequence.
    double time_step = 0.25;
    for (auto _ : state) {
        time_step = time_step == 0.25 ? 0.5 : 0.25;
        edited->set_positions_time_step(time_step);
        edited->generate_cues();
        benchmark::DoNotOptimize(edited->generated_cues().data());
    }
    state.counters["cues"] = static_cast<double>(edited->generated_cues().size());
}
BENCHMARK(BM_regenerate_one_sequence_after_a_change)->Unit(benchmark::kMicrosecond);

}  // namespace
