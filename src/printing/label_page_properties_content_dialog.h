#pragma once

// The label page designer's page properties: page size (named or custom) and orientation, the
// grid of labels, margins and the design's name. It edits a working copy of the design it is
// given; the caller takes the copy after the dialog closed with its primary button, which closes
// only when every box reads and the grid fits the page. A bad box is marked at the box.

#include "model/label_page_design.h"
#include "platform/logic_dialog_service.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// The boxes of the dialog, each with its error mark.
enum class label_page_field : int {
    page_width,
    page_height,
    left_margin,
    top_margin,
    columns,
    rows,
    label_width,
    label_height,
    label_name,
    column_spacing,
    row_spacing,
};

// Told whenever a text, a mark, the selection or the custom size panel changed.
class label_page_properties_view_interface {
public:
    virtual ~label_page_properties_view_interface() = default;
    virtual void content_changed() = 0;
};

class label_page_properties_content_dialog final : public logic_dialog {
public:
    struct page_size {
        std::string_view name;
        double width;   // mm, portrait
        double height;  // mm, portrait
    };
    static constexpr std::array<page_size, 5> page_sizes{page_size{"A4", 210, 297}, page_size{"A3", 297, 420},
                                                         page_size{"A5", 148, 210}, page_size{"Letter", 216, 279},
                                                         page_size{"Legal", 216, 356}};
    static constexpr std::string_view custom_page_size = "Custom";
    static constexpr std::size_t field_count = 11;

    explicit label_page_properties_content_dialog(const DataModels::label_page_design& design);

    // The working copy; after a confirmed close, the edited design.
    const DataModels::label_page_design& page_design() const { return page_design_; }

    // The five page size names and "Custom", in the combo's order.
    static std::vector<std::string> page_size_items();
    std::optional<std::size_t> selected_page_size() const { return selected_page_size_; }
    // The user picks an item of the combo.
    void select_page_size(std::size_t index);
    bool portrait_checked() const { return portrait_checked_; }
    bool landscape_checked() const { return landscape_checked_; }
    // The user picks a radio button.
    void check_portrait();
    void check_landscape();

    const std::string& text(label_page_field field) const { return texts_[index(field)]; }
    // The user typed into a box; the rows and columns boxes update the labels-per-page line.
    void set_text(label_page_field field, std::string text);
    bool error_visible(label_page_field field) const { return errors_[index(field)]; }
    // The hint of a box's error mark: what the box must hold.
    static std::string_view error_hint(label_page_field field);
    const std::string& purpose_text() const { return purpose_text_; }
    const std::string& labels_per_page_text() const { return labels_per_page_text_; }
    bool custom_page_size_panel_visible() const { return custom_panel_visible_; }

    void clear_errors();
    // Reads every box into the working copy and checks the grid; false with the failing box
    // marked.
    bool validate();
    // The primary button closes only when validate() agrees; the secondary always closes.
    bool button_pressed(logic_dialog_result button) override;

    void page_size_selection_changed();
    void page_orientation_radio_button_checked();
    void label_row_column_count_changed();

    void set_view(label_page_properties_view_interface* view) { view_ = view; }

private:
    static std::size_t index(label_page_field field) { return static_cast<std::size_t>(field); }
    void mark(label_page_field field);
    bool read_number(label_page_field field, double& into);
    bool read_whole_number(label_page_field field, std::int32_t& into);
    void show_page_size();
    // The page width and height boxes into the working copy, when both read.
    void take_page_size_boxes();
    void changed() const;

    DataModels::label_page_design page_design_;
    std::array<std::string, field_count> texts_;
    std::array<bool, field_count> errors_{};
    std::string purpose_text_;
    std::string labels_per_page_text_;
    std::optional<std::size_t> selected_page_size_;
    bool portrait_checked_ = false;
    bool landscape_checked_ = false;
    bool custom_panel_visible_ = false;
    // The handlers listen only once the dialog has shown the design's own choices.
    bool orientation_hooked_ = false;
    bool page_size_hooked_ = false;
    label_page_properties_view_interface* view_ = nullptr;
};

}  // namespace Skorvan
