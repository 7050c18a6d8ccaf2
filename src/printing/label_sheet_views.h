#pragma once

// What a label sheet and a label cell ask of their elements. Every length is device-independent
// pixels; the logic works out each position, the view only places.

#include "printing/label_text_view.h"

#include <memory>
#include <string_view>

namespace Skorvan {

class print_body_grid;
class print_element;

// The sheet: "body_grid" (sized by the pipeline) whose first column and row are the margins, and
// "page_body" right of and below them, holding the cells.
class label_sheet_view_interface {
public:
    virtual ~label_sheet_view_interface() = default;

    virtual void set_margins(double left, double top) = 0;
    virtual void set_page_size(double width, double height) = 0;
    virtual print_body_grid* body_grid() = 0;
    // The cell's elements at this position of "page_body", counted from its top left.
    virtual void place_cell(print_element* cell_element, double x, double y) = 0;
    virtual print_element* platform_element() = 0;
};

// The cell: "label_body" of a fixed size with the same inner margin on every side.
class label_cell_view_interface {
public:
    virtual ~label_cell_view_interface() = default;

    virtual void set_frame(double width, double height, double padding) = 0;
    // Appends the content to "label_body": a label content's texts, a plain rectangle, or
    // elements of the platform's own.
    virtual void add_body(print_element& body) = 0;
    virtual print_element* platform_element() = 0;
};

class label_view_factory : public label_text_view_factory {
public:
    virtual std::unique_ptr<label_sheet_view_interface> make_sheet_view(std::string_view element_name) = 0;
    virtual std::unique_ptr<label_cell_view_interface> make_cell_view(std::string_view element_name) = 0;
};

}  // namespace Skorvan
