// The script page's sequence visualiser: it opens over a sequence without touching the script,
// its clock and tick stop however it closes, and a page destroyed under it takes it down.
#include "design/script_page.h"

#include "design/sequence_visualiser.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;

struct visualiser_page {
    visualiser_page()
    {
        bench.area.becomes_active();
        page = &bench.new_script();
    }
    // Three cues at 5, 6 and 7 s from one position, each burning 0.5 s.
    std::shared_ptr<DataModels::sequence> sequence(DataModels::sequence_step_function function =
                                                       DataModels::SEQUENCE_STEP_FUNCTION_LOOP)
    {
        auto p = std::make_shared<DataModels::position>();
        p->set_position_name("P1");
        auto m = std::make_shared<DataModels::material_item>();
        m->set_duration(0.5);
        auto s = std::make_shared<DataModels::sequence>(page->firing_pulse());
        s->set_sequence_number(4);
        s->positions().add(p);
        s->sequence_material_items().add(m);
        s->set_positions_time_step_accel(1.0);
        s->set_position_time_step_accel(1.0);
        s->set_positions_material_count(1);
        s->set_position_step_count(1);
        s->set_position_material_duplicate(1);
        s->set_positions_step_count(3);
        s->set_positions_time_step(1.0);
        s->set_positions_initial_time(5.0);
        s->set_positions_step_function(function);
        return s;
    }
    sequence_visualiser& shown()
    {
        auto* v = dynamic_cast<sequence_visualiser*>(bench.logic_dialogs.oldest_open());
        if (v == nullptr) {
            throw std::logic_error("no visualiser is open");
        }
        return *v;
    }
    void advance(std::chrono::milliseconds by)
    {
        for (auto left = by; left > 0ms; left -= 10ms) {
            bench.monotonic.advance(10ms);
            bench.ui.advance(10ms);
        }
    }

    testing::script_page_bench bench;
    script_page* page = nullptr;
};

TEST(script_page_visualiser_test, it_previews_a_sequence_and_leaves_the_script_as_it_was)
{
    visualiser_page t;
    const auto timeline_items = t.page->timeline_placement_surface().all_placement_items().size();
    (void)t.page->sequence_visualiser_show(t.sequence());
    ASSERT_EQ(t.bench.logic_dialogs.open_count(), 1u);
    auto& v = t.shown();
    EXPECT_EQ(t.page->open_visualiser(), &v);
    EXPECT_EQ(v.title(), "Sequence 4 visualiser");
    ASSERT_EQ(v.cue_lines().size(), 3u);
    EXPECT_FALSE(t.bench.logic_dialogs.press_open(logic_dialog_result::primary)) << "play keeps it open";
    t.advance(1000ms);
    EXPECT_EQ(v.time_text(), "0006.000");
    EXPECT_EQ(v.visualise_index(), 2);

    EXPECT_TRUE(t.bench.logic_dialogs.press_open(logic_dialog_result::secondary));
    EXPECT_EQ(t.page->open_visualiser(), nullptr);
    EXPECT_EQ(t.bench.ui.running_timers(), 0u) << "the secondary button stops the tick";
    EXPECT_TRUE(t.page->script_cue_list().empty());
    EXPECT_TRUE(t.page->sequences_list().empty());
    EXPECT_EQ(t.page->timeline_placement_surface().all_placement_items().size(), timeline_items);
    EXPECT_FALSE(t.page->changes_made());
    EXPECT_FALSE(t.bench.ui.pending()) << "nothing waits to change the page";
}

TEST(script_page_visualiser_test, dismissing_it_stops_its_clock_and_tick)
{
    visualiser_page t;
    (void)t.page->sequence_visualiser_show(t.sequence());
    t.bench.logic_dialogs.press_open(logic_dialog_result::primary);
    t.advance(100ms);
    ASSERT_EQ(t.bench.ui.running_timers(), 1u);
    t.bench.logic_dialogs.press_open(logic_dialog_result::dismissed);
    EXPECT_EQ(t.bench.ui.running_timers(), 0u);
    EXPECT_EQ(t.page->open_visualiser(), nullptr);
}

TEST(script_page_visualiser_test, a_pause_point_opens_an_empty_preview)
{
    visualiser_page t;
    (void)t.page->sequence_visualiser_show(t.sequence(DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT));
    auto& v = t.shown();
    EXPECT_TRUE(v.cue_lines().empty());
    EXPECT_FALSE(t.bench.logic_dialogs.press_open(logic_dialog_result::primary));
    EXPECT_EQ(t.bench.ui.running_timers(), 0u);
    t.bench.logic_dialogs.press_open(logic_dialog_result::secondary);
}

TEST(script_page_visualiser_test, a_page_destroyed_under_a_playing_preview_takes_it_down)
{
    visualiser_page t;
    (void)t.page->sequence_visualiser_show(t.sequence());
    t.bench.logic_dialogs.press_open(logic_dialog_result::primary);
    t.advance(100ms);
    t.page->destroy();
    EXPECT_EQ(t.bench.logic_dialogs.open_count(), 0u) << "the dialog is dismissed";
    EXPECT_EQ(t.bench.ui.running_timers(), 0u);
    EXPECT_EQ(t.page->open_visualiser(), nullptr);
    t.advance(100ms);
}

}  // namespace
}  // namespace Skorvan
