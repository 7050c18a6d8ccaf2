#pragma once

// The plain texts of a label content as the platform draws them: one text block per shown value.
// The Qt application draws them as labels (see printing/qt/qt_label_view_factory.h); tests record
// what was set.

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan {

class print_element;

class label_text_view {
public:
    virtual ~label_text_view() = default;

    // `block` is one of the names the view was made with; any other name is ignored.
    virtual void set_text(std::string_view block, const std::string& text) = 0;
    // The view's elements for the cell; null for a view that only exists in tests.
    virtual print_element* platform_element() = 0;
};

class label_text_view_factory {
public:
    virtual ~label_text_view_factory() = default;

    // Text blocks with these names, standing in this order.
    virtual std::unique_ptr<label_text_view> make_text_view(std::span<const std::string_view> block_names) = 0;
};

}  // namespace Skorvan
