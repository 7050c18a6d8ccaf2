// The test cue dialog: what it shows of a unit cue, and the ignore mark and remap it applies
// only when every check has passed.

#include "firing/firing_unit_test_cue_dialog.h"
#include "support/cue_remaps.h"
#include "support/scripted_firing_unit.h"

#include <gtest/gtest.h>

#include <map>

namespace Skorvan {
namespace {

using DataModels::cue_ignore_entry;
using DataModels::cue_remap_entry;
using dialog = firing_unit_test_cue_dialog;

// Stands in for the window by keeping the last value set for each element. Tests play the user by
// writing to texts and checked directly, and the dialog reads those back when it closes. Elements
// that were never set read as empty, unchecked and hidden.
class recording_dialog_view final : public firing_unit_test_cue_dialog_view_interface {
public:
    void set_text(std::string_view element, std::string text) override { texts[std::string(element)] = std::move(text); }
    std::string text(std::string_view element) const override
    {
        const auto found = texts.find(element);
        return found == texts.end() ? "" : found->second;
    }
    void set_checked(std::string_view element, bool value) override { checked[std::string(element)] = value; }
    bool is_checked(std::string_view element) const override
    {
        const auto found = checked.find(element);
        return found != checked.end() && found->second;
    }
    void set_read_only(std::string_view element, bool value) override { read_only[std::string(element)] = value; }
    void set_background(std::string_view element, std::optional<std::uint32_t> argb) override
    {
        // An empty optional is stored like any other value and means that the field has no colour
        // of its own.
        backgrounds[std::string(element)] = argb;
    }
    void set_visible(std::string_view element, bool value) override { visible[std::string(element)] = value; }
    void set_cue_pages(std::vector<test_cue_dialog_cue_page> value) override { pages = std::move(value); }

    bool shown(std::string_view element) const
    {
        const auto found = visible.find(element);
        return found != visible.end() && found->second;
    }

    // The transparent comparison lets the const readers look up a string_view without building a
    // string and without inserting missing elements.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> checked;
    std::map<std::string, bool, std::less<>> read_only;
    std::map<std::string, std::optional<std::uint32_t>, std::less<>> backgrounds;
    std::map<std::string, bool, std::less<>> visible;
    std::vector<test_cue_dialog_cue_page> pages;
};

using testing::make_cue_remap;

// Unit address 5 (shown 6) with unit-only addressing, so its firing address is 5 as well.
struct test_cue_dialog : ::testing::Test {
    // The lists are shared with the dialog's data, so tests see its edits through ignores and
    // remaps. Unit-only addressing has to be on: the unit is created with firing address 40, and
    // the expected texts rely on 5 being used instead.
    test_cue_dialog()
    {
        unit->set_unit_only_addressing(true);
        data->firing_unit_state = unit;
        data->cue_ignore_list = ignores;
        data->cue_remap_list = remaps;
    }

    // The cue counts from 0, while the dialog's texts count from 1. The view is replaced each
    // time, so nothing left from an earlier opening can satisfy a check. Remaps, ignore marks and
    // show cues have to be added before this call if the dialog is to show them.
    void open(std::int32_t cue)
    {
        view = recording_dialog_view();
        current = std::make_unique<dialog>(data, cue, "Cue is good.");
        current->attach_view(&view);
    }

    void add_show_cue(std::uint16_t address, std::int32_t cue, double time, std::uint32_t material_groups = 0)
    {
        // The show is made with the first cue, so a test that adds none runs without a fire file.
        // Its two groups sit on bits 0 and 1 of the mask.
        if (!show) {
            show = std::make_shared<DataModels::fire_file>();
            show->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
            show->material_safety_groups->emplace_back("red", 0);
            show->material_safety_groups->emplace_back("blue", 1);
            data->set_firing_file(show);
        }
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->set_firing_address(address);
        content->set_cue(cue);
        content->cue_time = time;
        content->material_part_number = "P-75";
        content->angle = 90.0;
        content->material_safety_group_assignments = material_groups;
        show->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }

