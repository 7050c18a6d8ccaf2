// The pin board's lamps as the crew sees them, read from the pixels of a tile on the real page
// over the firing page bench: steady red after a direct FIRE, yellow after ON, black after OFF,
// and a pending group press blinking with the tick until the group is fired.

#include "firing/qt/cue_lamp.h"
#include "firing/qt/pin_board_view.h"
#include "firing_qt/firing_page_view_bench.h"
#include "platform_qt/widget_input.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTabWidget>

namespace Skorvan {
namespace {

using testing::firing_page_view_bench;

struct lamp_bench : firing_page_view_bench {
    lamp_bench()
    {
        view->resize(1280, 800);
        arm();
        testing::left_click(*child<QPushButton>("pin_board_arm_toggle"));
        child<QTabWidget>("firing_page_tabs")->setCurrentIndex(3);
        ui.run_until_idle();
        testing::process_posted_events();
        tile = dynamic_cast<pin_board_firing_unit_item_widget*>(
            view->findChild<QWidget*>(QStringLiteral("pin_board_firing_unit_item")));
    }

    void choose(const char* action_button) { testing::left_click(*child<QPushButton>(action_button)); }

    void press(int cue)
    {
        testing::left_click(*tile->cue_button(cue));
        ui.run_until_idle();
    }

    // The colour at the middle of the lamp, as drawn.
    QColor lamp_pixel(int cue) const
    {
        const QImage shown = tile->grab().toImage();
        return shown.pixelColor(tile->lamp(cue)->geometry().center());
    }

    pin_board_firing_unit_item_widget* tile = nullptr;
};

TEST(pin_board_lamps, each_direct_press_lights_its_lamp_steadily_in_the_action_colour)
{
    lamp_bench bench;
    ASSERT_NE(bench.tile, nullptr);
    ASSERT_TRUE(bench.tile->isVisible());
    const QColor unlit = bench.lamp_pixel(0);
    EXPECT_NE(unlit, QColor(Qt::red));
    EXPECT_NE(unlit, QColor(Qt::black));
    EXPECT_GE(bench.tile->lamp(0)->height(), 8) << "a lamp a crew can see";

    bench.press(0);  // FIRE is chosen from the start
    bench.choose("pin_board_action_on_button");
    bench.press(1);
    bench.choose("pin_board_action_off_button");
    bench.press(2);
    for (int ticks = 0; ticks < 3; ++ticks) {
        bench.page().tx_timer_handler();
        bench.ui.run_until_idle();
        EXPECT_EQ(bench.lamp_pixel(0), QColor(Qt::red)) << "tick " << ticks;
        EXPECT_EQ(bench.lamp_pixel(1), QColor(Qt::yellow)) << "tick " << ticks;
        EXPECT_EQ(bench.lamp_pixel(2), QColor(Qt::black)) << "tick " << ticks;
        EXPECT_EQ(bench.lamp_pixel(3), unlit) << "tick " << ticks;
    }
}

TEST(pin_board_lamps, a_pending_group_press_blinks_until_the_group_is_fired)
{
    lamp_bench bench;
    ASSERT_NE(bench.tile, nullptr);
    const QColor unlit = bench.lamp_pixel(4);
    testing::left_click(*bench.child<QPushButton>("pin_board_group_mode_button"));
    bench.press(4);
    std::vector<bool> lit;
    for (int tick = 0; tick < 4; ++tick) {
        bench.page().tx_timer_handler();
        bench.ui.run_until_idle();
        const QColor seen = bench.lamp_pixel(4);
        EXPECT_TRUE(seen == QColor(Qt::red) || seen == unlit) << seen.name().toStdString();
        lit.push_back(seen == QColor(Qt::red));
    }
    EXPECT_NE(lit[0], lit[1]) << "alternate ticks";
    EXPECT_NE(lit[1], lit[2]);
    EXPECT_NE(lit[2], lit[3]);

    testing::left_click(*bench.child<QPushButton>("pin_board_group_fire_button"));
    bench.ui.run_until_idle();
    for (int tick = 0; tick < 2; ++tick) {
        bench.page().tx_timer_handler();
        bench.ui.run_until_idle();
        EXPECT_EQ(bench.lamp_pixel(4), QColor(Qt::red)) << "fired: steady, tick " << tick;
    }
}

}  // namespace
}  // namespace Skorvan
