// The trajectory dialog's and the visualiser's widgets offscreen over their real logic: the list of
// positions and its selection, the marks and the primary button that stays open on bad input, the
// visualiser's strokes appearing and vanishing with its clock, and the zones as pixels on the site
// plan.
#include "design/qt/trajectory_dialog_views.h"

#include "design/script_page.h"
#include "model/colour.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <QGraphicsLineItem>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::cue;
using DataModels::material_item;
using DataModels::position;

// Runs the trajectory dialog and the sequence visualiser as real Qt dialogs over their logic
// objects, and renders the zones on the site plan to an image. Tests show a logic object through
// qt_dialogs, work the widgets found by name, and read the outcome from the logic and from the
// results list that the closing callback fills. Time and background work are faked, so a test
// advances the clocks or drains the queues before it looks. The shell built here gives those tests
// their numbers, notably a burst diameter of 25 and a duration of one second.
std::shared_ptr<material_item> shell_75mm()
{
    auto m = std::make_shared<material_item>();
    m->set_description("Red comet");
    m->set_burst_diameter(25.0);
    m->set_muzzle_velocity(60.0);
    m->set_projectile_mass(200.0);
    m->set_projectile_diameter(75.0);
    m->set_duration(1.0);
    m->set_predominant_colours({0xFFFF0000U});
    return m;
}

struct no_events final : script_events {
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

class trajectory_views_test : public ::testing::Test, public testing::script_page_fakes {
protected:
    // The service can build a Qt dialog for these logic objects only once their views are
    // registered, so this comes before any show().
    trajectory_views_test() { register_trajectory_dialog_views(qt_dialogs); }
    ~trajectory_views_test() override
    {
        // The page is a plain member, so it is told to shut down here, and events posted meanwhile
        // are delivered while the other members still exist.
        page.destroy();
        testing::process_posted_events();
    }

    // Puts the same position object in the page's list and on the site plan, as a 10 by 10 item at
    // the given corner. The dialog tests read the list, while the zones test needs the place on
    // the plan.
    std::shared_ptr<position> add_position(const std::string& name, double left, double top)
    {
        auto p = std::make_shared<position>();
        p->set_position_name(name);
        page.positions_list().add(p);
        page.site_plan_position_add(left, top, 10.0, 10.0, true, p, DataModels::colour(0xFF0000FFU), false);
        return p;
    }
    // Gives the position a cue firing the shell at this angle. Having a cue is what makes a
    // position appear in the trajectory dialog.
    void add_cue(const std::shared_ptr<position>& p, double angle, double time = 10.0)
    {
        auto c = std::make_shared<cue>();
        c->set_position(p);
        c->set_material(shell_75mm());
        c->set_angle(angle);
        c->set_cue_time(time);
        page.script_cue_list().add(c);
    }

    QApplication& app = testing::qt_test_application();
    // The tests show their own dialogs through this service. Dialogs the page opens by itself go
    // to the scripted fake in services instead.
    qt_logic_dialog_service qt_dialogs{nullptr};
    no_events events;
    testing::recording_script_page_view view;
    script_page page{log, events, material_groups, position_groups, material, app_settings, std::nullopt, clipboard,
                     services};
    // Gets one entry when a dialog closes, so an empty list means it is still open.
    std::vector<logic_dialog_result> results;
};

TEST_F(trajectory_views_test, the_dialog_lists_the_offered_positions_all_selected_and_keeps_the_users_order)
{
    const auto p1 = add_position("P1", 100, 100);
    add_position("P2", 200, 100);
    const auto p3 = add_position("P3", 300, 100);
    add_cue(p1, 75.0);
    add_cue(p3, 60.0);
    trajectory_dialog logic(page.positions_list(), 2.0, 1.0, page.script_cue_list());
    qt_dialogs.show(logic, [this](logic_dialog_result r) { results.push_back(r); });
    auto* dialog = qt_dialogs.open_dialog();
    ASSERT_NE(dialog, nullptr);

    auto& list = testing::named_child<QListView>(*dialog, "positions_grid_view");
    // Three positions were added but P2 has no cue, so only P1 and P3 are offered, in rows 0 and
    // 1.
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "P1");
    EXPECT_EQ(list.model()->index(1, 0).data().toString(), "P3");
    EXPECT_EQ(list.viewMode(), QListView::IconMode);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), 2) << "every offered position preselected";
    EXPECT_EQ(testing::named_child<QLineEdit>(*dialog, "wind_speed_text_box").text(), "2");

    // Everything starts out selected, so the selection is emptied first; otherwise the order of
    // the two calls below would not show.
    list.selectionModel()->clearSelection();
    list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select);
    list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select);
    const auto chosen = logic.get_selected_positions();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], p3) << "in the order the user selected";
    EXPECT_EQ(chosen[1], p1);
    // The logic object lives on this test's stack, so its dialog is closed before it goes out of
    // scope.
    qt_dialogs.dismiss(logic);
}

