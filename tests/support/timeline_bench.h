#pragma once

// One script page with its timeline laid out: 600 by 300 pixels over the first 300 s (half a
// second and one row a pixel), a coverage strip as wide, the fake audio device as its output,
// and helpers that put cue bars on the timeline, make WAV files, play the preview by 100 ms ticks
// and drive the mouse in seconds and rows.
//
//     timeline_bench bench;
//     bench.put_cue(10.0, 2.0);
//     bench.page().coverage_redraw();
//     bench.grab_and_move({1.0, 5.0}, {11.0, 5.0});   // the marker, 10 s on
//     bench.let_go({11.0, 5.0});

#include "design/script_page.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/sequence_placement_item.h"
#include "placement_surface/pointer_event.h"
#include "support/audio_test_files.h"
#include "support/fake_audio_graph.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::testing {

struct timeline_bench : script_page_bench {
    static constexpr double canvas_width = 600.0;
    static constexpr double canvas_height = 300.0;

    timeline_bench()
    {
        services.audio = &audio;
        page_ = &new_script();
        page_->timeline_placement_grid_size_changed(canvas_width, canvas_height);
        page_->coverage().canvas_size_changed(canvas_width, 8.0);
    }

    // The page goes first: a playing preview's player uses the fake device.
    ~timeline_bench()
    {
        page_->destroy();
        background.run_all();
        ui.run_until_idle();
    }
    timeline_bench(const timeline_bench&) = delete;
    timeline_bench& operator=(const timeline_bench&) = delete;

    script_page& page() { return *page_; }
    recording_script_page_view& shown() { return view(0); }

    static std::shared_ptr<DataModels::material_item> material_lasting(double seconds)
    {
        auto made = std::make_shared<DataModels::material_item>();
        made->set_description("Comet");
        made->set_duration(seconds);
        return made;
    }

    // A cue bar from `start` over `duration`, in row `top`, as the sequence editor puts one.
    std::shared_ptr<PlacementSurface::cue_placement_item> put_cue(double start, double duration, double top = 0.0)
    {
        auto c = std::make_shared<DataModels::cue>();
        c->set_material(material_lasting(duration));
        c->set_cue_time(start);
        auto item = page().timeline_placement_surface().get_placement_item<PlacementSurface::cue_placement_item>();
        item->set_user_visibility(PlacementSurface::visibility::visible);
        item->activate(top, PlacementSurface::placement_item_z_order::dynamic, c, &page().pause_point_sequences_list());
        c->coverage_item = item;
        cues.push_back(c);
        return item;
    }

    // A sequence from `start` with one cue of a `cue_seconds` material at each of `cue_times`,
    // its bar in row `top` and its cues' bars in row `top` + 20, shown as the sequence view
    // shows them (the cues collapsed), linked as the sequence editor links them.
    std::shared_ptr<DataModels::sequence> put_sequence(double start, const std::vector<double>& cue_times, double cue_seconds,
                                                       double top)
    {
        auto seq = std::make_shared<DataModels::sequence>(page().firing_pulse());
        auto where = std::make_shared<DataModels::position>();
        where->set_position_name("P1");
        seq->positions().add(where);
        seq->sequence_material_items().add(material_lasting(cue_seconds));
        seq->set_positions_time_step_accel(1.0);
        seq->set_position_time_step_accel(1.0);
        seq->set_positions_material_count(1);
        seq->set_position_step_count(1);
        seq->set_position_material_duplicate(1);
        seq->set_positions_step_count(static_cast<std::int32_t>(cue_times.size()));
        seq->set_positions_time_step(1.0);
        seq->set_positions_initial_time(start);
        seq->generate_cues();
        for (std::size_t i = 0; i < cue_times.size(); ++i) {
            seq->generated_cues()[i]->set_cue_time(cue_times[i]);
        }
        seq->set_duration(cue_times.back() + cue_seconds - start);
        auto& surface = page().timeline_placement_surface();
        auto bar = surface.get_placement_item<PlacementSurface::sequence_placement_item>();
        bar->set_user_visibility(PlacementSurface::visibility::visible);
        bar->activate(top, PlacementSurface::placement_item_z_order::dynamic, seq, &page().pause_point_sequences_list());
        seq->coverage_item = bar;
        for (const auto& c : seq->generated_cues()) {
            auto item = surface.get_placement_item<PlacementSurface::cue_placement_item>();
            item->set_user_visibility(PlacementSurface::visibility::collapsed);
            item->activate(top + 20.0, PlacementSurface::placement_item_z_order::dynamic, c, &page().pause_point_sequences_list());
            c->coverage_item = item;
            page().script_cue_list().add(c);
        }
        return seq;
    }

