/*
 * Shows a text block inside a canvas that clips it to the visible part of the item. Activation
 * stores the entered text and its styling and passes them to the block, while each redraw works
 * out position, size and font size for the current view. Both start from the block's present look
 * and change only their own fields, so neither undoes the other's work.
 */
#include "placement_surface/text_placement_item.h"

#include "placement_surface/site_plan_layout.h"

#include <cmath>

namespace Skorvan::PlacementSurface {

text_placement_item::text_placement_item(placement_surface& surface) : placement_item(surface)
{
    auto look = text_block_->look();
    look.foreground = named_colours::white;
    text_block_->set_look(look);
    canvas_->add_child(text_block_);
    setup_ui_element(canvas_);
}

void text_placement_item::activate(double left, double top, double width, double height, std::string tooltip_text,
                                   double z_order, bool interaction, std::string font_family, double font_size,
                                   const DataModels::colour& font_colour, std::int32_t font_weight,
                                   std::int32_t font_style, std::int32_t text_decoration, std::int32_t text_alignment,
                                   std::int32_t text_wrapping, std::string text, merge_step merge)
{
    font_family_ = std::move(font_family);
    font_size_ = font_size;
    font_colour_ = font_colour;
    font_weight_ = font_weight;
    font_style_ = font_style;
    text_decoration_ = text_decoration;
    text_alignment_ = text_alignment;
    text_wrapping_ = text_wrapping;
    text_ = std::move(text);
    merge_ = std::move(merge);
    // The fields are stored before the base call so that a redraw started by it would already use
    // the new font size.
    placement_item::activate(left, top, width, height, std::move(tooltip_text), z_order, interaction);
    configure_text_block();
}

void text_placement_item::configure_text_block()
{
    auto look = text_block_->look();
    look.font_family = font_family_;
    look.foreground = brush_of(font_colour_);
    look.font_weight = font_weight_;
    look.font_style = font_style_;
    look.text_decorations = text_decoration_;
    look.text_alignment = text_alignment_;
    look.text_wrapping = text_wrapping_;
    text_block_->set_look(look);
    // Only the block receives the merged text; text_ keeps the entered one. The merge step runs
    // once per activation, not on redraw.
    text_block_->set_text(merge_ ? merge_(text_) : text_);
}

void text_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                 double top, double width, double height, double units_per_x, double units_per_y)
{
    // The units are divisors below; with a zero one the item stays as last drawn.
    if (units_per_x == 0.0 || units_per_y == 0.0) {
        return;
    }
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    canvas_->set_clip(rect{0.0, 0.0, px_width, px_height});
    // The clip covers the visible part, but the block is laid out from the item's own bounds, so a
    // cut text is not wrapped again to the narrower width.
    const rect inner = inner_bounds_whole_offset(*this, left, top, units_per_x, units_per_y);
    text_block_->set_position(inner.left, inner.top);
    text_block_->set_size(inner.width, inner.height);
    auto look = text_block_->look();
    // Metres divided by metres per pixel: 0.5 at 0.05 per pixel gives 10, provided drawable_length
    // leaves the 0.5 unchanged.
    look.font_size = drawable_length(font_size_) / units_per_y;
    look.line_height = look.font_size;
    text_block_->set_look(look);
}

}  // namespace Skorvan::PlacementSurface
