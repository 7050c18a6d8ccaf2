#pragma once

// The common part of the four label contents: plain text blocks in a fixed order, each holding one
// value of one show record. No merge tags are substituted: every text is shown unchanged.

#include "printing/label_text_view.h"
#include "printing/print_element.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan {

// A host hands the content to a label cell with set_body; the cell shows the view's elements.
class label_text_content : public print_element {
public:
    print_element* platform_element() { return view_->platform_element(); }

protected:
    label_text_content(label_text_view_factory& elements, std::span<const std::string_view> block_names)
        : view_(elements.make_text_view(block_names))
    {
    }

    void set_text(std::string_view block, const std::string& text) { view_->set_text(block, text); }
    void set_text(std::string_view block, const std::optional<std::string>& text)
    {
        view_->set_text(block, text.value_or(std::string()));
    }

    // The default number text ("1.5", "30") and the same followed by "mm".
    static std::string number_text(double value);
    static std::string calibre_text(double millimetres);

private:
    std::unique_ptr<label_text_view> view_;
};

}  // namespace Skorvan