    // A pause point at `at`, its mark on the timeline.
    std::shared_ptr<DataModels::sequence> put_pause_point(double at)
    {
        auto seq = std::make_shared<DataModels::sequence>(page().firing_pulse());
        seq->set_positions_step_function(DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT);
        seq->set_positions_initial_time(at);
        auto mark = page().timeline_placement_surface().get_placement_item<PlacementSurface::pause_point_placement_item>();
        mark->set_user_visibility(PlacementSurface::visibility::visible);
        mark->activate(page().timeline_visible_height(), true, seq);
        seq->coverage_item = mark;
        page().pause_point_sequences_list().add(seq);
        return seq;
    }

    // A mono 16-bit WAV of `seconds` at 8 kHz, a quiet ramp.
    std::filesystem::path wav(const std::string& name, double seconds)
    {
        const auto frames = static_cast<std::size_t>(seconds * 8000.0);
        std::vector<std::int16_t> samples(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            samples[i] = static_cast<std::int16_t>((i % 200) * 100);
        }
        const auto file = folder.path() / name;
        write_pcm16_wav(file, 8000, 1, samples);
        return file;
    }
    std::filesystem::path junk(const std::string& name)
    {
        const auto file = folder.path() / name;
        std::ofstream(file) << "not audio at all";
        return file;
    }

    // Loads `file` at `cue_in` and lets the decode and its continuation run.
    std::int32_t load(const std::filesystem::path& file, double cue_in)
    {
        auto loading = page().load_audio(file, cue_in, 0.0);
        background.run_all();
        ui.run_until_idle();
        return loading.ready() ? loading.wait() : -99;
    }

    // One 100 ms step of the preview clock and of the UI timers.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            monotonic.advance(std::chrono::milliseconds(100));
            ui.advance(std::chrono::milliseconds(100));
        }
    }

    // The mouse, in seconds across and rows down of the current window.
    PlacementSurface::point pixels(double seconds, double row)
    {
        auto& surface = page().timeline_placement_surface();
        return {(seconds - surface.left_get()) / surface.units_per_x_get(), (row - surface.top_get()) / surface.units_per_y_get()};
    }
    void send(void (PlacementSurface::pointer_input_interface::*what)(const PlacementSurface::pointer_event&),
              double seconds, double row, bool left_held, bool released = false)
    {
        PlacementSurface::pointer_event event;
        event.position = pixels(seconds, row);
        event.held.left = left_held;
        if (released) {
            event.released = PlacementSurface::pointer_button::left;
        }
        (page().timeline_placement_canvas().input()->*what)(event);
    }
    void move(double seconds, double row) { send(&PlacementSurface::pointer_input_interface::pointer_moved, seconds, row, false); }
    void click(double seconds, double row)
    {
        send(&PlacementSurface::pointer_input_interface::pointer_pressed, seconds, row, true);
        send(&PlacementSurface::pointer_input_interface::pointer_released, seconds, row, false, true);
    }
    // Selects what is under `from` with a click, then drags it to `to` without letting go.
    void grab_and_move(PlacementSurface::point from, PlacementSurface::point to)
    {
        click(from.x, from.y);
        send(&PlacementSurface::pointer_input_interface::pointer_pressed, from.x, from.y, true);
        send(&PlacementSurface::pointer_input_interface::pointer_moved, from.x, from.y, true);
        send(&PlacementSurface::pointer_input_interface::pointer_moved, to.x, to.y, true);
    }
    void let_go(PlacementSurface::point at)
    {
        send(&PlacementSurface::pointer_input_interface::pointer_released, at.x, at.y, false, true);
    }
    bool wheel(double delta, double seconds)
    {
        PlacementSurface::pointer_event event;
        event.position = pixels(seconds, 5.0);
        event.wheel_delta = delta;
        return page().timeline_placement_canvas().input()->pointer_wheel_changed(event);
    }

    fake_audio_device audio;
    temporary_folder folder;
    std::vector<std::shared_ptr<DataModels::cue>> cues;

private:
    script_page* page_ = nullptr;
};

}  // namespace Skorvan::testing
