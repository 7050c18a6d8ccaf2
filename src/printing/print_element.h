#pragma once

// What a host puts on a printed page or into a label cell, as plain objects: host logic describes
// them without Qt and the printed page draws them.

#include "model/colour.h"
#include "platform/print_page.h"

namespace Skorvan {

// A rectangle filling the area it is placed in.
class print_rectangle final : public print_element {
public:
    print_rectangle(DataModels::colour stroke_colour, double stroke_thickness, DataModels::colour fill_colour, bool visible)
        : stroke(stroke_colour), thickness(stroke_thickness), fill(fill_colour), is_visible(visible)
    {
    }

    DataModels::colour stroke;
    double thickness = 0.0;
    DataModels::colour fill;
    bool is_visible = true;
};

}  // namespace Skorvan
