// The design area's widgets offscreen: its navigation over the scripts, the materials page and the
// two safety-group pages, the safety-group page's own widgets with their real logic, and a script
// page made, retitled and closed through its header.
#include "design/qt/script_editing_page_view.h"

#include "design/qt/script_page_view.h"
#include "materials/qt/materials_page_view.h"
#include "materials/qt/safety_group_page_view.h"
#include "materials_qt/materials_view_fixture.h"
#include "model/application_settings.h"
#include "model/atomic_file.h"
#include "platform/qt/navigation_view.h"
#include "platform_qt/widget_input.h"
#include "support/manual_executor.h"
#include "support/scripted_print_manager.h"
#include "support/scripted_random_source.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

// Clicks, types and selects in the real widgets of the design area, with dialogs, printing, time
// and random numbers supplied by test doubles, then checks both what the widgets show and what the
// models hold. The fixture builds and shows one area, and each test activates it, directly or
// through group_page, before relying on a page. Pages are then found through the two nested
// navigations, the outer one for the area's four items and the inner one for the open scripts. A
// dialog is answered either by an answer queued before the click or by answering the one already
// open.
class script_editing_page_view_test : public testing::materials_view_fixture {
protected:
    // The area is made in the body, not in an initialiser, because the members it is handed are
    // declared below and are constructed only by the time the body runs.
    script_editing_page_view_test()
    {
        area = new script_editing_page_view(
            dbg_log, material_groups, position_groups, database, app_settings, clipboard, services(),
            script_page_services{page_services{ui, dialogs, pickers, logic_dialogs, &printing}, monotonic, background,
                                 random, nullptr, nullptr, nullptr, nullptr, {}});
        show(area);
    }

    // Asks the outer stack afresh on every call, so a reference kept from an earlier call still
    // means the earlier page after the selection moves.
    QWidget* shown_page() const { return area->navigation().content_area()->currentWidget(); }
    QWidget* shown_script() const { return area->scripts_navigation().content_area()->currentWidget(); }

    // Shows the safety-group page of navigation item `item`.
    QWidget& group_page(int item)
    {
        // Activation goes first because the first showing lands on the scripts page; the selection
        // after it then moves to the wanted item, so group_page(2) ends on the material safety
        // groups.
        area->contract().becomes_active();
        area->navigation().select_item(static_cast<std::size_t>(item));
        return *shown_page();
    }

