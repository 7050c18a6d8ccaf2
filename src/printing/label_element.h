#pragma once

// What a label cell shows: an element the cell owns. The Qt application draws each as widgets
// (see printing/qt/qt_label_view_factory.h); tests record what was set.

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan {

class print_element;

class label_element {
public:
    virtual ~label_element() = default;

    // The element's widgets, to become children of the cell; null for an element that only
    // exists in tests.
    virtual print_element* platform_element() = 0;
};

// The plain texts of a label content, one text block per shown value.
class label_text_view : public label_element {
public:
    // `block` is one of the names the view was made with; any other name is ignored.
    virtual void set_text(std::string_view block, const std::string& text) = 0;
};

// The elements a host puts into label cells.
class label_element_factory {
public:
    virtual ~label_element_factory() = default;

    // A cell left empty (a label of the first sheet already used).
    virtual std::unique_ptr<label_element> make_empty() = 0;
    // The settings page's test sheet: a plain rectangle filling the cell inside its padding.
    virtual std::unique_ptr<label_element> make_rectangle() = 0;
    // Text blocks with these names, standing in this order.
    virtual std::unique_ptr<label_text_view> make_text_view(std::span<const std::string_view> block_names) = 0;
};

}  // namespace Skorvan
