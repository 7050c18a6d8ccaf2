/*
 * Plays a sequence's cues as lines on a canvas, each shown from its cue time until its duration
 * has passed. Construction lays out one column per position name and then computes every line
 * once; playback only switches lines on and off. Playing starts a playback clock and a repeating
 * UI tick, and each tick reads the clock, updates the time text and moves two counters, one for
 * cues shown and one for cues finished. The cues must be in order of cue time, because a tick
 * stops looking at the first cue that is not yet due.
 */
#include "design/sequence_visualiser.h"

#include "design/trajectory.h"
#include "model/fire_timer_pause_point.h"
#include "model/show_time_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Skorvan {

namespace {

// When the cue's effect is in the air: from its ignition (lift and firing pulse before the cue
// time) until its effect ends.
struct active_span {
    double start;
    double end;
};

// A cue at 10 with lift 2, firing pulse 0.5 and duration 3 spans 7.5 to 13. Without a material the
// lift counts as 0.
active_span span_of(const DataModels::cue& c, double firing_pulse)
{
    const double lift = c.material() ? c.material()->lift_time() : 0.0;
    return {c.cue_time() - lift - firing_pulse, c.cue_time() + c.duration()};
}

// Strict comparisons: a span that ends exactly when another starts does not overlap it.
bool overlap(const active_span& a, const active_span& b) { return a.start < b.end && b.start < a.end; }

}  // namespace

// The title reads the sequence_ member because the parameter has been moved from by then, so
// sequence_ must be declared before title_. The sequence must not be null. Positions are placed
// before the lines, which need their columns.
sequence_visualiser::sequence_visualiser(debug_log& dbg_log, std::shared_ptr<DataModels::sequence> sequence,
                                         std::vector<std::shared_ptr<DataModels::cue>> cues, ui_dispatcher& dispatcher,
                                         const monotonic_time_source& monotonic)
    : dbg_log_(dbg_log),
      sequence_cues_(std::move(cues)),
      sequence_(std::move(sequence)),
      timeline_playback_timer_(dbg_log, monotonic),
      tick_(dispatcher.create_timer()),
      title_("Sequence " + std::to_string(sequence_->sequence_number()) + " visualiser")
{
    place_positions();
    draw_cue_lines();
}

// The tick's callback holds a bare this, so it must not fire once the object is gone.
sequence_visualiser::~sequence_visualiser() { tick_->stop(); }

void sequence_visualiser::place_positions()
{
    std::vector<std::string> names;
    for (const auto& p : sequence_->positions()) {
        if (std::find(names.begin(), names.end(), p->position_name()) == names.end()) {
            names.push_back(p->position_name());
        }
    }
    // One column more than there are names leaves equal margins: 3 names stand at 1/4, 1/2 and 3/4
    // of the width. With no names the divisor is still 1.
    const double column = canvas_width / static_cast<double>(names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double x = column * static_cast<double>(i + 1);
        position_placements_[names[i]] = x;
        labels_.push_back(visualiser_label{names[i], x - column * 0.5, canvas_height * 0.5, column});
    }
}

void sequence_visualiser::draw_cue_lines()
{
    const double column = canvas_width / static_cast<double>(labels_.size() + 1);
    // Capped by the half height and the column, so that before any offset a line reaches neither
    // past the top nor past the left edge.
    const double length = std::min(canvas_height * 0.5, column);
    const double firing_pulse = sequence_->firing_pulse() ? sequence_->firing_pulse()->time() : 0.0;
    std::vector<active_span> spans;
    spans.reserve(sequence_cues_.size());
    for (const auto& c : sequence_cues_) {
        spans.push_back(span_of(*c, firing_pulse));
    }
    cue_lines_.reserve(sequence_cues_.size());
    for (std::size_t i = 0; i < sequence_cues_.size(); ++i) {
        const auto& c = *sequence_cues_[i];
        double offset = 0.0;
        // Each earlier cue with the same position and angle that is in the air at the same time
        // moves this line one step to the right. A cue overlapping two such cues gets twice
        // overlap_offset, so the lines do not hide each other.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& earlier = *sequence_cues_[j];
            if (earlier.angle() == c.angle() && earlier.position_name() == c.position_name() &&
                overlap(spans[j], spans[i])) {
                offset += overlap_offset;
            }
        }
        visualiser_stroke stroke;
        stroke.offset = offset;
        stroke.x1 = position_placement(c.position_name()) + offset;
        stroke.y1 = canvas_height * 0.5;
        stroke.x2 = stroke.x1 - length;
        stroke.y2 = stroke.y1;
        stroke.rotation = c.angle();
        // Clockwise on a canvas whose y grows downwards.
        const double turn = trajectory::degrees_to_radians(c.angle());
        // Angle 0 points left, 90 straight up and 180 right, since the unrotated line runs left
        // from its start.
        stroke.tip_x = stroke.x1 - length * std::cos(turn);
        stroke.tip_y = stroke.y1 - length * std::sin(turn);
        if (c.material()) {
            stroke.brush = c.material()->predominant_colours_brush();
        }
        cue_lines_.push_back(std::move(stroke));
    }
}

