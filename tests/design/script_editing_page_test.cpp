// The design area and its list of scripts: which entry shows what, new and opened scripts, their
// entries, retitling and closing.
#include "design/script_editing_page.h"

#include "model/script_utils.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::script_page_bench;

TEST(script_editing_page_test, the_first_showing_shows_the_scripts_and_later_ones_pass_on)
{
    script_page_bench bench;
    EXPECT_EQ(bench.menu.texts(),
              (std::vector<std::string>{"Scripts", "Materials", "Material Safety Groups", "Position Safety Group Defaults"}));
    bench.area.becomes_inactive();
    EXPECT_TRUE(bench.journal.empty()) << "nothing is shown before the first showing";
    // The first activation picks the scripts page by itself. No header is set for it, unlike for
    // the other entries.
    bench.area.becomes_active();
    EXPECT_EQ(bench.menu.host().shown_page(), &bench.area.sp());
    EXPECT_EQ(bench.menu.header, std::nullopt);
    bench.choose("nav_view_item_material_safety_groups");
    bench.area.becomes_inactive();
    // The second activation goes to the page shown last and does not return to the scripts, hence
    // the second active entry for the material groups.
    bench.area.becomes_active();
    EXPECT_THAT(bench.journal, ElementsAre("material_groups.active", "material_groups.inactive", "material_groups.active"));
    EXPECT_EQ(bench.area.get_display_name(), "");
    EXPECT_EQ(bench.area.sp().get_display_name(), "Scripts");
}

// Each entry chosen, from the materials page: what is shown and under which header.
TEST(script_editing_page_test, each_entry_shows_its_page_under_its_header)
{
    struct row {
        std::string_view field;
        std::string_view shown;  // the journal name, or "scripts"
        std::optional<std::string> header;
    };
    const std::vector<row> table{
        {"nav_view_item_position_safety_groups", "position_groups", "Position Safety Group Defaults"},
        {"nav_view_item_material_safety_groups", "material_groups", "Material Safety Groups"},
        {"nav_view_item_materials", "materials", "Manage Materials"},
        {"nav_view_item_scripts", "scripts", std::nullopt},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(std::string(r.field));
        script_page_bench bench;
        bench.area.becomes_active();
        // Another page has to be showing first, so that choosing the entry is a real change. The
        // materials row starts from the position groups for that reason; the others start from the
        // materials.
        bench.choose(r.field == "nav_view_item_materials" ? "nav_view_item_position_safety_groups" : "nav_view_item_materials");
        // Drops what the way to the starting page has written, so that the counts below cover a
        // single change.
        bench.journal.clear();
        bench.choose(r.field);
        EXPECT_EQ(bench.menu.header, r.header);
        ui_interface* shown = bench.menu.host().shown_page();
        if (r.shown == "scripts") {
            EXPECT_EQ(shown, &bench.area.sp());
            // One entry only: the page being left is told, and the scripts page does not write to
            // the journal.
            ASSERT_EQ(bench.journal.size(), 1U);
        } else {
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->get_display_name(), r.shown);
            // Two entries in a fixed order: the old page becomes inactive before the new one
            // becomes active.
            ASSERT_EQ(bench.journal.size(), 2U);
            EXPECT_EQ(bench.journal[1], std::string(r.shown) + ".active");
        }
        EXPECT_THAT(bench.journal[0], ::testing::EndsWith(".inactive"));
    }
}

TEST(script_editing_page_test, an_entry_of_unknown_text_and_field_keeps_the_page_shown_and_tells_it_again)
{
    script_page_bench bench;
    bench.area.becomes_active();
    bench.choose("nav_view_item_materials");
    // Neither the field name nor the text belongs to a known page, so the area finds nothing to
    // switch to when this entry is selected.
    const std::size_t odd = bench.menu.add_item(navigation_item{"nav_view_item_odd", "Odd", "", 0, "Odd"}, nullptr);
    bench.journal.clear();
    bench.menu.select_item(odd);
    EXPECT_EQ(bench.menu.header, "Manage Materials");
    // The selection still runs the usual leaving and entering, with the same page on both sides.
    EXPECT_THAT(bench.journal, ElementsAre("materials.inactive", "materials.active"));
}

