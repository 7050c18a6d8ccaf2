/*
 * Offers a line's values for editing through named fields of the base class. The public members
 * start with the constructor's values and take the entered ones in check_fields. The colour has no
 * member here and is asked from its picker on each call.
 */
#pragma once

// The values of a site-plan line: its end points, colour, dash style and thickness.

#include "placement_surface/setup_dialog_logic.h"
#include "placement_surface/stroke_style.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

class line_placement_item_setup_dialog final : public setup_dialog_logic {
public:
    line_placement_item_setup_dialog(double x1, double y1, double x2, double y2, std::string tooltip_text,
                                     double z_order, bool interaction, const DataModels::colour& line_colour,
                                     std::int32_t stroke_style_id, double stroke_thickness);

    DataModels::colour get_line_colour() const { return picked("line_colour_picker"); }

    // stroke_style_list: the selected entry of available_stroke_styles, or none.
    const std::optional<std::size_t>& stroke_style_selection() const { return stroke_style_selection_; }
    void select_stroke_style(std::optional<std::size_t> index);

    // A reference, so the list that styles() returns must outlive the dialog. It is bound before
    // the constructor body, which already needs its size.
    const std::vector<DataModels::stroke_style>& available_stroke_styles = DataModels::stroke_style::styles();
    double x1;
    double y1;
    double x2;
    double y2;
    std::string tooltip_text;
    double z_order;
    bool interaction;
    // Follows stroke_style_selection_ only when check_fields accepts it.
    std::int32_t stroke_style_id;
    double stroke_thickness;

private:
    bool check_fields() override;

    std::optional<std::size_t> stroke_style_selection_;
};

}  // namespace Skorvan