    // Selects through the selection model instead of a mouse click, so the tile need not be
    // scrolled into sight. ClearAndSelect drops the previous pick and leaves one tile selected.
    void pick_tile(QWidget& page, int row)
    {
        auto& tiles = control<QListView>(page, "safety_group_grid_view");
        tiles.selectionModel()->select(tiles.model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    // Holds one entry per open script, which lets the tests read its count as the number of open
    // scripts.
    QListWidget& script_entries() const { return *area->scripts_navigation().item_list(); }

    testing::manual_monotonic_time_source monotonic;
    testing::manual_executor background;
    testing::scripted_random_source random;
    testing::scripted_print_manager printing;
    DataModels::application_settings app_settings;
    clipboard_list clipboard;
    script_editing_page_view* area = nullptr;
};

TEST_F(script_editing_page_view_test, the_first_showing_shows_the_scripts_with_new_and_open)
{
    // The entries are there before the area is activated. Their order matters beyond this test,
    // since the others select by index: 1 for the materials, 2 and 3 for the safety-group pages.
    QListWidget& items = *area->navigation().item_list();
    ASSERT_EQ(items.count(), 4);
    EXPECT_EQ(items.item(0)->text(), QStringLiteral("Scripts"));
    EXPECT_EQ(items.item(1)->text(), QStringLiteral("Materials"));
    EXPECT_EQ(items.item(2)->text(), QStringLiteral("Material Safety Groups"));
    EXPECT_EQ(items.item(3)->text(), QStringLiteral("Position Safety Group Defaults"));

    area->contract().becomes_active();
    EXPECT_EQ(shown_page()->objectName(), QStringLiteral("scripts_page"));
    // isVisible is true only if every ancestor is shown too, so the two button checks below also
    // rely on the constructor having shown the area.
    EXPECT_FALSE(area->navigation().header_label()->isVisible());
    EXPECT_TRUE(control<QPushButton>(*area, "new_script").isVisible());
    EXPECT_TRUE(control<QPushButton>(*area, "open_script").isVisible());
}

TEST_F(script_editing_page_view_test, new_a_typed_title_and_close_make_retitle_and_remove_a_script)
{
    area->contract().becomes_active();
    control<QPushButton>(*area, "new_script").click();
    ASSERT_EQ(script_entries().count(), 1);
    EXPECT_EQ(script_entries().item(0)->text(), QStringLiteral("New script"));
    // The assertion after the cast stops the test before a null page is used. The pointer is good
    // until the second close below removes the script.
    auto* page = dynamic_cast<script_page_view*>(shown_script());
    ASSERT_NE(page, nullptr);
    auto& pivot = control<QTabWidget>(*page, "script_pivot");
    ASSERT_GE(pivot.count(), 2);
    EXPECT_EQ(pivot.tabText(0), QStringLiteral("Design"));
    EXPECT_EQ(pivot.tabText(1), QStringLiteral("Site plan"));

    auto& title = control<QLineEdit>(*page, "script_title_text_block");
    EXPECT_TRUE(title.text().isEmpty());
    testing::type_text(title, QStringLiteral("Harbour"));
    EXPECT_EQ(script_entries().item(0)->text(), QStringLiteral("Harbour"));
    // A slash makes the title invalid: the mark appears, and the list keeps the last accepted
    // title, "Harbour", and does not follow the box.
    testing::type_text(title, QStringLiteral("/"));
    EXPECT_TRUE(control<QLabel>(*page, "script_title_err_image").isVisible());
    EXPECT_EQ(script_entries().item(0)->text(), QStringLiteral("Harbour"));

    // Typing made changes: closing asks, and "Cancel close" keeps the script.
    control<QPushButton>(*page, "close_script").click();
    // The dialog is still open here, so the script must survive until it is answered; the answer
    // "none" then leaves it in the list.
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "Changes made");
    dialogs.answer_open(content_dialog_result::none);
    EXPECT_EQ(script_entries().count(), 1);
    // This time the answer is queued before the click, so the close runs through to the removal
    // without a separate answering step.
    dialogs.script(content_dialog_result::primary);
    control<QPushButton>(*page, "close_script").click();
    EXPECT_EQ(script_entries().count(), 0);
    // Widget 0 of the inner stack is the blank page that stands there when no script is open.
    EXPECT_EQ(shown_script(), area->scripts_navigation().content_area()->widget(0)) << "the content is empty";
}

// The page writes its own boxes (pulse, firing-file id) as it is made; only what the user does to
// the header is a change that closing asks about.
TEST_F(script_editing_page_view_test, each_header_edit_by_the_user_makes_closing_ask_and_the_pages_own_writes_do_not)
{
    area->contract().becomes_active();
    auto& make_new = control<QPushButton>(*area, "new_script");
    make_new.click();
    // The control case: without it, a page that counted its own start-up writes as changes would
    // still pass every row of the table below.
    control<QPushButton>(*shown_script(), "close_script").click();
    EXPECT_TRUE(dialogs.shown().empty()) << "an untouched page closes without asking";
    EXPECT_EQ(script_entries().count(), 0);

    struct row {
        const char* control;
        std::function<void(QWidget&)> edit;
    };
    const auto type = [](QWidget& box) { testing::type_text(box, QStringLiteral("x")); };
    const auto step_up = [](QWidget& picker) { testing::press_key(picker, Qt::Key_Up); };
    const std::vector<row> table{
        {"script_title_text_block", type},
        {"client_text_block", type},
        {"location_text_block", type},
        {"show_date_picker", step_up},
        {"show_time_picker", step_up},
        {"adaptive_firing_checkbox", [](QWidget& box) { testing::left_click(box); }},
    };
    // Each row edits a new page, so a change left by one control cannot make the next row pass.
    for (const auto& r : table) {
        SCOPED_TRACE(r.control);
        make_new.click();
        QWidget& page = *shown_script();
        r.edit(control<QWidget>(page, r.control));
        // The record of dialogs grows over the whole test, so each row compares with the count
        // just before its own close: 0 to 1 for the first row, 5 to 6 for the sixth.
        const std::size_t asked = dialogs.shown().size();
        control<QPushButton>(page, "close_script").click();
        ASSERT_EQ(dialogs.shown().size(), asked + 1);
        EXPECT_EQ(dialogs.shown().back().title, "Changes made");
        // The primary answer lets the close finish, which empties the list for the next row; the
        // page reference is not used after this.
        dialogs.answer_open(content_dialog_result::primary);
        EXPECT_EQ(script_entries().count(), 0);
    }
}

TEST_F(script_editing_page_view_test, leaving_the_area_passes_on_to_the_page_it_shows)
{
    area->contract().becomes_active();
    area->navigation().select_item(1);
    EXPECT_EQ(shown_page(), &area->materials());
    EXPECT_EQ(area->navigation().header_label()->text(), QStringLiteral("Manage Materials"));
    // The flag stays set to the end of the test, so whether a reminder appears depends only on
    // which page is being left.
    database.save_needed = true;
    area->contract().becomes_inactive();
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].content, "You have changes to the Database, be sure to save it.");

    // Changing the item leaves the materials page a second time, which adds the second reminder.
    // The later deactivation adds none, although the flag is still set, because a safety-group
    // page is now the one shown.
    area->navigation().select_item(2);
    EXPECT_EQ(dialogs.shown().size(), 2U) << "leaving the materials page reminds too";
    area->contract().becomes_inactive();
    EXPECT_EQ(dialogs.shown().size(), 2U) << "the safety-group page reminds of nothing";
}