TEST(script_editing_page_test, open_while_the_materials_show_first_leaves_them_then_asks_for_a_file)
{
    script_page_bench bench;
    bench.area.becomes_active();
    bench.choose("nav_view_item_materials");
    bench.journal.clear();
    // The call stops at the picker, which has no answer yet. What is checked before answer_open is
    // therefore the state while the user is choosing a file.
    auto opening = bench.area.open_script_pressed();
    EXPECT_THAT(bench.journal, ElementsAre("materials.inactive"));
    EXPECT_EQ(bench.menu.host().shown_page(), &bench.area.sp());
    ASSERT_EQ(bench.pickers.open_requests().size(), 1U);
    EXPECT_EQ(bench.pickers.open_requests()[0].file_type_filter, (std::vector<std::string>{".sks"}));
    EXPECT_EQ(bench.pickers.open_requests()[0].start_location, picker_start_location::documents_library);
    // An empty answer stands for a cancelled picker. The rest of the operation is then run from
    // the UI queue, so the queue has to be emptied before ready is checked.
    bench.pickers.answer_open(std::nullopt);
    bench.ui.run_until_idle();
    EXPECT_TRUE(opening.ready());
    EXPECT_TRUE(bench.scripts_menu.host().items().empty()) << "a cancelled picker changes nothing";
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST(script_editing_page_test, a_new_script_gets_a_selected_new_script_entry_and_is_shown_active)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    EXPECT_EQ(bench.scripts_menu.texts(), (std::vector<std::string>{"New script"}));
    EXPECT_EQ(bench.scripts_menu.selected, 0U);
    EXPECT_EQ(bench.scripts_menu.host().items()[0].icon_glyph, U'\uF584');
    EXPECT_EQ(bench.shown_script(), &page);
    EXPECT_EQ(bench.scripts_menu.header, std::nullopt);
    EXPECT_NE(page.print_help(), nullptr) << "shown, the page prints";
    // Counts writes to the title box: the view has no text recorded for it, which is different
    // from an empty text having been set.
    EXPECT_EQ(bench.view(0).texts.count("script_title_text_block"), 0U) << "its title box starts empty";

    // A second one hides the first.
    script_page& second = bench.new_script();
    EXPECT_EQ(bench.shown_script(), &second);
    EXPECT_EQ(bench.scripts_menu.texts(), (std::vector<std::string>{"New script", "New script"}));
}

TEST(script_editing_page_test, of_two_scripts_with_one_title_a_retitle_renames_only_its_own_entry)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& first = bench.new_script();
    script_page& second = bench.new_script();
    first.script_title_text_block_changed("Harbour");
    second.script_title_text_block_changed("Harbour");
    // Both entries read Harbour at this point. Looking the entry up by its text would find the
    // first one and rename the wrong script.
    second.script_title_text_block_changed("Harbour finale");
    EXPECT_EQ(bench.scripts_menu.texts(), (std::vector<std::string>{"Harbour", "Harbour finale"}));
    EXPECT_EQ(first.get_display_name(), "Harbour");
    // Choosing an entry goes by item, whatever its text.
    first.script_title_text_block_changed("Harbour finale");
    bench.scripts_menu.select_item(0);
    EXPECT_EQ(bench.shown_script(), &first);
}

TEST(script_editing_page_test, closing_an_unchanged_script_removes_its_entry_empties_the_content_and_destroys_it)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    auto closing = page.close_script_pressed();
    // Without changes there is no question to wait for, so the operation is complete as soon as
    // the call returns.
    EXPECT_TRUE(closing.ready());
    EXPECT_TRUE(bench.dialogs.shown().empty());
    EXPECT_TRUE(bench.scripts_menu.host().items().empty());
    EXPECT_EQ(bench.shown_script(), nullptr);
    EXPECT_EQ(bench.scripts_menu.header, std::nullopt);
    // Here destroyed is a state that the page reports. Reading it through the reference relies on
    // the object itself outliving the close.
    EXPECT_TRUE(page.destroyed());
}

TEST(script_editing_page_test, closing_a_changed_script_asks_and_only_abandoning_closes_it)
{
    // Covers both ways of not agreeing: dismissing the dialog and the secondary result. Only
    // primary may close the script.
    const std::vector<std::optional<content_dialog_result>> keeping{content_dialog_result::none,
                                                                    content_dialog_result::secondary};
    for (const auto& answer : keeping) {
        script_page_bench bench;
        bench.area.becomes_active();
        script_page& page = bench.new_script();
        // An edit to a header field is enough to mark the script as changed, and this makes the
        // close ask first.
        page.script_header_edited("client_text_block");
        auto closing = page.close_script_pressed();
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        const auto& asked = bench.dialogs.shown()[0];
        EXPECT_EQ(asked.title, "Changes made");
        EXPECT_EQ(asked.content, "Abandon changes and close script?");
        EXPECT_EQ(asked.primary_button_text, "Abandon changes and close");
        EXPECT_EQ(asked.close_button_text, "Cancel close");
        bench.dialogs.answer_open(*answer);
        EXPECT_TRUE(closing.ready());
        EXPECT_FALSE(page.destroyed());
        // The mark has to survive a refused close, otherwise the next attempt would close the
        // script without asking.
        EXPECT_TRUE(page.changes_made());
        EXPECT_EQ(bench.scripts_menu.host().items().size(), 1U);
    }
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    page.script_header_edited("client_text_block");
    // The answer is laid down before the close is requested, so the dialog does not stay open and
    // the result can be checked directly after the call.
    bench.dialogs.script(content_dialog_result::primary);
    page.close_script_pressed();
    EXPECT_TRUE(page.destroyed());
    EXPECT_TRUE(bench.scripts_menu.host().items().empty());
}

