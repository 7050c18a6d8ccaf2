// The timeline's widgets offscreen with the page's own logic: the coverage strip lit over a cue,
// the busy bar while a decode is held, the wheel moving the range boxes, the audio flyout
// reopened at its button after the picker, and a real click on the empty timeline adding the
// editor's sequence, then Play moving the marker on the application's own dispatcher.
#include "design/qt/script_page_view.h"

#include "design/qt/coverage_strip_widget.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/show_time_text.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "platform/qt/qt_ui_dispatcher.h"
#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"
#include "support/audio_test_files.h"
#include "support/fake_audio_graph.h"
#include "support/script_page_bench.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using PlacementSurface::placement_surface_widget;

// Drives the script page and its real Qt view together, in two fixtures. The first runs the page
// on fakes, so background work and posted callbacks wait until a test calls background.run_all()
// and then ui.run_until_idle(), which lets it look at the page half way through a load. The second
// hands the page the Qt dispatcher and the system clock, so its test has to pump the event loop
// until the page reacts. In both, input reaches the widgets as synthetic events, and results are
// read back from the page and from controls found by name.
class no_script_events final : public script_events {
public:
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

// Writes 16000 mono samples at 8000 Hz, which is 16000 / 8000 = 2 seconds of sound. The flyout
// test relies on that length when it expects a duration of 00002.000.
std::filesystem::path short_wav(const std::filesystem::path& folder)
{
    std::vector<std::int16_t> samples(16000, 1000);
    const auto file = folder / "show.wav";
    testing::write_pcm16_wav(file, 8000, 1, samples);
    return file;
}

// The page and its whole view on the page's fakes, shown at 1280 by 800 on the "Design" tab.
class script_page_view_timeline_test : public ::testing::Test, protected testing::script_page_fakes {
protected:
    script_page_view_timeline_test()
    {
        // The fake device has to be in services before the page is built, because services goes
        // into the page's constructor.
        services.audio = &audio;
        page = std::make_shared<script_page>(log, events, material_groups, position_groups, material, app_settings,
                                             std::nullopt, clipboard, services);
        view = std::make_unique<script_page_view>(page, log);
        page->attach_view(view.get());
        view->resize(1280, 800);
        // Showing the view and delivering the posted events lets the layout settle before a test
        // reads widths, heights or positions from the widgets.
        view->show();
        testing::process_posted_events();
    }
    ~script_page_view_timeline_test() override
    {
        // The view goes first, while the page it was built on still exists. Draining the fakes
        // afterwards finishes work a test left held, for instance when a failed ASSERT returned
        // before run_all(). It is done in the destructor body because page, folder and audio are
        // destroyed only after it.
        view.reset();
        testing::process_posted_events();
        background.run_all();
        ui.run_until_idle();
    }

