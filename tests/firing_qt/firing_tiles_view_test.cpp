// The test tiles, the pin-board tiles and the test cue dialog, offscreen, on real unit models
// over the firing rig: what their logic says reaches the widgets, and a click reaches the logic.

#include "firing/qt/cue_lamp.h"
#include "firing/qt/firing_unit_test_view.h"
#include "firing/qt/pin_board_view.h"
#include "firing/qt/test_cue_dialog_view.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"
#include "support/firing_rig.h"
#include "support/firing_unit_test_data_for.h"
#include "support/scripted_firing_unit.h"
#include "support/scripted_logic_dialog_service.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace Skorvan {
namespace {

using testing::firing_rig;

using testing::firing_unit_test_data_for;

// Builds unit models or board rows, hands them to tile, board and dialog widgets, then changes a
// model or clicks a button and reads the outcome from the widgets, the rows or a scripted service.
// Board changes and the blink reach the tiles through the rig's UI queue, so those tests run it
// until idle before they look. The two bench structs hold the lists and states that a view and its
// logic share, and fill them before a view is built. Here, mode_case pairs a kind of unit with
// whether its mode indicators should show.
struct mode_case {
    bool quellix;
    bool modes_shown;
};

class test_tile_modes : public ::testing::TestWithParam<mode_case> {};

TEST_P(test_tile_modes, the_three_mode_indicators_show_only_for_a_unit_that_has_them)
{
    testing::qt_test_application();
    firing_rig rig;
    std::shared_ptr<DataModels::firing_unit> unit;
    if (GetParam().quellix) {
        unit = rig.add_quellix(4, 4);
    } else {
        unit = rig.add_vantor(4, 4);
    }
    QWidget holder;
    // The tile lives on the stack although it has a parent. Declared after holder, it is destroyed
    // first and leaves holder's child list, so holder does not try to delete it.
    firing_unit_test_item_widget tile(rig.ui(), {}, &holder);
    tile.item().on_data_context_changed(firing_unit_test_data_for(unit));
    for (const char* name : {"logging_state_text_block", "adaptive_state_text_block", "discreet_state_text_block"}) {
        auto* indicator = tile.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(indicator, nullptr) << name;
        // isHidden() reads the label's own flag. isVisible() would be false for each label,
        // because holder is never shown.
        EXPECT_EQ(!indicator->isHidden(), GetParam().modes_shown) << name;
    }
    // Cue buttons are counted by the anchored prefix of their object names, so the tile must build
    // exactly one button per cue of the unit, no more and no fewer.
    EXPECT_EQ(tile.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^cue_button_"))).size(),
              static_cast<qsizetype>(unit->get_cue_count()));
}

// The add_vantor unit is expected to hide all three indicators and the add_quellix unit to show
// them, so a tile that ignores the kind of unit fails one of the two cases.
INSTANTIATE_TEST_SUITE_P(units, test_tile_modes, ::testing::Values(mode_case{false, false}, mode_case{true, true}));

TEST(test_tile, a_cue_button_is_coloured_and_opens_the_test_cue_dialog)
{
    testing::qt_test_application();
    firing_rig rig;
    auto unit = rig.add_vantor(2, 2);
    testing::scripted_logic_dialog_service dialogs;
    QWidget holder;
    firing_unit_test_item_widget tile(rig.ui(), &dialogs, &holder);
    tile.item().on_data_context_changed(firing_unit_test_data_for(unit));
    auto* cue = tile.findChild<QPushButton*>(QStringLiteral("cue_button_3"));
    ASSERT_NE(cue, nullptr);
    // Only the presence of a background colour is checked, not which colour it is. The style sheet
    // is printed on failure.
    EXPECT_TRUE(cue->styleSheet().contains(QStringLiteral("background-color"))) << cue->styleSheet().toStdString();
    testing::left_click(*cue);
    // Runs whatever the click has queued on the UI thread, so the dialog is counted after that
    // work and not before.
    rig.ui().run_until_idle();
    // Has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_NE(dynamic_cast<firing_unit_test_cue_dialog*>(dialogs.shown().front()), nullptr);
}

TEST(test_view, group_headers_carry_the_key_as_text_and_accessible_name)
{
    testing::qt_test_application();
    firing_rig rig;
    auto first = rig.add_vantor(0, 4);
    auto second = rig.add_quellix(1, 9);
    QListView list;
    firing_unit_test_view view(list, rig.ui(), {});
    view.set_groups({firing_units_test_group("5", std::vector{firing_unit_test_data_for(first)}),
                     firing_units_test_group("10", std::vector{firing_unit_test_data_for(second)})});
    const auto headers = list.findChildren<QLabel*>(QStringLiteral("firing_units_test_group_header"));
    ASSERT_EQ(headers.size(), 2);
    std::vector<std::string> keys;
    for (auto* header : headers) {
        // The same key must reach both the drawn text and the name that assistive tools read.
        EXPECT_EQ(header->accessibleName(), header->text());
        keys.push_back(header->text().toStdString());
    }
    // Sorted so that the order in which the list created its headers does not matter. The keys
    // compare as text, which is why \"10\" comes before \"5\".
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"10", "5"}));
    EXPECT_EQ(view.tiles().size(), 2U);
}

