#pragma once

// The show audio on the timeline: one centred vertical stroke per pixel column of its visible
// part, 80% of the item's height for a sample of magnitude 1 and at least 1 pixel long; columns
// past the end of the audio stay empty. Its state shows in the strokes (light grey, antique white
// while highlighted, white while selected), not in an overlay. It starts at the audio's cue-in
// time and cannot be dragged before 0.
//
// The lines are made on demand and only hidden, never removed, and the waveform's display view
// is rebuilt only when the horizontal scale changes, so scrolling draws without allocating.

#include "audio/audio_waveform.h"
#include "placement_surface/placement_item.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {

class audio_waveform_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_audio_waveform;
    static constexpr argb unhighlighted_stroke = named_colours::light_grey;
    static constexpr argb highlighted_stroke = named_colours::antique_white;
    static constexpr argb selected_stroke = named_colours::white;

    explicit audio_waveform_placement_item(placement_surface& surface);

    // As wide as the audio lasts. Nothing happens without a waveform.
    void activate(double left, double top, double height, std::string tooltip_text, double z_order, bool interaction,
                  std::shared_ptr<audio_waveform> aw);
    // Forgets the waveform, then deactivates.
    void deactivate() override;
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    double get_cue_in() const { return left_get(); }
    const std::shared_ptr<audio_waveform>& aw() const { return aw_; }
    // One per pixel column drawn so far; line i stands in column i.
    const std::vector<std::shared_ptr<line_shape>>& lines() const { return lines_; }

protected:
    void show_state() override;

private:
    placement_item_type item_kind() const override { return kind_type; }
    argb state_stroke() const;
    void collapse_lines_from(std::size_t first);

    std::shared_ptr<audio_waveform> aw_;
    double aw_last_view_resolution_ = -1.0;
    std::shared_ptr<visual_canvas> canvas_ = std::make_shared<visual_canvas>();
    std::vector<std::shared_ptr<line_shape>> lines_;
};

}  // namespace Skorvan::PlacementSurface