TEST(script_editing_page_test, a_page_closed_while_not_shown_is_destroyed_too)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& hidden = bench.new_script();
    // Showing the second script hides the first, which stays in the list with its entry.
    script_page& shown = bench.new_script();
    // Calls the list's handler directly, so no dialog comes in between and a page that is not on
    // show can be closed.
    bench.area.sp().script_event_close(hidden);
    EXPECT_TRUE(hidden.destroyed());
    EXPECT_EQ(bench.shown_script(), &shown) << "the shown page stays";
    EXPECT_EQ(bench.scripts_menu.texts().size(), 1U);
    // A page the list no longer holds is not closed twice.
    bench.area.sp().script_event_close(hidden);
    // The second call for the same page must not take out another entry: one removal in total, and
    // the script that is shown keeps its own.
    EXPECT_EQ(bench.scripts_menu.removals, 1);
}

// Adds real files to the bench. The folder is declared before the bench, so it is destroyed after
// it and the files outlast the pages that were opened from them.
class script_open_test : public ::testing::Test {
protected:
    std::filesystem::path write_script(const std::string& name, const std::string& title)
    {
        DataModels::script content;
        content.title = title;
        const auto path = folder.path() / name;
        // EXPECT is used because the ASSERT macros cannot be used in a function that returns a
        // value. A result of 0 means that the script was saved.
        EXPECT_EQ(DataModels::script_utils::save_script(content, path), 0);
        return path;
    }

    // Open, pick `path`, read in the background, continue on the UI thread.
    void open(const std::filesystem::path& path)
    {
        // The picker's answer has to be in place before the button is pressed. The background
        // queue must then run before the UI queue, because the continuation that makes the page is
        // posted only once the file has been read.
        bench.pickers.script_open(path);
        bench.area.open_script_pressed();
        bench.background.run_all();
        bench.ui.run_until_idle();
    }

    testing::temporary_folder folder;
    script_page_bench bench;
};

TEST_F(script_open_test, junk_bytes_give_the_load_error_and_no_entry)
{
    const auto junk = folder.path() / "junk.sks";
    // The stream is a temporary that closes at the end of this statement, so all the bytes are on
    // disk before the file is opened.
    std::ofstream(junk, std::ios::binary) << "\x01\x02 not a script \xFF";
    bench.area.becomes_active();
    open(junk);
    ASSERT_EQ(bench.dialogs.shown().size(), 1U);
    EXPECT_EQ(bench.dialogs.shown()[0].title, "File load error.");
    EXPECT_EQ(bench.dialogs.shown()[0].content, "File could not be opened");
    EXPECT_EQ(bench.dialogs.shown()[0].close_button_text, "Dismiss");
    bench.dialogs.answer_open(content_dialog_result::none);
    EXPECT_TRUE(bench.scripts_menu.host().items().empty());
    // The content is checked before a page is made, so a failed load leaves no page behind and not
    // merely no entry.
    EXPECT_TRUE(bench.factory.pages.empty());
}

TEST_F(script_open_test, one_file_opened_twice_gives_two_pages_with_an_entry_each)
{
    const auto path = write_script("show.sks", "Harbour");
    bench.area.becomes_active();
    open(path);
    // The path is not compared with the scripts already open: the second opening makes its own
    // page and entry, and shows that page.
    open(path);
    ASSERT_EQ(bench.factory.pages.size(), 2U);
    EXPECT_NE(&bench.page(0), &bench.page(1));
    EXPECT_TRUE(bench.factory.pages[0].file.has_value());
    EXPECT_EQ(bench.scripts_menu.host().items().size(), 2U);
    EXPECT_EQ(bench.shown_script(), &bench.page(1));
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

}  // namespace
}  // namespace Skorvan