    std::shared_ptr<testing::scripted_firing_unit> unit = std::make_shared<testing::scripted_firing_unit>(5, 40);
    std::shared_ptr<DataModels::firing_unit_test_data> data = std::make_shared<DataModels::firing_unit_test_data>();
    std::shared_ptr<observable_collection<cue_ignore_entry>> ignores = std::make_shared<observable_collection<cue_ignore_entry>>();
    std::shared_ptr<observable_collection<cue_remap_entry>> remaps = std::make_shared<observable_collection<cue_remap_entry>>();
    std::shared_ptr<DataModels::fire_file> show;
    recording_dialog_view view;
    std::unique_ptr<dialog> current;
};

TEST_F(test_cue_dialog, a_cue_without_a_remap_shows_its_own_pair_and_closing_adds_nothing)
{
    open(3);
    EXPECT_EQ(view.texts["unit_address_text_box"], "6");
    EXPECT_EQ(view.texts["firing_address_text_box"], "6");
    EXPECT_EQ(view.texts["cue_text_box"], "4");
    EXPECT_EQ(view.texts["cue_result_description_text_box"], "Cue is good.");
    EXPECT_FALSE(view.shown("original_cue_text_block"));
    EXPECT_FALSE(view.read_only["cue_text_box"]);
    EXPECT_TRUE(view.pages.empty()) << "no show cue scripted here";
    // Closing with the pair untouched passes the checks and must not leave a remap of the cue onto
    // itself.
    EXPECT_TRUE(current->close_button_click());
    EXPECT_TRUE(remaps->empty());
    EXPECT_TRUE(ignores->empty());
}

TEST_F(test_cue_dialog, a_new_target_cue_adds_one_remap_and_reopening_shows_where_it_came_from)
{
    open(3);
    // The highest cue that can be typed, stored as 15.
    view.texts["cue_text_box"] = "16";
    EXPECT_TRUE(current->close_button_click());
    ASSERT_EQ(remaps->size(), 1U);
    EXPECT_TRUE((*remaps)[0]->is_mapped_from(5, 3));
    // The address box was not touched, so the remap keeps firing address 5 and changes the cue
    // alone.
    EXPECT_EQ((*remaps)[0]->mapped_to_firing_address(), 5);
    EXPECT_EQ((*remaps)[0]->mapped_to_cue(), 15);

    open(3);
    EXPECT_EQ(view.texts["cue_text_box"], "16");
    // Just the part of the pair that moved is coloured and given its origin.
    EXPECT_EQ(view.backgrounds["cue_text_box"], std::optional<std::uint32_t>(dialog::remapped_brush));
    EXPECT_TRUE(view.shown("original_cue_text_block"));
    EXPECT_EQ(view.texts["original_cue_text_block"], "Originally 4");
    EXPECT_EQ(view.backgrounds["firing_address_text_box"], std::nullopt) << "the address did not move";
    EXPECT_FALSE(view.shown("original_firing_address_text_block"));
}

TEST_F(test_cue_dialog, a_remap_target_opens_read_only_and_closing_changes_only_the_ignore_mark)
{
    // Here the opened cue is the target, so the boxes keep its own pair and the origin texts name
    // the source, 9 and 1, as 10 and 2.
    remaps->add(make_cue_remap(9, 1, 5, 3));
    open(3);
    EXPECT_TRUE(view.read_only["firing_address_text_box"]);
    EXPECT_TRUE(view.read_only["cue_text_box"]);
    EXPECT_EQ(view.texts["firing_address_text_box"], "6");
    EXPECT_EQ(view.texts["original_firing_address_text_block"], "Mapped from 10");
    EXPECT_EQ(view.texts["original_cue_text_block"], "Mapped from 2");
    view.checked["ignore_cue_checkbox"] = true;
    EXPECT_TRUE(current->close_button_click());
    ASSERT_EQ(ignores->size(), 1U);
    EXPECT_EQ((*ignores)[0]->unit_address, 5);
    EXPECT_EQ((*ignores)[0]->cue, 3);
    // The remap belongs to the other cue and must come through this close unchanged.
    EXPECT_EQ(remaps->size(), 1U);
    EXPECT_TRUE((*remaps)[0]->is_mapped_from(9, 1));
}

// The texts are what a user types, counted from 1. The two flags say which field gets its error
// mark.
struct bad_entry_case {
    const char* name;
    const char* firing_address;
    const char* cue;
    bool address_error;
    bool cue_error;
};

// GoogleTest finds this by its name and the argument type, and then prints the case name where it
// would otherwise dump the raw bytes.
void PrintTo(const bad_entry_case& c, std::ostream* os) { *os << c.name; }

class bad_entries : public test_cue_dialog, public ::testing::WithParamInterface<bad_entry_case> {};

// The ignore box is ticked and a remap exists before the bad entry is typed, so a close that
// applied its changes one by one, or removed the old remap before checking the new one, would be
// caught.
TEST_P(bad_entries, mark_the_field_keep_the_dialog_open_and_change_nothing)
{
    const auto& c = GetParam();
    remaps->add(make_cue_remap(5, 3, 5, 9));  // this cue's remap
    // Typed by a user, its source is address 8, cue 1 and its target is address 9, cue 9. The last
    // two cases enter exactly these pairs.
    remaps->add(make_cue_remap(7, 0, 8, 8));  // another remap
    open(3);
    view.checked["ignore_cue_checkbox"] = true;
    view.texts["firing_address_text_box"] = c.firing_address;
    view.texts["cue_text_box"] = c.cue;
    EXPECT_FALSE(current->close_button_click());
    EXPECT_EQ(view.shown("firing_address_err_image"), c.address_error);
    EXPECT_EQ(view.shown("cue_err_image"), c.cue_error);
    EXPECT_TRUE(ignores->empty()) << "the ignore mark waits for every check";
    ASSERT_EQ(remaps->size(), 2U) << "the cue's own remap is not lost";
    EXPECT_EQ((*remaps)[0]->mapped_to_cue(), 9);
}

// Valid entries are 1 to 16 for a cue and 1 to 256 for a firing address. When each number is valid
// but the pair is already used by another remap, both fields are marked, since neither is wrong by
// itself. The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(test_cue_dialog, bad_entries,
                         ::testing::Values(bad_entry_case{"cue_0", "6", "0", false, true},
                                           bad_entry_case{"cue_17", "6", "17", false, true},
                                           bad_entry_case{"cue_abc", "6", "abc", false, true},
                                           bad_entry_case{"firing_address_257", "257", "4", true, false},
                                           bad_entry_case{"firing_address_0", "0", "4", true, false},
                                           bad_entry_case{"target_of_another_remap", "9", "9", true, true},
                                           bad_entry_case{"source_of_another_remap", "8", "1", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(test_cue_dialog, setting_a_remap_back_to_its_own_pair_removes_it)
{
    remaps->add(make_cue_remap(5, 3, 5, 9));
    open(3);
    // The cue opened is 3, which is typed as 4. With the address still at its own value, the
    // target equals the source, and the remap is dropped instead of being stored as one onto
    // itself.
    view.texts["cue_text_box"] = "4";
    EXPECT_TRUE(current->close_button_click());
    EXPECT_TRUE(remaps->empty());
}

TEST_F(test_cue_dialog, moving_a_remap_replaces_it_and_the_ignore_mark_is_applied_with_it)
{
    remaps->add(make_cue_remap(5, 3, 5, 9));
    ignores->add(std::make_shared<cue_ignore_entry>(5, 3));
    open(3);
    EXPECT_TRUE(view.is_checked("ignore_cue_checkbox"));
    view.checked["ignore_cue_checkbox"] = false;
    view.texts["firing_address_text_box"] = "12";
    view.texts["cue_text_box"] = "2";
    EXPECT_TRUE(current->close_button_click());
    // Still one remap: the old one to cue 9 is gone, and address 12, cue 2 is stored as 11 and 1.
    // A second remap from the same source would leave two targets for one cue.
    ASSERT_EQ(remaps->size(), 1U);
    EXPECT_EQ((*remaps)[0]->mapped_to_firing_address(), 11);
    EXPECT_EQ((*remaps)[0]->mapped_to_cue(), 1);
    EXPECT_TRUE(ignores->empty());
}

TEST_F(test_cue_dialog, a_target_that_carries_show_cues_of_its_own_is_refused)
{
    add_show_cue(5, 3, 10.0);
    // This is the cue typed below as 8. Remapping onto it would keep its own show cue from firing,
    // the case the schedule build reports as target_has_own_cues.
    add_show_cue(5, 7, 12.0);
    open(3);
    view.texts["cue_text_box"] = "8";
    EXPECT_FALSE(current->close_button_click());
    // Address and cue are both valid numbers, so the pair as a whole is marked.
    EXPECT_TRUE(view.shown("firing_address_err_image"));
    EXPECT_TRUE(view.shown("cue_err_image"));
    EXPECT_TRUE(remaps->empty());
}

TEST_F(test_cue_dialog, the_pivot_shows_each_show_cue_scripted_here_with_the_groups_that_exist)
{
    // Bits 0 and 1 are the red and blue groups, while 0x40 is bit 6 and matches no group of this
    // show.
    add_show_cue(5, 3, 10.5, 0x1 | 0x2 | 0x40);
    add_show_cue(5, 3, 20.0);
    // The same cue number on another firing address, which must not get a page.
    add_show_cue(6, 3, 30.0);
    open(3);
    ASSERT_EQ(view.pages.size(), 2U);
    EXPECT_EQ(view.pages[0].header, "10.5");
    EXPECT_EQ(view.pages[0].part_number_text_box, "P-75");
    // Only the last four characters are compared, which hold the angle in degrees. The text before
    // them is left open.
    EXPECT_EQ(view.pages[0].angle_text_box.substr(view.pages[0].angle_text_box.size() - 4), "(90)");
    EXPECT_EQ(view.pages[0].material_safety_groups, (std::vector<std::string>{"red", "blue"})) << "bit 6 has no group";
    // The header is the cue time without trailing zeros, so 20.0 reads as 20.
    EXPECT_EQ(view.pages[1].header, "20");
}

TEST_F(test_cue_dialog, only_the_close_button_applies)
{
    open(3);
    view.checked["ignore_cue_checkbox"] = true;
    // True lets the dialog close, but the ticked ignore box is not applied.
    EXPECT_TRUE(current->button_pressed(logic_dialog_result::primary));
    EXPECT_TRUE(ignores->empty());
    EXPECT_TRUE(current->button_pressed(logic_dialog_result::close));
    EXPECT_EQ(ignores->size(), 1U);
    // Beyond the last cue, 16, so this close fails its checks where the one before it passed.
    view.texts["cue_text_box"] = "99";
    EXPECT_FALSE(current->button_pressed(logic_dialog_result::close)) << "a refused check keeps it open";
}

}  // namespace
}  // namespace Skorvan
