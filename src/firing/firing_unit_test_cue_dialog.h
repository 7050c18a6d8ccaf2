#pragma once

// The dialog of one unit cue, opened from a test tile: its verdict, the show cues scripted on it,
// and the two adjustments the operator can make on site: ignore the cue's test problems, or remap
// the show cue scripted here to another firing address and cue. The changes go straight into the
// page's adjustments lists, which every tile follows.
//
// Only the close button applies, and only once every check has passed: then the ignore mark, the
// removal of this cue's old remap and its new remap are made together, so a refused entry changes
// nothing. The primary button, Escape and the window's close box leave without changes.
//
//     firing_unit_test_cue_dialog dialog(test_data, 3, verdict_text);
//     dialog.attach_view(&widgets);            // shows the cue
//     if (dialog.close_button_click()) { /* closes; the tile refreshes */ }

#include "devices/firing_unit_test_data.h"
#include "firing/test_cue_dialog_cue_page.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// Elements: `ignore_cue_checkbox`, `cue_result_description_text_box`, `unit_address_text_box`,
// `firing_address_text_box`, `cue_text_box` with `firing_address_err_image`, `cue_err_image`,
// `original_firing_address_text_block`, `original_cue_text_block`; and the pivot `cue_pivot`.
class firing_unit_test_cue_dialog_view_interface {
public:
    virtual ~firing_unit_test_cue_dialog_view_interface() = default;

    virtual void set_text(std::string_view element, std::string text) = 0;
    virtual std::string text(std::string_view element) const = 0;
    virtual void set_checked(std::string_view element, bool checked) = 0;
    virtual bool is_checked(std::string_view element) const = 0;
    virtual void set_read_only(std::string_view element, bool read_only) = 0;
    // None clears the background.
    virtual void set_background(std::string_view element, std::optional<std::uint32_t> argb) = 0;
    virtual void set_visible(std::string_view element, bool visible) = 0;
    // The pivot's items, the first selected; empty for none.
    virtual void set_cue_pages(std::vector<test_cue_dialog_cue_page> pages) = 0;
};

class firing_unit_test_cue_dialog {
public:
    static constexpr std::uint32_t remapped_brush = 0xFFC8A2C8;
    static constexpr std::int32_t unit_addresses_supported = 256;

    firing_unit_test_cue_dialog(std::shared_ptr<DataModels::firing_unit_test_data> test_data, std::int32_t cue_number,
                                std::string cue_result_description);

    void attach_view(firing_unit_test_cue_dialog_view_interface* view);
    void update_content();
    void clear_errors();
    // Applies the changes: true when the dialog closes, false when an error image shows and it
    // stays open with nothing changed.
    bool close_button_click();
    // Closes with the primary result; nothing changes.
    void primary_button_click() {}

private:
    std::optional<std::int32_t> whole_number(std::string_view element, std::int32_t highest) const;
    void show_remap_field(std::string_view box, std::string_view note, std::int64_t shown, std::int64_t other,
                          std::string_view note_prefix);
    void apply_ignore();

    std::shared_ptr<DataModels::firing_unit_test_data> test_data_;
    std::int32_t cue_number_;
    std::string cue_result_description_;
    firing_unit_test_cue_dialog_view_interface* view_ = nullptr;
};

}  // namespace Skorvan
