// The firing page's dialogs as the crew sees them, at 1280x800 over the firing page bench: each
// shows inside the page with a frame, a title and a shadow, over the tabs, and none covers
// ARM / DISARM or the state line, which stay in sight and in reach.

#include "firing/qt/firing_page_view.h"
#include "firing_qt/firing_page_view_bench.h"
#include "platform_qt/widget_input.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>

#include <string>

namespace Skorvan {
namespace {

using testing::firing_page_view_bench;

std::shared_ptr<DataModels::fire_file> show_with_one_cue()
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    auto content = std::make_shared<DataModels::fire_file_cue_content>();
    content->cue_time = 40.0;
    content->set_cue(0);
    file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    return file;
}

QRect in_page(const QWidget& page, const QWidget& widget) { return {widget.mapTo(&page, QPoint(0, 0)), widget.size()}; }

struct dialog_bench : firing_page_view_bench {
    dialog_bench() : firing_page_view_bench(true)
    {
        view->resize(1280, 800);
        testing::process_posted_events();
    }

    // The frame of the page's dialog on screen; none when no dialog shows.
    QFrame* shown_frame() const
    {
        for (auto* frame : view->findChildren<QFrame*>(QStringLiteral("firing_page_dialog_frame"))) {
            if (frame->isVisible()) {
                return frame;
            }
        }
        return nullptr;
    }

    // The frame shows a titled, shadowed dialog and leaves ARM / DISARM and the state line clear.
    void expect_framed_clear_of_arming(const std::string& title) const
    {
        SCOPED_TRACE(title);
        const QFrame* frame = shown_frame();
        ASSERT_NE(frame, nullptr) << "no dialog shows in the page";
        const auto* heading = frame->findChild<QLabel*>(QStringLiteral("firing_page_dialog_title"));
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->isVisible());
        EXPECT_EQ(heading->text().toStdString(), title);
        EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect*>(frame->graphicsEffect()), nullptr) << "a shadow sets it off";
        const QRect dialog = in_page(*view, *frame);
        for (const char* name : {"arm_disarm_button", "state_panel", "overall_state_textblock"}) {
            EXPECT_FALSE(dialog.intersects(in_page(*view, *child<QWidget>(name))))
                << name << " is covered: dialog at " << dialog.x() << "," << dialog.y() << " " << dialog.width() << "x"
                << dialog.height();
        }
        EXPECT_TRUE(in_page(*view, *child<QWidget>("firing_page_tabs")).contains(dialog)) << "over the tabs";
    }
};

TEST(firing_page_dialogs, an_arming_question_shows_framed_over_the_tabs_clear_of_arm_disarm)
{
    dialog_bench bench;
    bench.add_unit(0, 0);  // no control unit: arming asks whether to go on
    testing::left_click(*bench.child<QPushButton>("arm_button_enable_toggle"));
    testing::left_click(*bench.child<QPushButton>("arm_disarm_button"));
    bench.ui.run_until_idle();
    QDialog* question = bench.view->page_dialogs().open_dialog();
    ASSERT_NE(question, nullptr);
    bench.expect_framed_clear_of_arming(question->windowTitle().toStdString());
    // Its buttons take the operator's clicks; the page under it does not.
    testing::left_click(*question->findChild<QPushButton*>(QStringLiteral("secondary_button")));
    bench.ui.run_until_idle();
    testing::process_posted_events();
    EXPECT_EQ(bench.shown_frame(), nullptr);
    EXPECT_FALSE(bench.page().arming());
}

TEST(firing_page_dialogs, the_script_setup_shows_framed_over_the_tabs_clear_of_arm_disarm)
{
    dialog_bench bench;
    ASSERT_TRUE(bench.page().firing_file_install(show_with_one_cue()));
    bench.arm();
    bench.child<QPushButton>("script_arm_disarm_enable_toggle")->click();
    testing::left_click(*bench.child<QPushButton>("script_arm_disarm_button"));
    bench.ui.run_until_idle();
    bench.expect_framed_clear_of_arming("Script firing");
}

TEST(firing_page_dialogs, the_test_cue_dialog_shows_framed_over_the_tabs_clear_of_arm_disarm)
{
    dialog_bench bench;
    bench.add_unit(0, 0);
    bench.child<QTabWidget>("firing_page_tabs")->setCurrentIndex(1);
    bench.ui.run_until_idle();
    testing::process_posted_events();
    auto* tiles = bench.child<QListView>("firing_units_test_view");
    auto* cue = tiles->findChild<QPushButton*>(QStringLiteral("cue_button_3"));
    ASSERT_NE(cue, nullptr);
    testing::left_click(*cue);
    bench.ui.run_until_idle();
    bench.expect_framed_clear_of_arming("Unit cue");
    auto* verdict = bench.shown_frame()->findChild<QLabel*>(QStringLiteral("cue_result_description_text_box"));
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE(verdict->wordWrap());
    EXPECT_FALSE(verdict->text().isEmpty());
}

}  // namespace
}  // namespace Skorvan