// Three board rows at indexes 0, 1 and 2 with firing addresses 3, 7 and 12. They share one tick,
// one state and one set of lists, so a single change to state or tick concerns all the rows.
struct pin_board_bench {
    pin_board_bench()
    {
        testing::qt_test_application();
        for (const std::uint16_t address : {3, 7, 12}) {
            rows.add(std::make_shared<DataModels::pin_board_firing_unit_data>(address, tick, state, nullptr, units, ignores,
                                                                              remaps));
        }
    }

    // Members are destroyed in reverse order, so the rows go first and the rig, whose UI queue the
    // views use, goes last.
    firing_rig rig;
    std::shared_ptr<DataModels::timer_sync_tick> tick = std::make_shared<DataModels::timer_sync_tick>();
    std::shared_ptr<DataModels::pin_board_state> state = std::make_shared<DataModels::pin_board_state>();
    std::shared_ptr<observable_collection<DataModels::firing_unit>> units =
        std::make_shared<observable_collection<DataModels::firing_unit>>();
    std::shared_ptr<observable_collection<DataModels::cue_ignore_entry>> ignores =
        std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
    std::shared_ptr<observable_collection<DataModels::cue_remap_entry>> remaps =
        std::make_shared<observable_collection<DataModels::cue_remap_entry>>();
    observable_collection<DataModels::pin_board_firing_unit_data> rows;
};

TEST(pin_board_view_widgets, cue_buttons_are_dimmed_until_the_board_is_switched_on)
{
    pin_board_bench bench;
    QListView list;
    pin_board_view view(list, bench.rig.ui(), bench.rows);
    auto* tile = view.tile(0);
    ASSERT_NE(tile, nullptr);
    EXPECT_DOUBLE_EQ(tile->cue_button_opacity(0), pin_board_firing_unit_item::disabled_opacity);
    // Opacity and the enabled flag are checked separately: a button that only looked dimmed would
    // still take a click.
    EXPECT_FALSE(tile->cue_button(0)->isEnabled());
    bench.state->set_enabled(true);
    // The switch reaches the tile through the UI queue. Without this run the two checks below
    // could still read the old look.
    bench.rig.ui().run_until_idle();
    EXPECT_DOUBLE_EQ(tile->cue_button_opacity(0), 1.0);
    EXPECT_TRUE(tile->cue_button(0)->isEnabled());
}

