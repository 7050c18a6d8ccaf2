/*
 * Holds a marker's editable values on top of the shared dialog logic. The constructor registers
 * the box fields and the colour picker with the base class, check_fields hands the box members to
 * read_box_fields and returns its verdict, and the colour is read back from the picker by its key.
 */
#pragma once

// The values of a position marker: its box, colour and whether it shows the position's name.

#include "placement_surface/setup_dialog_logic.h"

#include <string>

namespace Skorvan {

class position_placement_item_setup_dialog final : public setup_dialog_logic {
public:
    position_placement_item_setup_dialog(double left, double top, double width, double height,
                                         std::string tooltip_text, double z_order, bool interaction,
                                         std::string position_name, const DataModels::colour& marker_colour,
                                         bool show_position_name);

    // Built afresh at each call, so it follows position_name: "North" gives "Marker setup for
    // North".
    std::string title() const { return "Marker setup for " + position_name; }
    // The key must stay the same as the one the constructor passes to add_picker.
    DataModels::colour get_marker_colour() const { return picked("marker_colour_picker"); }
    // show_position_name_checkbox.
    bool get_show_position_name() const { return show_position_name_checked_; }
    void set_show_position_name(bool checked);

    double left;
    double top;
    double width;
    double height;
    std::string tooltip_text;
    double z_order;
    bool interaction;
    std::string position_name;

private:
    bool check_fields() override { return read_box_fields(left, top, width, height); }

    bool show_position_name_checked_;
};

}  // namespace Skorvan
