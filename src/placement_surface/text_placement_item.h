#pragma once

// A block of site-plan text. Its font size is in metres, so text scales with the view exactly as
// the site does; a text cut by the view edge keeps its letters where they would be in full view.
// The printed site plan passes a merge step that turns the entered text (with merge tags) into
// the shown one; without it the text shows as entered. The entered text is what is saved.

#include "model/colour.h"
#include "placement_surface/placement_item.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Skorvan::PlacementSurface {

class text_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_text;
    using merge_step = std::function<std::string(const std::string& entered)>;

    explicit text_placement_item(placement_surface& surface);

    void activate(double left, double top, double width, double height, std::string tooltip_text, double z_order,
                  bool interaction, std::string font_family, double font_size, const DataModels::colour& font_colour,
                  std::int32_t font_weight, std::int32_t font_style, std::int32_t text_decoration,
                  std::int32_t text_alignment, std::int32_t text_wrapping, std::string text, merge_step merge = {});
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    const std::string& get_text() const { return text_; }
    const std::string& get_font_family() const { return font_family_; }
    double get_font_size() const { return font_size_; }
    const DataModels::colour& get_font_colour() const { return font_colour_; }
    std::int32_t get_font_weight() const { return font_weight_; }
    std::int32_t get_font_style() const { return font_style_; }
    std::int32_t get_text_decoration() const { return text_decoration_; }
    std::int32_t get_text_alignment() const { return text_alignment_; }
    std::int32_t get_text_wrapping() const { return text_wrapping_; }
    const text_block& shown_text_block() const { return *text_block_; }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void configure_text_block();

    std::string font_family_;
    double font_size_ = 0.0;
    DataModels::colour font_colour_;
    std::int32_t font_weight_ = 400;
    std::int32_t font_style_ = 0;
    std::int32_t text_decoration_ = 0;
    std::int32_t text_alignment_ = 0;
    std::int32_t text_wrapping_ = 1;
    std::string text_;
    merge_step merge_;
    std::shared_ptr<text_block> text_block_ = std::make_shared<text_block>();
    std::shared_ptr<visual_canvas> canvas_ = std::make_shared<visual_canvas>();
};

}  // namespace Skorvan::PlacementSurface
