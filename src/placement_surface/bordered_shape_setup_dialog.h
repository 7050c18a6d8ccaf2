#pragma once

// What the setup dialogs of the site-plan ellipse and rectangle share: the box, the border
// thickness (not negative, no more than the width or the height) and the border and background
// colour pickers. A kind adds its own boxes between the thickness and the pickers.

#include "placement_surface/setup_dialog_logic.h"

#include <string>

namespace Skorvan {

class bordered_shape_setup_dialog : public setup_dialog_logic {
public:
    DataModels::colour get_border_colour() const { return picked("border_colour_picker"); }
    DataModels::colour get_background_colour() const { return picked("background_colour_picker"); }
    const std::string& title() const { return title_; }

    double left;
    double top;
    double width;
    double height;
    std::string tooltip_text;
    double z_order;
    bool interaction;
    double border_thickness;

protected:
    bordered_shape_setup_dialog(std::string title, double left, double top, double width, double height,
                                std::string tooltip_text, double z_order, bool interaction, double border_thickness);
    // The pickers, after the kind's own boxes; the dialog then shows no error.
    void add_colour_pickers(const DataModels::colour& border_colour, const DataModels::colour& background_colour);
    // The kind's own checks, run after the box and the thickness passed.
    virtual bool check_own_fields() { return true; }

private:
    bool check_fields() final;

    std::string title_;
};

}  // namespace Skorvan