TEST_F(script_editing_page_view_test, picking_a_tile_and_saving_a_name_renames_the_group_and_its_tile)
{
    QWidget& page = group_page(2);
    EXPECT_EQ(page.objectName(), QStringLiteral("material_safety_groups"));
    auto& tiles = control<QListView>(page, "safety_group_grid_view");
    ASSERT_EQ(tiles.model()->rowCount(), 32);

    // Row and group number are the same, so picking row 5 must load number 5 and the name of
    // material_groups[5].
    pick_tile(page, 5);
    EXPECT_EQ(control<QLineEdit>(page, "safety_group_number_text_block").text(), QStringLiteral("5"));
    auto& name = control<QLineEdit>(page, "group_name_text_block");
    EXPECT_EQ(name.text().toStdString(), material_groups[5]->get_group_name());

    // Selecting the old name first makes the typed text replace it; otherwise the new letters
    // would be added to it.
    name.selectAll();
    testing::type_text(name, QStringLiteral("Front row"));
    control<QPushButton>(page, "save_safety_group").click();
    EXPECT_EQ(material_groups[5]->get_group_name(), "Front row");
    // Only the end of the tile's text is compared, because the name is not the first thing in it.
    EXPECT_TRUE(tiles.model()->index(5, 0).data().toString().endsWith(QStringLiteral("Front row")));
}

TEST_F(script_editing_page_view_test, a_number_out_of_range_shows_its_mark_on_the_position_page)
{
    QWidget& page = group_page(3);
    EXPECT_EQ(page.objectName(), QStringLiteral("position_safety_group_defaults"));
    auto& number = control<QLineEdit>(page, "safety_group_number_text_block");
    auto& mark = control<QLabel>(page, "safety_group_number_err_image");
    EXPECT_FALSE(mark.isVisible());
    // The 32 groups are numbered 0 to 31, so 32 is the smallest number that is too high.
    testing::type_text(number, QStringLiteral("32"));
    control<QPushButton>(page, "save_safety_group").click();
    EXPECT_TRUE(mark.isVisible());

    // Tile 0 puts a valid number back in the box, and the mark must go without another save.
    pick_tile(page, 0);
    EXPECT_FALSE(mark.isVisible()) << "picking a tile clears the marks";
}

TEST_F(script_editing_page_view_test, a_failed_save_of_every_group_says_so)
{
    QWidget& page = group_page(2);
    // Makes the write step of file saving fail for as long as this object lives, so it has to be
    // in place before the click and stay until the queued work has run.
    scoped_file_write_fault disk_full([](file_write_step step) { return step == file_write_step::write; });
    // This answer is meant for the error dialog itself: it is the only dialog shown, as the count
    // below confirms.
    dialogs.script(content_dialog_result::primary);
    control<QPushButton>(page, "save_safety_groups").click();
    ui.run_until_idle();
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "Save error");
}

}  // namespace
}  // namespace Skorvan
