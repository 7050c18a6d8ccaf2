// The Finale 3D CSV options dialog: which entries let the primary button be pressed, and the two
// igniter presets.

#include "materials/finale3dcsv_dialog.h"

#include <gtest/gtest.h>

#include <map>

namespace Skorvan {
namespace {

// Stands in for the dialog's controls: tests fill texts as a user would, and read back what the
// dialog wrote. Changing a text here does not notify the dialog, so a test must call the matching
// changed method itself.
class recording_options_view final : public finale3dcsv_dialog_view_interface {
public:
    std::string text(std::string_view element) const override
    {
        // Looks up without inserting, and an element that was never set reads as empty text. The
        // maps use std::less<> so that a string_view can be the key of a search.
        const auto found = texts.find(element);
        return found == texts.end() ? "" : found->second;
    }
    void set_text(std::string_view element, std::string value) override { texts[std::string(element)] = std::move(value); }
    void set_checked(std::string_view element, bool value) override { checked[std::string(element)] = value; }
    void set_visible(std::string_view element, bool value) override { visible[std::string(element)] = value; }
    void set_primary_button_enabled(bool value) override { primary_enabled = value; }

    // An element whose visibility was never set counts as hidden.
    bool shown(std::string_view element) const
    {
        const auto found = visible.find(element);
        return found != visible.end() && found->second;
    }

    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> checked;
    std::map<std::string, bool, std::less<>> visible;
    bool primary_enabled = false;
};

// One pair of entries and the state expected after loading. The pulse box has its own expected
// text because the dialog may rewrite it: "-1" becomes "0".
struct entry_case {
    const char* name;
    const char* ffid;
    const char* pulse;
    bool primary;
    const char* error_image;  // "" when none shows
    std::uint16_t firing_file_id;
    double firing_pulse;
    const char* pulse_box_after;
};

void PrintTo(const entry_case& c, std::ostream* os) { *os << c.name; }

class entry_table : public ::testing::TestWithParam<entry_case> {};

TEST_P(entry_table, reads_both_boxes)
{
    const auto& c = GetParam();
    finale3dcsv_dialog dialog;
    recording_options_view view;
    view.texts["ffid_text_box"] = c.ffid;
    view.texts["firing_pulse_textbox"] = c.pulse;
    // Attaching the view is what makes the dialog read the boxes, so the texts must be in place
    // before this.
    dialog.attach_view(&view);
    EXPECT_EQ(view.primary_enabled, c.primary);
    EXPECT_EQ(view.shown("ffid_err_image"), std::string(c.error_image) == "ffid_err_image");
    EXPECT_EQ(view.shown("firing_pulse_err_image"), std::string(c.error_image) == "firing_pulse_err_image");
    // A refused ID leaves 0 here, whether it is empty, has letters or exceeds 65535.
    EXPECT_EQ(dialog.firing_file_id, c.firing_file_id);
    // Text that is no number leaves the default 0.05, but a number outside the range is still
    // stored: 65.536 is kept while the button stays disabled. The accepted range is 0.001 to
    // 65.535 s, that is 1 to 65535 ms.
    EXPECT_EQ(dialog.firing_pulse, c.firing_pulse);
    EXPECT_EQ(view.texts["firing_pulse_textbox"], c.pulse_box_after);
}

INSTANTIATE_TEST_SUITE_P(
    finale3dcsv_dialog, entry_table,
    ::testing::Values(entry_case{"valid", "1234", "0.05", true, "", 1234, 0.05, "0.05"},
                      entry_case{"id_65535", "65535", "2", true, "", 65535, 2.0, "2"},
                      entry_case{"id_70000", "70000", "0.05", false, "ffid_err_image", 0, 0.05, "0.05"},
                      entry_case{"id_empty", "", "0.05", false, "ffid_err_image", 0, 0.05, "0.05"},
                      entry_case{"id_letters", "12a", "0.05", false, "ffid_err_image", 0, 0.05, "0.05"},
                      entry_case{"pulse_minus_1_becomes_0_which_fires_nothing", "7", "-1", false, "firing_pulse_err_image", 7,
                                 0.0, "0"},
                      entry_case{"pulse_0", "7", "0", false, "firing_pulse_err_image", 7, 0.0, "0"},
                      entry_case{"pulse_under_a_millisecond", "7", "0.0004", false, "firing_pulse_err_image", 7, 0.0004,
                                 "0.0004"},
                      entry_case{"pulse_of_one_millisecond", "7", "0.001", true, "", 7, 0.001, "0.001"},
                      entry_case{"pulse_of_65535_ms", "7", "65.535", true, "", 7, 65.535, "65.535"},
                      entry_case{"pulse_of_65536_ms", "7", "65.536", false, "firing_pulse_err_image", 7, 65.536, "65.536"},
                      entry_case{"pulse_letters", "7", "abc", false, "firing_pulse_err_image", 7, 0.05, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The link works both ways: a pulse typed in the box selects the matching igniter, and choosing an
// igniter writes its pulse into the box. 2 s belongs to talon and 0.05 s to ematch.
TEST(finale3dcsv_dialog_presets, the_pulse_box_and_the_igniter_buttons_follow_each_other)
{
    finale3dcsv_dialog dialog;
    recording_options_view view;
    view.texts["ffid_text_box"] = "1";
    view.texts["firing_pulse_textbox"] = "2";
    dialog.attach_view(&view);
    EXPECT_TRUE(view.checked["igniter_used_talon_radio_button"]) << "2 s checks talon";
    EXPECT_FALSE(view.checked["igniter_used_ematch_radio_button"]);

    dialog.igniter_used_radio_checked("ematch");
    EXPECT_EQ(view.texts["firing_pulse_textbox"], "0.05");
    EXPECT_EQ(dialog.firing_pulse, 0.05);
    EXPECT_TRUE(view.checked["igniter_used_ematch_radio_button"]);
    EXPECT_FALSE(view.checked["igniter_used_talon_radio_button"]);

    // 0.3 matches neither preset, so both buttons must be cleared, including the one just chosen.
    view.texts["firing_pulse_textbox"] = "0.3";
    dialog.firing_pulse_textbox_changed();
    EXPECT_FALSE(view.checked["igniter_used_ematch_radio_button"]);
    EXPECT_FALSE(view.checked["igniter_used_talon_radio_button"]);
}

TEST(finale3dcsv_dialog_presets, nothing_is_read_before_the_dialog_has_loaded)
{
    // No view is attached, so each handler must return without touching one. The defaults have to
    // survive: choosing talon would otherwise set the pulse to 2.
    finale3dcsv_dialog dialog;
    dialog.firing_pulse_textbox_changed();
    dialog.ffid_text_box_changed();
    dialog.igniter_used_radio_checked("talon");
    EXPECT_EQ(dialog.firing_pulse, 0.05);
    EXPECT_EQ(dialog.firing_file_id, 0);
}

}  // namespace
}  // namespace Skorvan