TEST_F(trajectory_views_test, bad_input_marks_its_box_and_the_primary_button_stays_open)
{
    add_cue(add_position("P1", 100, 100), 75.0);
    trajectory_dialog logic(page.positions_list(), 0.0, 0.0, page.script_cue_list());
    qt_dialogs.show(logic, [this](logic_dialog_result r) { results.push_back(r); });
    auto* dialog = qt_dialogs.open_dialog();
    // isVisible() is true only when the parents are showing too, so the marks can be checked only
    // on a shown dialog.
    dialog->show();
    auto& wind = testing::named_child<QLineEdit>(*dialog, "wind_speed_text_box");
    auto& variance = testing::named_child<QLineEdit>(*dialog, "variance_text_box");
    auto& wind_mark = testing::named_child<QLabel>(*dialog, "wind_speed_err_image");
    auto& variance_mark = testing::named_child<QLabel>(*dialog, "variance_err_image");
    auto& primary = testing::named_child<QPushButton>(*dialog, "primary_button");
    EXPECT_FALSE(wind_mark.isVisible());
    EXPECT_FALSE(variance_mark.isVisible());

    wind.clear();
    testing::type_text(wind, "abc");
    // Text that is not a number must mark its own box alone and keep the button from closing the
    // dialog.
    primary.click();
    EXPECT_TRUE(wind_mark.isVisible());
    EXPECT_FALSE(variance_mark.isVisible());
    EXPECT_TRUE(results.empty()) << "still open";

    // Selecting everything makes the typed text replace the old value instead of adding to it.
    wind.selectAll();
    testing::type_text(wind, "5");
    variance.selectAll();
    // 8.5 is refused here and 8 is accepted below, which pins the limit from both sides.
    testing::type_text(variance, "8.5");
    primary.click();
    // Each press judges both boxes afresh, so the corrected wind loses its mark while the variance
    // gains one.
    EXPECT_FALSE(wind_mark.isVisible());
    EXPECT_TRUE(variance_mark.isVisible());
    EXPECT_EQ(variance_mark.toolTip(), "Variance too large");
    EXPECT_TRUE(results.empty());

    variance.selectAll();
    testing::type_text(variance, "8");
    primary.click();
    ASSERT_EQ(results, (std::vector<logic_dialog_result>{logic_dialog_result::primary}));
    EXPECT_DOUBLE_EQ(logic.wind_speed(), 5.0);
    EXPECT_DOUBLE_EQ(logic.variance(), 8.0);
}

