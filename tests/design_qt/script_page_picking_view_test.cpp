// The sequence editor's suggestion boxes and part-number flyout offscreen, with the real page
// behind them: what the user types fills a box's drop-down and what the program writes does not;
// a part number three materials share opens the flyout over them, and choosing one closes it.
#include "design/qt/script_editing_page_view.h"

#include "design/qt/script_page_view.h"
#include "materials_qt/materials_view_fixture.h"
#include "model/application_settings.h"
#include "model/material_item.h"
#include "platform/qt/navigation_view.h"
#include "platform_qt/widget_input.h"
#include "support/manual_executor.h"
#include "support/scripted_print_manager.h"
#include "support/scripted_random_source.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>

#include <memory>
#include <string>

namespace Skorvan {
namespace {

// Drives a real sequence page through its widgets and reads the results back from those widgets
// and their models. Each test gets a fresh fixture, fills the database or the page's own form, and
// opens a page through new_page. It then finds controls by object name and sends them keys, clicks
// or programmatic texts. Typed input and setText are kept apart on purpose, because the page
// reacts differently to the two.
class script_page_picking_view_test : public testing::materials_view_fixture {
protected:
    script_page_picking_view_test()
    {
        // Built in the constructor body, when the time source, executor, settings and clipboard
        // declared below already exist, since the view is handed them here.
        area = new script_editing_page_view(
            dbg_log, material_groups, position_groups, database, app_settings, clipboard, services(),
            script_page_services{page_services{ui, dialogs, pickers, logic_dialogs, &printing}, monotonic, background,
                                 random, nullptr, nullptr, nullptr, nullptr, {}});
        show(area);
    }

    QWidget& new_page()
    {
        // The view is activated before the button is pressed, and the page is read only after the
        // press. An empty stack's currentWidget() is null, so the dereference relies on the click
        // having put a page there.
        area->contract().becomes_active();
        control<QPushButton>(*area, "new_script").click();
        return *area->scripts_navigation().content_area()->currentWidget();
    }

    void add_material(const std::string& guid, const std::string& part_number, const std::string& classification)
    {
        auto made = std::make_shared<DataModels::material_item>();
        made->set_guid(guid);
        made->set_part_number(part_number);
        made->set_classification(classification);
        database.material_items.add(made);
    }

    static QStringList suggestions(const QLineEdit& box)
    {
        // A missing completer, or one over another kind of model, gives a one-entry marker list.
        // An isEmpty() check therefore cannot pass merely because the box has no drop-down.
        auto* model = box.completer() ? qobject_cast<QStringListModel*>(box.completer()->model()) : nullptr;
        return model ? model->stringList() : QStringList{QStringLiteral("(no completer)")};
    }

