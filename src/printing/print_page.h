#pragma once

// A printed page and what a host puts on it, as plain objects: the Qt print pipeline draws them,
// host logic builds them without Qt.

#include "model/colour.h"

namespace Skorvan {

// One page of a print job (a report page, a label sheet). The pipeline sizes, lays out and prints
// it; a host knows the kinds it made and looks at a page through their own contracts.
class print_page {
public:
    virtual ~print_page() = default;
};

// Something a host places on a page or into a label cell.
class print_element {
public:
    virtual ~print_element() = default;
};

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
