#pragma once

#include "platform/navigation_host.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Skorvan {

// The text boxes of the settings page whose text the page reads.
enum class settings_text_box {
    top_adjust,
    left_adjust,
    label_width_adjust,
    label_height_adjust,
    row_adjust,
    column_adjust,
    fsk_ff_id,
    fsk_duration,
};

// The error marks beside the page's fields.
enum class settings_error_mark {
    label_type,
    top_adjust,
    left_adjust,
    label_width_adjust,
    label_height_adjust,
    column_adjust,
    row_adjust,
    fsk_ff_id,
    fsk_duration,
};

// The page's fixed texts: section titles, captions of its controls and the tooltips of its error
// marks, which tell what a box takes.
namespace settings_page_texts {
inline constexpr std::string_view labels_section = "Label print adjustments";
inline constexpr std::string_view label_type_caption = "Label type";
inline constexpr std::string_view top_caption = "Top (mm)";
inline constexpr std::string_view left_caption = "Left (mm)";
inline constexpr std::string_view label_width_caption = "Label width (mm)";
inline constexpr std::string_view label_height_caption = "Label height (mm)";
inline constexpr std::string_view column_caption = "Column (mm)";
inline constexpr std::string_view row_caption = "Row (mm)";
inline constexpr std::string_view save_label = "Store adjustments";
inline constexpr std::string_view test_print = "Print test sheet";
inline constexpr std::string_view settings_section = "Settings file";
inline constexpr std::string_view save_settings = "Save settings";
inline constexpr std::string_view import_settings = "Import...";
inline constexpr std::string_view export_settings = "Export...";
inline constexpr std::string_view logs_section = "Unit logs";
inline constexpr std::string_view load_log = "Open log file...";
inline constexpr std::string_view fsk_section = "FSK timecode track";
inline constexpr std::string_view fsk_ff_id_caption = "Fire file id";
inline constexpr std::string_view fsk_duration_caption = "Duration (s)";
inline constexpr std::string_view generate_fsk = "Generate WAV file...";
inline constexpr std::string_view no_label_type_mark = "Choose a label type in the table first.";
inline constexpr std::string_view adjustment_mark = "Type a number of millimetres, without group separators.";
inline constexpr std::string_view fsk_ff_id_mark = "Type a whole number from 0 to 65535.";
inline constexpr std::string_view fsk_duration_mark = "Type a number of seconds, at least 1.";
}  // namespace settings_page_texts

// What the settings page asks of its widgets. The label settings grid shows the settings' list
// itself (with the page's column texts) and reports the chosen row to the page.
class app_settings_page_view_interface {
public:
    virtual ~app_settings_page_view_interface() = default;

    virtual std::string box_text(settings_text_box box) const = 0;
    virtual void set_box_text(settings_text_box box, const std::string& text) = 0;
    // The read-only text of the chosen sheet type, "label_type_text_block".
    virtual void set_label_type_text(const std::string& text) = 0;
    virtual void set_mark_visible(settings_error_mark mark, bool visible) = 0;
    virtual void set_test_print_visible(bool visible) = 0;
    // The progress ring "timecode_file_save_progress".
    virtual void set_timecode_progress_active(bool active) = 0;
    // The line "settings_message_text_block" that tells how the last store or save ended, in a
    // colour; an empty text hides it.
    virtual void set_message(const std::string& text, std::uint32_t argb) = 0;
    // The inner navigation view takes room only while it holds a log viewer.
    virtual void set_log_viewers_visible(bool visible) = 0;

    // The inner navigation view "nav_view", which holds the open log viewers.
    virtual navigation_host& nav_view() = 0;
    // Puts the item (with its page) before the one at `index` and returns where it went.
    virtual std::size_t insert_nav_item(std::size_t index, navigation_item item, navigation_page page) = 0;
    virtual void remove_nav_item(std::size_t index) = 0;
};

}  // namespace Skorvan