    testing::manual_monotonic_time_source monotonic;
    testing::manual_executor background;
    testing::scripted_random_source random;
    testing::scripted_print_manager printing;
    DataModels::application_settings app_settings;
    clipboard_list clipboard;
    script_editing_page_view* area = nullptr;
};

TEST_F(script_page_picking_view_test, typing_fills_a_boxs_drop_down_and_the_programs_writes_do_not)
{
    add_material("guid-1", "SH-12", "Crackle 1");
    add_material("guid-2", "SH-120", "crackle 2");
    QWidget& page = new_page();

    auto& classification = control<QLineEdit>(page, "sequence_positions_cue_classification_suggest_box");
    classification.setFocus();
    // The lower-case text has to find both spellings, "Crackle 1" and "crackle 2", so this also
    // covers matching without regard to case.
    testing::type_text(classification, QStringLiteral("crackle"));
    EXPECT_EQ(suggestions(classification), (QStringList{QStringLiteral("Crackle 1"), QStringLiteral("crackle 2")}));
    // setText emits textChanged but not textEdited. A new query for "Crackle 1" would leave one
    // entry, so the two still listed show that none ran.
    classification.setText(QStringLiteral("Crackle 1"));
    EXPECT_EQ(suggestions(classification).size(), 2) << "the page was not asked again";

    auto& part_number = control<QLineEdit>(page, "sequence_positions_cue_part_number_suggest_box");
    part_number.setText(QStringLiteral("SH"));
    EXPECT_TRUE(suggestions(part_number).isEmpty()) << "a text the program set suggests nothing";
    part_number.setFocus();
    // The cursor stands at the end after setText, so the typed keys complete "SH" to "SH-120".
    // That leaves out SH-12, which the shorter text would also have matched.
    testing::type_text(part_number, QStringLiteral("-120"));
    EXPECT_EQ(suggestions(part_number), QStringList{QStringLiteral("SH-120")});
}

TEST_F(script_page_picking_view_test, a_part_number_three_materials_share_opens_the_flyout_and_choosing_closes_it)
{
    // The guids differ while the part number is the same, so the guid box later tells which of the
    // three was chosen.
    for (const char* guid : {"guid-a", "guid-b", "guid-c"}) {
        add_material(guid, "TRIPLE", "");
    }
    add_material("guid-one", "ONE", "");
    QWidget& page = new_page();
    auto& part_number = control<QLineEdit>(page, "sequence_positions_cue_part_number_suggest_box");
    auto& flyout = control<QFrame>(page, "sequence_positions_cue_part_number_flyout");
    auto& materials = control<QAbstractItemView>(page, "sequence_positions_cue_materials_data_grid");
    auto& guid = control<QLineEdit>(page, "sequence_positions_cue_guid_text_block");
    EXPECT_FALSE(flyout.isVisible());

    part_number.setFocus();
    testing::type_text(part_number, QStringLiteral("TRIPLE"));
    // Typing alone only suggests; Return commits the part number and starts the lookup that opens
    // the flyout.
    testing::press_key(part_number, Qt::Key_Return);
    ASSERT_TRUE(flyout.isVisible());
    ASSERT_EQ(materials.model()->rowCount(), 3) << "the flyout shows the three";
    EXPECT_EQ(control<QLineEdit>(page, "material_filter_text_block").text(), QStringLiteral("TRIPLE"));

    // The middle row is taken, so a choice that fell back to the first or last material would give
    // the wrong guid.
    materials.selectionModel()->select(materials.model()->index(1, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    control<QPushButton>(flyout, "sequence_positions_cue_part_number_material_select_button").click();
    EXPECT_FALSE(flyout.isVisible());
    EXPECT_EQ(guid.text(), QStringLiteral("guid-b"));
    EXPECT_EQ(part_number.text(), QStringLiteral("TRIPLE"));

    part_number.setFocus();
    // Without selecting the old text first, the typed keys would be added to it and the box would
    // hold "TRIPLEONE".
    part_number.selectAll();
    testing::type_text(part_number, QStringLiteral("ONE"));
    testing::press_key(part_number, Qt::Key_Return);
    EXPECT_FALSE(flyout.isVisible()) << "one material needs no choice";
    // The guid changes from guid-b to guid-one, which shows that the single match was taken over
    // and not just that the flyout stayed shut.
    EXPECT_EQ(guid.text(), QStringLiteral("guid-one"));
}

// The tile view selects on the press and tells of the click on the release: the click that
// selects a position keeps it selected, the next click on it deselects it.
TEST_F(script_page_picking_view_test, a_second_click_on_a_position_tile_deselects_it)
{
    QWidget& page = new_page();
    for (const char* name : {"Bay 1", "Bay 2"}) {
        control<QLineEdit>(page, "script_position_name_text_block").setText(QString::fromUtf8(name));
        control<QLineEdit>(page, "script_position_height_text_block").setText(QStringLiteral("0"));
        control<QPushButton>(page, "script_position_add_change_button").click();
    }
    auto& tiles = control<QAbstractItemView>(page, "script_positions_group_grid_view");
    ASSERT_EQ(tiles.model()->rowCount(), 2);
    // Item views take mouse events on their viewport, and visualRect is in viewport coordinates.
    // Press and release hit the same point so that they count as one click, and the ui queue is
    // drained before anything is checked.
    const auto click_tile = [&](int row) {
        const QRect at = tiles.visualRect(tiles.model()->index(row, 0));
        const QPointF local(at.center());
        const QPointF global(tiles.viewport()->mapToGlobal(at.center()));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tiles.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tiles.viewport(), &release);
        ui.run_until_idle();
    };
    const auto selected = [&] { return tiles.selectionModel()->selectedRows().size(); };

    click_tile(1);
    // This has to stop the test on failure, because front() on the next line needs a non-empty
    // list.
    ASSERT_EQ(selected(), 1);
    EXPECT_EQ(tiles.selectionModel()->selectedRows().front().row(), 1);
    EXPECT_EQ(control<QLineEdit>(page, "script_position_name_text_block").text(), QStringLiteral("Bay 2"));
    click_tile(1);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(control<QLineEdit>(page, "script_position_name_text_block").text(), QStringLiteral("Bay 2"))
        << "the form keeps what it shows";
    // Selecting another tile after the deselection shows that the toggle leaves the grid usable.
    click_tile(0);
    EXPECT_EQ(selected(), 1);
}

}  // namespace
}  // namespace Skorvan