TEST(pin_board_view_widgets, a_collected_press_blinks_its_lamp_on_alternate_ticks_through_the_dispatcher)
{
    pin_board_bench bench;
    // The board has to be on before the press, because click() does nothing on a disabled button.
    // Group mode has to be on as well, so that the press is collected and its lamp blinks.
    bench.state->set_enabled(true);
    bench.state->set_group_mode(true);
    QListView list;
    pin_board_view view(list, bench.rig.ui(), bench.rows);
    auto* tile = view.tile(0);
    ASSERT_NE(tile, nullptr);
    tile->cue_button(2)->click();
    // Reads the lamp afresh on each call, so the colour before a tick and after it can be
    // compared.
    const auto lamp = [&] { return tile->lamp(2)->colour(); };
    std::vector<std::uint32_t> seen;
    // Ticks 1, 2 and 3 give red, transparent and red: lit on the odd counts and dark on the even
    // one.
    for (const std::int32_t ticks : {1, 2, 3}) {
        const auto before = lamp();
        bench.tick->set_timer_sync_ticks(ticks);
        // Setting the tick must not touch the lamp directly. The colour may change only once the
        // queue runs on the next line.
        EXPECT_EQ(lamp(), before) << "the blink waits for the UI thread";
        bench.rig.ui().run_until_idle();
        seen.push_back(lamp());
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{pin_board_firing_unit_item::red_brush,
                                                pin_board_firing_unit_item::transparent_brush,
                                                pin_board_firing_unit_item::red_brush}));
}

TEST(pin_board_view_widgets, tiles_kept_across_a_reset_outlive_the_rows_the_view_lets_go)
{
    pin_board_bench bench;
    QListView list;
    // The list gets a size and is shown so that it really lays out its tiles before the drop.
    list.resize(600, 400);
    list.show();
    pin_board_view view(list, bench.rig.ui(), bench.rows);
    // A QPointer turns null when its widget is deleted, so the test can ask about the tile without
    // touching freed memory.
    QPointer<QWidget> kept = view.tile(1);  // firing address 7 stays while 3 moves to the end
    ASSERT_FALSE(kept.isNull());
    auto& model = view.model();
    // mimeData() hands the object to the caller, so the test owns it. dropMimeData() only reads
    // it.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0)}));
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {}));
    // The list deletes the widgets it let go at the reset later, on the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept.isNull()) << "a tile shown again must not be deleted with its old row";
    // With 3 moved to the end, address 7 is now row 0, and it must be the very same widget, not a
    // new one.
    EXPECT_EQ(view.tile(0), kept.data());
    // Lays the list out again after the deferred deletions, so the kept tiles are used once more
    // and not merely looked up.
    list.doItemsLayout();
    testing::process_posted_events();
}

TEST(pin_board_view_widgets, dropping_a_tile_elsewhere_removes_and_adds_it_there)
{
    pin_board_bench bench;
    QListView list;
    pin_board_view view(list, bench.rig.ui(), bench.rows);
    std::vector<collection_change_action> changes;
    const auto hook = bench.rows.CollectionChanged.subscribe(
        [&](const auto&, const auto& change) { changes.push_back(change.action); });
    auto& model = view.model();
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0)}));
    // Row 3 is one past the last index, so this drops at the end. The rows 3, 7, 12 lose index 0
    // and become 7, 12, then take 3 back behind them.
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {}));
    std::vector<std::uint16_t> order;
    for (const auto& row : bench.rows) {
        order.push_back(row->firing_address);
    }
    EXPECT_EQ(order, (std::vector<std::uint16_t>{7, 12, 3}));
    // The move must arrive as one remove followed by one add, in that order, and with no other
    // notification.
    EXPECT_EQ(changes, (std::vector{collection_change_action::remove, collection_change_action::add}));
    ASSERT_NE(view.tile(2), nullptr);
}

// Unit address 5 (shown 6) with unit-only addressing, so its firing address is 5 as well.
struct cue_dialog_bench {
    // The unit and both lists go into data by shared pointer, so an entry a test adds is seen by
    // the dialog, and a remap the dialog writes is seen by the test.
    cue_dialog_bench()
    {
        testing::qt_test_application();
        unit->set_unit_only_addressing(true);
        data->firing_unit_state = unit;
        data->cue_ignore_list = ignores;
        data->cue_remap_list = remaps;
    }

