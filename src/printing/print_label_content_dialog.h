#pragma once

// The dialog before every label job: how many sheets of which type to load, and how many labels of
// the first sheet are already used (the skip count), so the job leaves them out. The print button
// is enabled exactly while the skip count is a whole number from 0 to one less than the labels of
// a sheet. The host sets the title and the three numbers, shows the dialog through the logic
// dialog service and, after a print, reads get_skip_quantity().

#include "platform/logic_dialog_service.h"

#include <cstdint>
#include <string>

namespace Skorvan {

// Told whenever a text, the error mark or the print button changed.
class print_label_content_dialog_view_interface {
public:
    virtual ~print_label_content_dialog_view_interface() = default;
    virtual void content_changed() = 0;
};

class print_label_content_dialog final : public logic_dialog {
public:
    static constexpr const char* primary_button_text = "Print";
    static constexpr const char* secondary_button_text = "Cancel";
    static constexpr const char* skip_caption = "Labels already used on the first sheet:";
    static constexpr const char* skip_error_hint = "Enter a whole number from 0 to one less than the labels on a sheet.";

    print_label_content_dialog() = default;

    // Set by the host before the dialog is shown.
    void set_title(std::string title) { title_ = std::move(title); }
    void set_label_type_name(std::string name) { label_type_name_ = std::move(name); }
    void set_labels_per_sheet(std::int32_t count) { labels_per_sheet_ = count; }
    void set_label_quantity(std::int32_t count) { label_quantity_ = count; }

    const std::string& title() const { return title_; }
    const std::string& label_type_name() const { return label_type_name_; }
    std::int32_t labels_per_sheet() const { return labels_per_sheet_; }
    std::int32_t label_quantity() const { return label_quantity_; }

    // The dialog has been shown, and the user typed into the skip box.
    void page_loaded() { update_content(); }
    void skip_text_box_changed(std::string text);

    const std::string& description() const { return description_; }
    const std::string& skip_text() const { return skip_text_; }
    bool skip_error_visible() const { return skip_error_visible_; }
    bool primary_button_enabled() const { return primary_button_enabled_; }

    // The skip count as typed; 0 when the text is not a whole number.
    std::int32_t get_skip_quantity() const;
    void clear_errors();
    void update_content();

    // Print closes only while the skip count is valid (its button is disabled otherwise); cancel
    // always closes.
    bool button_pressed(logic_dialog_result button) override;

    void set_view(print_label_content_dialog_view_interface* view) { view_ = view; }

private:
    void changed() const;

    std::string title_;
    std::string label_type_name_;
    std::int32_t labels_per_sheet_ = 0;
    std::int32_t label_quantity_ = 0;
    std::string description_;
    std::string skip_text_ = "0";
    bool skip_error_visible_ = false;
    bool primary_button_enabled_ = true;
    print_label_content_dialog_view_interface* view_ = nullptr;
};

}  // namespace Skorvan
