#pragma once

// Label sheets, cells and contents as widgets for the printing canvas and the Qt print managers.
// Every widget carries the element name of its logic ("avery_page_j8165", "body_grid",
// "page_body", "avery_label_l7654", "label_body", the text block names); cells stand at the
// absolute positions the sheet worked out, so negative gaps may overlap them. Fonts are in pixels
// and sized to fit the cell, so a label prints the same on any printer.

#include "printing/label_sheet_views.h"

namespace Skorvan {

class qt_label_view_factory final : public label_view_factory {
public:
    std::unique_ptr<label_sheet_view_interface> make_sheet_view(std::string_view element_name) override;
    std::unique_ptr<label_cell_view_interface> make_cell_view(std::string_view element_name) override;
    std::unique_ptr<label_text_view> make_text_view(std::span<const std::string_view> block_names) override;
};

}  // namespace Skorvan
