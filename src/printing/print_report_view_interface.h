#pragma once

#include <string>

namespace Skorvan {

class print_body_grid;
class print_element;

// What the report page frame asks of its elements: "body_grid" holding the title, the
// description, the page number, the two logos and "report_body" with the body's grid.
class print_report_view_interface {
public:
    virtual ~print_report_view_interface() = default;

    virtual void set_title_text(const std::string& text) = 0;
    virtual void set_description_text(const std::string& text) = 0;
    virtual void set_page_number_text(const std::string& text) = 0;
    // Device-independent pixels.
    virtual void set_page_size(double width, double height) = 0;
    virtual print_body_grid* body_grid() = 0;
    // Appends a body's elements to "report_body" (null: a body that only exists in tests).
    virtual void add_body(print_element* body_element) = 0;
    virtual print_element* platform_element() = 0;
};

}  // namespace Skorvan