TEST_F(trajectory_views_test, the_visualisers_strokes_appear_and_vanish_with_its_clock)
{
    const auto p1 = std::make_shared<position>();
    p1->set_position_name("P1");
    auto seq = std::make_shared<DataModels::sequence>(page.firing_pulse());
    seq->set_sequence_number(2);
    seq->positions().add(p1);
    std::vector<std::shared_ptr<cue>> cues;
    // With a duration of one second the strokes should show from 10.0 to 11.0 and from 10.5 to
    // 11.5, overlapping for half a second.
    for (const double time : {10.0, 10.5}) {
        auto c = std::make_shared<cue>();
        c->set_position(p1);
        c->set_material(shell_75mm());
        c->set_angle(80.0);
        c->set_cue_time(time);
        cues.push_back(c);
    }
    sequence_visualiser logic(log, seq, cues, ui, monotonic);
    qt_dialogs.show(logic, [this](logic_dialog_result r) { results.push_back(r); });
    auto* dialog = dynamic_cast<sequence_visualiser_qt_view*>(qt_dialogs.open_dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Sequence 2 visualiser");
    ASSERT_EQ(dialog->strokes().size(), 2u);
    EXPECT_FALSE(dialog->strokes()[0]->isVisible());
    // The stroke is turned by the cue's own angle.
    EXPECT_DOUBLE_EQ(dialog->strokes()[0]->rotation(), 80.0);
    EXPECT_EQ(dialog->strokes()[0]->pen().width(), 5);

    testing::named_child<QPushButton>(*dialog, "primary_button").click();
    EXPECT_TRUE(results.empty()) << "play keeps the dialog open";
    auto& time = testing::named_child<QLabel>(*dialog, "time_textblock");
    // Playing starts at the first cue's time, not at zero, so the first stroke shows at once.
    EXPECT_EQ(time.text(), "0010.000");
    EXPECT_TRUE(dialog->strokes()[0]->isVisible());
    EXPECT_FALSE(dialog->strokes()[1]->isVisible());
    const auto advance = [this](std::chrono::milliseconds by) {
        // Moves both fakes in 10 ms steps, the clock before the timers, so that a tick reads the
        // time it is due at. Moving the clock by 500 ms in one go would make every tick see the
        // final time.
        for (auto left = by; left > 0ms; left -= 10ms) {
            monotonic.advance(10ms);
            ui.advance(10ms);
        }
    };
    // Reaches 10.5, the second cue's exact start, which already counts as showing.
    advance(500ms);
    EXPECT_TRUE(dialog->strokes()[1]->isVisible());
    // Reaches 11.0, the first cue's exact end, which no longer does.
    advance(500ms);
    EXPECT_FALSE(dialog->strokes()[0]->isVisible());
    EXPECT_TRUE(dialog->strokes()[1]->isVisible());
    advance(500ms);
    EXPECT_FALSE(dialog->strokes()[1]->isVisible());
    EXPECT_EQ(time.text(), "0011.500");
    // Once the last stroke is gone the visualiser stops its own timer, without a press of the
    // button.
    EXPECT_EQ(ui.running_timers(), 0u);

    testing::named_child<QPushButton>(*dialog, "primary_button").click();
    advance(100ms);
    // Rejected while a second run is playing. The result must be a single dismissed, since neither
    // press of play reported one.
    dialog->reject();  // Escape
    ASSERT_EQ(results, (std::vector<logic_dialog_result>{logic_dialog_result::dismissed}));
}

// A pixel of the zones drawn over the site plan: translucent red inside, each kind's outline.
TEST_F(trajectory_views_test, the_zones_are_translucent_red_with_white_orange_and_yellow_outlines)
{
    // The pin is the middle of the item's bottom edge: 245 + 10 / 2 = 250 across and 240 + 10 =
    // 250 down.
    add_cue(add_position("P1", 245, 240), 75.0);  // pin 250, 250: muzzle break 12.5, blind 68, near blind 80.5
    PlacementSurface::placement_surface_widget widget(page.site_plan_canvas());
    // Connected before resize() and show(), so the page hears of the 500 by 500 size and can lay
    // out the plan to match.
    widget.resized = [this](double width, double height) { page.site_plan_grid_size_changed(width, height); };
    widget.resize(500, 500);
    widget.show();
    // Stands in for the user when the page opens its dialog: it loads the positions as a view
    // would, then answers with the primary button.
    logic_dialogs.script<trajectory_dialog>([](trajectory_dialog& d) {
        d.positions_grid_view_loaded();
        return logic_dialog_result::primary;
    });
    page.site_plan_trajectory_show_pressed();
    // The zones are worked out in the background and drawn from the interface queue, so both are
    // drained, in this order, before the grab.
    background.run_all();
    ui.run_until_idle();
    const QImage shown = widget.grab().toImage();
    // Saves the picture for a person to look at when the variable names a file; the checks do not
    // depend on it.
    if (const char* path = std::getenv("SKORVAN_ZONES_PNG")) {
        shown.save(QString::fromUtf8(path));
    }
    const auto colour_at = [&shown](int x, int y) { return shown.pixelColor(x, y); };
    // This point is about 16 from the pin, past the muzzle break at 12.5 but well within the blind
    // zone at 68. The one at 395, 395 is about 205 away, beyond every zone.
    const QColor inside = colour_at(255, 235);
    const QColor outside = colour_at(395, 395);
    // Red may already be at its maximum outside, so it only has to not fall; the tint shows as a
    // loss of green.
    EXPECT_GT(inside.red(), outside.red() - 1);
    EXPECT_LT(inside.green(), outside.green()) << "tinted red inside the zones";
    // Along the row through the pin, right of it, the three outlines.
    const auto outline = [&](int from, int to, auto matches) {
        // Tries a few columns and the rows just above and below the pin, because smoothing can
        // shift or spread a thin line. One matching pixel is enough.
        for (int x = from; x <= to; ++x) {
            for (int y = 249; y <= 251; ++y) {
                if (matches(colour_at(x, y))) {
                    return true;
                }
            }
        }
        return false;
    };
    // Outlines are a pixel wide and smoothed over the translucent fill, so each is told by its hue.
    EXPECT_TRUE(outline(260, 264, [](QColor c) { return c.red() > 240 && c.green() > 200 && c.blue() > 200; }))
        << "white around the muzzle break";
    // The edge is expected at 250 + 68 = 318. The limits on green keep white and yellow from
    // passing as orange.
    EXPECT_TRUE(outline(316, 320, [](QColor c) { return c.red() > 230 && c.green() > 130 && c.green() < 200 && c.blue() < 60; }))
        << "orange around the blind zone";
    // The edge is expected at 250 + 80.5 = 330.5. High green rules out orange and limited blue
    // rules out white.
    EXPECT_TRUE(outline(328, 333, [](QColor c) { return c.red() > 220 && c.green() > 220 && c.blue() < 140; }))
        << "yellow around the near blind zone";
}

}  // namespace
}  // namespace Skorvan