    // Fill the lists before calling this. The logic object is made first, because the view is
    // built on a reference to it.
    test_cue_dialog_view& open(std::int32_t cue)
    {
        dialog = std::make_unique<firing_unit_test_cue_dialog>(data, cue, "Cue is good.");
        view = std::make_unique<test_cue_dialog_view>(*dialog, nullptr);
        // Records the result code when the dialog finishes. Until then closed_with stays empty, so
        // a dialog that never closed can be told from one that closed with code 0.
        QObject::connect(view.get(), &QDialog::finished, [this](int result) { closed_with = result; });
        return *view;
    }

    // Finds a child by object name. A missing one is reported with EXPECT, since ASSERT cannot be
    // used in a function that returns a value.
    template <class Widget>
    Widget* child(const char* name) const
    {
        auto* found = view->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::shared_ptr<testing::scripted_firing_unit> unit = std::make_shared<testing::scripted_firing_unit>(5, 5);
    std::shared_ptr<DataModels::firing_unit_test_data> data = std::make_shared<DataModels::firing_unit_test_data>();
    std::shared_ptr<observable_collection<DataModels::cue_ignore_entry>> ignores =
        std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
    std::shared_ptr<observable_collection<DataModels::cue_remap_entry>> remaps =
        std::make_shared<observable_collection<DataModels::cue_remap_entry>>();
    std::optional<int> closed_with;
    // Declared before view, so the view is destroyed first and never outlives the logic it refers
    // to.
    std::unique_ptr<firing_unit_test_cue_dialog> dialog;
    std::unique_ptr<test_cue_dialog_view> view;
};

TEST(test_cue_dialog_widgets, a_remap_target_shows_read_only_boxes_with_mapped_from_notes)
{
    cue_dialog_bench bench;
    // The model counts from zero and the dialog shows one more: source address 9 and cue 1 read as
    // 10 and 2, and target address 5 reads as 6. The target, address 5 and cue 3, is the cue the
    // dialog is opened on.
    auto entry = std::make_shared<DataModels::cue_remap_entry>();
    entry->set_mapped_from_firing_address(9);
    entry->set_mapped_from_cue(1);
    entry->set_mapped_to_firing_address(5);
    entry->set_mapped_to_cue(3);
    bench.remaps->add(entry);
    bench.open(3);
    auto* address = bench.child<QLineEdit>("firing_address_text_box");
    EXPECT_TRUE(address->isReadOnly());
    EXPECT_TRUE(bench.child<QLineEdit>("cue_text_box")->isReadOnly());
    EXPECT_EQ(address->text().toStdString(), "6");
    auto* note = bench.child<QLabel>("original_firing_address_text_block");
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text().toStdString(), "Mapped from 10");
    EXPECT_EQ(bench.child<QLabel>("original_cue_text_block")->text().toStdString(), "Mapped from 2");
    auto* verdict = bench.child<QLabel>("cue_result_description_text_box");
    EXPECT_EQ(verdict->text().toStdString(), "Cue is good.");
    EXPECT_TRUE(verdict->wordWrap()) << "a long verdict shows whole";
}

TEST(test_cue_dialog_widgets, a_bad_target_shows_the_error_image_and_keeps_the_dialog_open)
{
    cue_dialog_bench bench;
    auto& view = bench.open(3);
    // This dialog is really shown, because the test reads isVisible() to tell an open dialog from
    // a closed one.
    view.show();
    auto* image = bench.child<QLabel>("cue_err_image");
    EXPECT_TRUE(image->isHidden());
    // Cue 99 is refused: the error image appears, the dialog stays open and no remap entry is
    // written.
    bench.child<QLineEdit>("cue_text_box")->setText(QStringLiteral("99"));
    testing::left_click(*bench.child<QPushButton>("close_button"));
    EXPECT_FALSE(image->isHidden());
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(bench.remaps->empty());

    // The same button with an acceptable cue writes one entry and closes the dialog, so an earlier
    // refusal does not block a later try.
    bench.child<QLineEdit>("cue_text_box")->setText(QStringLiteral("16"));
    testing::left_click(*bench.child<QPushButton>("close_button"));
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(bench.remaps->size(), 1U);
    // Applied through the close button, not the primary one: the tile refreshes.
    EXPECT_EQ(bench.closed_with, static_cast<int>(logic_dialog_result::close));
}

}  // namespace
}  // namespace Skorvan
