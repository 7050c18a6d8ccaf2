/*
 * Fills the marker dialog from the values it is given: the box numbers and the colour go to fields
 * of the base class, while the checkbox state is kept here and changes through its setter, which
 * notifies.
 */
#include "placement_surface/position_placement_item_setup_dialog.h"

namespace Skorvan {

position_placement_item_setup_dialog::position_placement_item_setup_dialog(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    std::string position_name, const DataModels::colour& marker_colour, bool show_position_name)
    : left(left), top(top), width(width), height(height), tooltip_text(std::move(tooltip_text)), z_order(z_order),
      interaction(interaction), position_name(std::move(position_name)),
      show_position_name_checked_(show_position_name)
{
    // These names mean the constructor's parameters, which still equal the members just
    // initialised from them.
    add_box_fields(left, top, width, height);
    add_picker("marker_colour_picker", marker_colour);
    clear_errors();
}

void position_placement_item_setup_dialog::set_show_position_name(bool checked)
{
    show_position_name_checked_ = checked;
    // Runs even when the value is the same as before.
    notify();
}

}  // namespace Skorvan