    template <class Widget>
    Widget& control(std::string_view name) const
    {
        return testing::named_child<Widget>(*view, name);
    }
    placement_surface_widget& timeline() const { return control<placement_surface_widget>("timeline_placement_canvas"); }
    // The pixel of the timeline canvas at `seconds`, half way down.
    QPoint at_time(double seconds) const
    {
        // Inverts the surface's scale, where units_per_x is seconds per pixel. With left at 0 and
        // 0.25 seconds per pixel, 150 seconds falls at x = 150 / 0.25 = 600. The cast drops the
        // fraction, so the pixel can stand for a moment up to one pixel's worth of seconds early.
        const auto& surface = page->timeline_placement_surface();
        return {static_cast<int>((seconds - surface.left_get()) / surface.units_per_x_get()), timeline().height() / 2};
    }
    void mouse(QEvent::Type type, QPoint where, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // Qt keeps the button that caused the event apart from the buttons held during it, so a
        // plain move passes NoButton for both. sendEvent delivers before it returns, which is why
        // the event can live on the stack.
        QMouseEvent event(type, QPointF(where), QPointF(timeline().mapToGlobal(where)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&timeline(), &event);
    }

    // Qt needs its application object before a widget is made. Member initialisers run before the
    // constructor body, where the view is built, so the order holds.
    QApplication& qt = testing::qt_test_application();
    testing::fake_audio_device audio;
    testing::temporary_folder folder;
    // Declared ahead of page, which is handed this listener: members are destroyed in reverse
    // order, so the fixture lets go of the page first.
    no_script_events events;
    std::shared_ptr<script_page> page;
    std::unique_ptr<script_page_view> view;
};

TEST_F(script_page_view_timeline_test, the_strip_under_the_timeline_is_lit_over_a_cue)
{
    auto c = std::make_shared<DataModels::cue>();
    auto m = std::make_shared<DataModels::material_item>();
    // A 60 second effect starting at 120 should light the strip from 120 to 180 seconds.
    m->set_duration(60.0);
    c->set_material(m);
    c->set_cue_time(120.0);
    auto item = page->timeline_placement_surface().get_placement_item<PlacementSurface::cue_placement_item>();
    item->activate(0.0, PlacementSurface::placement_item_z_order::dynamic, c, &page->pause_point_sequences_list());
    page->coverage_redraw();

    auto& strip = control<coverage_strip_widget>("coverage_strip");
    // More than 300 columns for 300 seconds makes a column narrower than a second, so the samples
    // at 121 and 179 cannot share a column with the edges at 120 and 180.
    ASSERT_GT(strip.width(), 300);
    ASSERT_EQ(page->coverage().actual_width(), static_cast<std::size_t>(strip.width()));
    const QImage image = strip.grab().toImage();
    const double seconds_per_column = 300.0 / strip.width();
    // On a strip 1200 wide a column is 0.25 seconds, so 121 seconds is column 484.
    const auto column_of = [&](double seconds) { return static_cast<int>(seconds / seconds_per_column); };
    const QRgb grey = timeline_coverage::background_brush;
    const QRgb lit = timeline_coverage::lit_brush;
    EXPECT_EQ(image.pixel(column_of(100.0), 2), grey);
    EXPECT_EQ(image.pixel(column_of(121.0), 2), lit);
    EXPECT_EQ(image.pixel(column_of(150.0), 2), lit);
    EXPECT_EQ(image.pixel(column_of(179.0), 2), lit);
    EXPECT_EQ(image.pixel(column_of(185.0), 2), grey);
}

TEST_F(script_page_view_timeline_test, the_busy_bar_shows_while_a_decode_is_held)
{
    auto& busy = control<QProgressBar>("audio_load_progress");
    // The decode stays queued in the fake background, which holds the page in its loading state
    // for the next two checks.
    auto loading = page->load_audio(short_wav(folder.path()), 0.0, 0.0);
    // isHidden() asks only about the bar's own state. isVisible() would also be false whenever a
    // parent, such as a closed flyout, is not showing.
    EXPECT_FALSE(busy.isHidden());
    EXPECT_EQ(busy.maximum(), 0);  // busy, not a fraction
    // Two steps are needed: the first runs the decode, the second runs what it posted back to the
    // interface, and the bar is hidden only after both.
    background.run_all();
    ui.run_until_idle();
    EXPECT_TRUE(busy.isHidden());
    EXPECT_EQ(loading.wait(), 0);
}

TEST_F(script_page_view_timeline_test, a_wheel_over_the_timeline_zooms_about_the_pointer_and_moves_the_range_boxes)
{
    auto& from = control<QLineEdit>("timeline_visible_from_textbox");
    auto& to = control<QLineEdit>("timeline_visible_to_textbox");
    // The middle of the 0 to 300 second range, so a zoom about the pointer must take the same
    // amount off both ends.
    const QPoint middle = at_time(150.0);
    mouse(QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
    // An angle delta of 120 is one notch of an ordinary wheel, and a positive one turns away from
    // the user.
    QWheelEvent wheel(QPointF(middle), QPointF(timeline().mapToGlobal(middle)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&timeline(), &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    // One notch shrinks the range to 0.8 of its length: 150 - 150 * 0.8 = 30 and 150 + 150 * 0.8 =
    // 270. The tolerance leaves room for at_time() rounding down to a whole pixel.
    EXPECT_NEAR(page->timeline_visible_from(), 30.0, 0.5);
    EXPECT_NEAR(page->timeline_visible_to(), 270.0, 0.5);
    EXPECT_EQ(from.text().toStdString(), DataModels::time_line_time_text(page->timeline_visible_from()));
    EXPECT_EQ(to.text().toStdString(), DataModels::time_line_time_text(page->timeline_visible_to()));
}

TEST_F(script_page_view_timeline_test, after_the_picker_the_audio_flyout_opens_again_at_its_button)
{
    auto& configure = control<QToolButton>("script_configure_button");
    // The fake picker's answer must be queued before the click that asks for it.
    pickers.script_open(short_wav(folder.path()));
    testing::left_click(control<QPushButton>("audio_file_choose"));
    ui.run_until_idle();
    QMenu* flyout = configure.menu();
    ASSERT_NE(flyout, nullptr);
    EXPECT_TRUE(flyout->isVisible());
    // The flyout's top left corner belongs at the button's bottom left corner, both in screen
    // coordinates.
    EXPECT_EQ(flyout->pos(), configure.mapToGlobal(QPoint(0, configure.height())));
    // Only now is the held decode run, so the checks above saw the flyout reopen without waiting
    // for it.
    background.run_all();
    ui.run_until_idle();
    EXPECT_EQ(control<QLabel>("audio_duration_text").text(), QStringLiteral("00002.000"));
    // An open menu is a popup window of its own, so it is closed before the view is torn down.
    flyout->hide();
}

// The same page on the application's dispatcher and the computer's own clock.
class script_page_view_timeline_live_test : public ::testing::Test, protected testing::script_page_fakes {
protected:
    script_page_view_timeline_live_test()
    {
        page = std::make_shared<script_page>(log, events, material_groups, position_groups, material, app_settings,
                                             std::nullopt, clipboard, live);
        view = std::make_unique<script_page_view>(page, log);
        page->attach_view(view.get());
        view->resize(1280, 800);
        view->show();
        testing::process_posted_events();
    }
    ~script_page_view_timeline_live_test() override
    {
        view.reset();
        testing::process_posted_events();
    }

    // Lets the application's loop run until `done`, for at most ten seconds.
    static bool run_until(const std::function<bool()>& done)
    {
        // The condition is tested before each pump and once more on return, so one met during the
        // last pump still counts as success. The time limit is looked at only between pumps.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
        return done();
    }

    QApplication& qt = testing::qt_test_application();
    // Declared before live, which is given it, because members are initialised in the order they
    // are declared.
    qt_ui_dispatcher dispatcher;
    // Only the dispatcher and the clock are real here. The dialogs, pickers, background and random
    // source still come from the fakes, and no audio device is supplied, so the marker has to move
    // by the clock alone.
    script_page_services live{page_services{dispatcher, dialogs, pickers, logic_dialogs, &printing},
                              monotonic_time_source::system(),
                              background,
                              random,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              {}};
    no_script_events events;
    std::shared_ptr<script_page> page;
    std::unique_ptr<script_page_view> view;
};

TEST_F(script_page_view_timeline_live_test, a_click_on_the_empty_timeline_adds_a_sequence_and_play_moves_the_marker)
{
    // The position must exist before the form below names it as "A".
    page->position_create("A", "", 0, 0.0, script_page::new_position_colour(), 10.0, 10.0, true);
    const std::vector<std::pair<std::string, std::string>> form{
        {"sequence_number_textbox", "0"},
        {"sequence_positions_cue_angle_textbox", "80"},
        {"sequence_positions_cue_position_suggest_box", "A"},
        {"sequence_positions_cue_part_number_suggest_box", "PN7"},
        {"sequence_positions_cue_guid_text_block", "guid-typed"},
        {"sequence_positions_cue_duration_textbox", "3"},
        {"sequence_positions_cue_lift_time_textbox", "1"},
        {"sequence_positions_cue_mortar_count_textbox", "1"},
        {"sequence_positions_cue_calibre_textbox", "50"},
    };
    // The click takes the new sequence from the editor, so the whole form is filled in first.
    for (const auto& [box, text] : form) {
        view->set_text(box, text);
    }
    view->set_checked("sequence_positions_function_cue", true);

    auto& canvas = testing::named_child<placement_surface_widget>(*view, "timeline_placement_canvas");
    const auto& surface = page->timeline_placement_surface();
    // The same mapping as at_time() in the other fixture, but close to the bottom edge of the
    // canvas.
    const QPoint empty(static_cast<int>((60.0 - surface.left_get()) / surface.units_per_x_get()), canvas.height() - 5);
    const QPointF global(canvas.mapToGlobal(empty));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(empty), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(empty), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &release);
    // An ASSERT, because calling front() on an empty list below would be undefined.
    ASSERT_EQ(page->sequences_list().size(), 1u);
    const auto& added = page->sequences_list().front();
    // The click was rounded down to a whole pixel, so the cue may be early by up to the seconds
    // one pixel covers.
    EXPECT_NEAR(added->generated_cues().at(0)->cue_time(), 60.0, surface.units_per_x_get());

    testing::left_click(testing::named_child<QPushButton>(*view, "timeline_play_button"));
    EXPECT_TRUE(page->timeline_playing());
    // The marker's left edge is in seconds, so this waits for a little over 0.15 seconds of real
    // playing.
    EXPECT_TRUE(run_until([&] { return page->timeline_marker_position_item()->left_get() > 0.15; }));
    EXPECT_FALSE(testing::named_child<QLabel>(*view, "timeline_cursor").text().isEmpty());
    testing::left_click(testing::named_child<QPushButton>(*view, "timeline_stop_button"));
    // Stop sends the marker back to the start instead of leaving it where it was.
    EXPECT_DOUBLE_EQ(page->timeline_marker_position_item()->left_get(), 0.0);
}

}  // namespace
}  // namespace Skorvan