double sequence_visualiser::position_placement(const std::string& name) const
{
    const auto found = position_placements_.find(name);
    return found == position_placements_.end() ? 0.0 : found->second;
}

bool sequence_visualiser::clock_running() { return timeline_playback_timer_.time_get().rate > 0.0; }

bool sequence_visualiser::button_pressed(logic_dialog_result button)
{
    if (button == logic_dialog_result::primary) {
        play();
        return false;
    }
    stop();
    return true;
}

// Stops first, so pressing play again restarts from the beginning. Lines are hidden before the
// counters are reset, because a line left visible would be counted as finished by a later tick.
void sequence_visualiser::play()
{
    stop();
    for (std::size_t i = 0; i < cue_lines_.size(); ++i) {
        show_stroke(i, false);
    }
    if (sequence_cues_.empty()) {
        return;
    }
    visualise_index_ = 0;
    visualised_ = 0;
    timeline_playback_timer_.clear_pause_points();
    timeline_playback_timer_.add_pause_point(std::make_shared<const DataModels::fire_timer_pause_point>(
        "", sequence_cues_.front()->cue_time(), DataModels::fire_timer_pause_reason_initial_manual_start));
    timeline_playback_timer_.start();
    tick_->start(tick_interval, [this] { timeline_playback_ui_update_tick(); });
    // The clock starts at the first cue, and so does the time shown.
    timeline_playback_ui_update_tick();
}

void sequence_visualiser::stop()
{
    if (clock_running()) {
        timeline_playback_timer_.stop();
    }
    tick_->stop();
}

void sequence_visualiser::timeline_playback_ui_update_tick()
{
    const double t = timeline_playback_timer_.time_get().time;
    time_text_ = DataModels::show_time_text(t);
    if (view_ != nullptr) {
        view_->time_text_changed(time_text_);
    }
    const int count = static_cast<int>(sequence_cues_.size());
    // A loop, because several cues can fall due between two ticks.
    while (visualise_index_ < count && t >= sequence_cues_[static_cast<std::size_t>(visualise_index_)]->cue_time()) {
        show_stroke(static_cast<std::size_t>(visualise_index_), true);
        ++visualise_index_;
    }
    for (int i = 0; i < visualise_index_; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto& c = *sequence_cues_[index];
        // The visible test makes each cue count as finished once only. A cue shorter than a tick
        // is shown and hidden within the same call.
        if (cue_lines_[index].visible && t >= c.cue_time() + c.duration()) {
            show_stroke(index, false);
            ++visualised_;
        }
    }
    // Both counters must reach the total, so the clock runs on until the last effect has ended,
    // not just started.
    if (visualise_index_ == count && visualised_ == count) {
        tick_->stop();
        timeline_playback_timer_.stop();
    }
}

// The state is kept even without a view, and a view hears only of real changes.
void sequence_visualiser::show_stroke(std::size_t index, bool visible)
{
    auto& stroke = cue_lines_[index];
    if (stroke.visible == visible) {
        return;
    }
    stroke.visible = visible;
    if (view_ != nullptr) {
        view_->stroke_visibility_changed(index, visible);
    }
}

}  // namespace Skorvan
