/*
 * Fills the line dialog and turns its entries back into values. The constructor creates the fields
 * and preselects the dash style, select_stroke_style follows the user's choice, and check_fields
 * reads everything into the public members, stopping at the first entry that fails. A style's id
 * and its index in the list are treated as the same number, so a cast converts either way.
 */
#include "placement_surface/line_placement_item_setup_dialog.h"

namespace Skorvan {

line_placement_item_setup_dialog::line_placement_item_setup_dialog(double x1, double y1, double x2, double y2,
                                                                   std::string tooltip_text, double z_order,
                                                                   bool interaction,
                                                                   const DataModels::colour& line_colour,
                                                                   std::int32_t stroke_style_id,
                                                                   double stroke_thickness)
    : x1(x1), y1(y1), x2(x2), y2(y2), tooltip_text(std::move(tooltip_text)), z_order(z_order),
      interaction(interaction), stroke_style_id(stroke_style_id), stroke_thickness(stroke_thickness)
{
    // check_fields and get_line_colour look the fields up by these names, so a renamed field must
    // change in both places.
    add_number_box("x1", x1);
    add_number_box("y1", y1);
    add_number_box("x2", x2);
    add_number_box("y2", y2);
    add_number_box("stroke_thickness", stroke_thickness);
    add_picker("line_colour_picker", line_colour);
    // An id outside the list selects nothing, and check_fields then refuses until a style is
    // chosen. With three styles, ids 0 to 2 are selected while -1 and 3 are not.
    if (stroke_style_id >= 0 && static_cast<std::size_t>(stroke_style_id) < available_stroke_styles.size()) {
        stroke_style_selection_ = static_cast<std::size_t>(stroke_style_id);
    }
    clear_errors();
}

void line_placement_item_setup_dialog::select_stroke_style(std::optional<std::size_t> index)
{
    // An index past the end clears the selection instead of keeping the previous one.
    stroke_style_selection_ = index && *index < available_stroke_styles.size() ? index : std::nullopt;
    notify();
}

bool line_placement_item_setup_dialog::check_fields()
{
    // Each value is stored as soon as it is read. If y2 is refused, x1, y1 and x2 already hold the
    // new entries, so the members form a complete new set only when this returns true.
    for (auto [name, target] : {std::pair{"x1", &x1}, std::pair{"y1", &y1}, std::pair{"x2", &x2}, std::pair{"y2", &y2}}) {
        const auto value = read_number(name, is_negative);
        if (!value) {
            return false;
        }
        *target = *value;
    }
    if (!stroke_style_selection_) {
        show_error("stroke_err_image");
        return false;
    }
    stroke_style_id = static_cast<std::int32_t>(*stroke_style_selection_);
    const auto thickness = read_number("stroke_thickness", is_not_positive);
    if (!thickness) {
        return false;
    }
    stroke_thickness = *thickness;
    return true;
}

}  // namespace Skorvan
