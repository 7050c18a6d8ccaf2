/*
 * Draws a waveform as vertical strokes, one per pixel column, from a pool of lines that grows with
 * the widest view drawn. Activation keeps the waveform and marks its display view as stale. Redraw
 * rebuilds that view when the scale differs, walks the samples with a fixed step per column and
 * hides the lines it did not reach. A state change recolours the pooled lines, and lines made
 * later start in the colour of the current state.
 */
#include "placement_surface/audio_waveform_placement_item.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Skorvan::PlacementSurface {

namespace {

constexpr double amplitude_share = 0.8;  // of the item's height, for a sample of magnitude 1
constexpr double shortest_stroke = 1.0;  // pixels
constexpr double stroke_thickness = 1.0;
// A line stands in the middle of its pixel column, so a 1-pixel stroke covers exactly that column.
constexpr double column_centre = 0.5;

}  // namespace

audio_waveform_placement_item::audio_waveform_placement_item(placement_surface& surface) : placement_item(surface)
{
    canvas_->set_background(named_colours::transparent);
    setup_ui_element(canvas_);
    set_left_move_limits(0.0, left_move_max());
}

void audio_waveform_placement_item::activate(double left, double top, double height, std::string tooltip_text,
                                             double z_order, bool interaction, std::shared_ptr<audio_waveform> aw)
{
    // Without a waveform the item stays as it was, with any waveform it already holds.
    if (!aw) {
        return;
    }
    aw_ = std::move(aw);
    // The view may have been built for another scale since, or for another waveform.
    aw_last_view_resolution_ = -1.0;
    // The duration is read through aw_, because the parameter is empty after the move.
    placement_item::activate(left, top, aw_->audio_duration, height, std::move(tooltip_text), z_order, interaction);
}

void audio_waveform_placement_item::deactivate()
{
    aw_.reset();
    placement_item::deactivate();
}

void audio_waveform_placement_item::redraw(double px_left, double px_top, double px_width, double px_height,
                                           double left, double top, double width, double height, double units_per_x,
                                           double units_per_y)
{
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    if (!aw_) {
        collapse_lines_from(0);
        return;
    }
    // The -1.0 left by activate equals no positive scale, so the next redraw builds the view.
    if (units_per_x != aw_last_view_resolution_) {
        aw_last_view_resolution_ = units_per_x;
        aw_->create_view(units_per_x);
    }
    const std::size_t merged = static_cast<std::size_t>(std::max(0, aw_->waveform_merged_index));
    const double frame_count = static_cast<double>(aw_->frames_recorded_view);
    const double frame_time = aw_->recorded_frame_time_view;
    // The two tests written as !(x > 0.0) turn away NaN as well as zero and negatives; both values
    // are divisors below.
    if (aw_->frames_recorded_view == 0 || merged >= aw_->waveforms_view.size() || aw_->waveforms_view[merged].empty() ||
        !(frame_time > 0.0) ||
        !(aw_->audio_duration > 0.0)) {
        collapse_lines_from(0);  // a view without frames draws no columns
        return;
    }
    // A width of 100.5 pixels needs 101 lines, since the partly covered column counts too. New
    // lines start hidden, and the column loop below decides which ones show.
    while (static_cast<double>(lines_.size()) < px_width) {
        auto line = std::make_shared<line_shape>();
        const double x = static_cast<double>(lines_.size()) + column_centre;
        line->set_points({x, 0.0}, {x, 0.0});
        line->set_stroke({state_stroke(), stroke_thickness, {}});
        line->set_visibility(visibility::collapsed);
        canvas_->add_child(line);
        lines_.push_back(std::move(line));
    }
    const std::vector<float>& samples = aw_->waveforms_view[merged];
    const double amplitude = px_height * amplitude_share;
    // A fractional frame index, not a time: with left at 12 s, the item starting at 10 s and 0.01
    // s per frame, drawing begins at frame 200.
    double position = (left - left_get()) / frame_time;
    // Frames per second times seconds per pixel: 1000 frames over 10 s at 0.05 s per pixel advance
    // 5 frames per column.
    const double step = frame_count / aw_->audio_duration * units_per_x;
    std::size_t column = 0;
    for (; static_cast<double>(column) < px_width && column < lines_.size(); ++column) {
        line_shape& line = *lines_[column];
        // A NaN position also ends up here, so the cast to an index below sees only values from 0
        // up to the frame count.
        if (!(position < frame_count) || position < 0.0) {
            line.set_visibility(visibility::collapsed);
        } else {
            // The frame count and the vector's size are separate values, so the index is held to
            // the last sample; the vector was checked above not to be empty.
            const auto index = std::min(static_cast<std::size_t>(position), samples.size() - 1);
            // At a height of 100 pixels a sample of -0.5 gives a length of 40, drawn from 30 to
            // 70. Silence still gets a 1-pixel stroke.
            const double length = std::max(shortest_stroke, std::abs(static_cast<double>(samples[index]) * amplitude));
            const double y1 = (px_height - length) * 0.5;
            const double x = static_cast<double>(column) + column_centre;
            line.set_points({x, y1}, {x, y1 + length});
            line.set_visibility(visibility::visible);
        }
        position += step;
    }
    // An earlier, wider redraw may have left visible lines beyond the last column.
    collapse_lines_from(column);
}

void audio_waveform_placement_item::collapse_lines_from(std::size_t first)
{
    for (std::size_t i = first; i < lines_.size(); ++i) {
        lines_[i]->set_visibility(visibility::collapsed);
    }
}

argb audio_waveform_placement_item::state_stroke() const
{
    switch (get_state()) {
    case placement_item_state_selected:
        return selected_stroke;
    case placement_item_state_highlighted:
        return highlighted_stroke;
    default:
        return unhighlighted_stroke;
    }
}

void audio_waveform_placement_item::show_state()
{
    // Hidden lines are recoloured too, because redraw shows pooled lines again without setting
    // their colour.
    const argb stroke = state_stroke();
    for (const auto& line : lines_) {
        line->set_stroke_colour(stroke);
    }
}

}  // namespace Skorvan::PlacementSurface
