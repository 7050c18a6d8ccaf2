// The script page's sequence visualiser: it opens over a sequence without touching the script,
// its clock and tick stop however it closes, and a page destroyed under it takes it down.
#include "design/script_page.h"

#include "design/sequence_visualiser.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "design/sequence_editor_fixture.h"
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
        // The area is made active before the script is opened in it. The page belongs to the
        // bench, so the pointer is valid as long as this fixture.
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
        // Factors of 1 leave the steps at their set length, so the cues stay evenly spaced.
        s->set_positions_time_step_accel(1.0);
        s->set_position_time_step_accel(1.0);
        s->set_positions_material_count(1);
        s->set_position_step_count(1);
        s->set_position_material_duplicate(1);
        // Three steps of 1.0 s from 5.0 s on, with one material each, make the cues at 5, 6 and 7
        // s.
        s->set_positions_step_count(3);
        s->set_positions_time_step(1.0);
        s->set_positions_initial_time(5.0);
        s->set_positions_step_function(function);
        return s;
    }
    // Throws when the oldest open dialog is missing or of another kind, so the test fails with a
    // message instead of going on with a null pointer.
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
        // Time moves in slices of 10 ms, the clock before the UI timers, so a tick reads the time
        // it is due at. A remainder counts as a full slice: 15 ms moves both on by 20 ms.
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
    // Taken before the preview opens and compared once it has closed, so cues drawn onto the
    // page's own timeline would be noticed.
    const auto timeline_items = t.page->timeline_placement_surface().all_placement_items().size();
    (void)t.page->sequence_visualiser_show(t.sequence());
    ASSERT_EQ(t.bench.logic_dialogs.open_count(), 1u);
    auto& v = t.shown();
    EXPECT_EQ(t.page->open_visualiser(), &v);
    EXPECT_EQ(v.title(), "Sequence 4 visualiser");
    ASSERT_EQ(v.cue_lines().size(), 3u);
    // press_open tells whether the dialog closed, so false means that it is still there and
    // playing.
    EXPECT_FALSE(t.bench.logic_dialogs.press_open(logic_dialog_result::primary)) << "play keeps it open";
    t.advance(1000ms);
    // Play starts at the first cue, not at zero: 5 s plus the 1000 ms advanced. By then the cues
    // at 5 and 6 s are due, which gives the index of 2.
    EXPECT_EQ(v.time_text(), "0006.000");
    EXPECT_EQ(v.visualise_index(), 2);

    EXPECT_TRUE(t.bench.logic_dialogs.press_open(logic_dialog_result::secondary));
    EXPECT_EQ(t.page->open_visualiser(), nullptr);
    EXPECT_EQ(t.bench.ui.running_timers(), 0u) << "the secondary button stops the tick";
    EXPECT_TRUE(t.page->script_cue_list().empty());
    EXPECT_TRUE(t.page->sequences_list().empty());
    EXPECT_EQ(t.page->timeline_placement_surface().all_placement_items().size(), timeline_items);
    EXPECT_FALSE(t.page->changes_made());
    // A change could also be posted for later and escape the checks above, so the UI queue has to
    // be empty too.
    EXPECT_FALSE(t.bench.ui.pending()) << "nothing waits to change the page";
}

TEST(script_page_visualiser_test, dismissing_it_stops_its_clock_and_tick)
{
    visualiser_page t;
    (void)t.page->sequence_visualiser_show(t.sequence());
    t.bench.logic_dialogs.press_open(logic_dialog_result::primary);
    t.advance(100ms);
    // Makes sure that the tick runs before the dialog is dismissed; otherwise the zero below would
    // prove nothing.
    ASSERT_EQ(t.bench.ui.running_timers(), 1u);
    t.bench.logic_dialogs.press_open(logic_dialog_result::dismissed);
    EXPECT_EQ(t.bench.ui.running_timers(), 0u);
    EXPECT_EQ(t.page->open_visualiser(), nullptr);
}

// A pause point fires nothing, so there are no cue lines. Play leaves the dialog open but starts
// no tick, as there is nothing to play.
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
    // Lets time go on after the page went, so a tick left behind would still get its chance to run
    // here.
    t.advance(100ms);
}

// What the visualise button could change and must not.
struct script_state {
    std::size_t materials;
    bool save_needed;
    std::size_t positions;
    std::size_t site_plan_items;
    std::size_t timeline_items;
    // The two form lists compare by pointer, so replacing an item with an equal copy counts as a
    // change, while an edit inside the same item does not.
    std::vector<std::shared_ptr<DataModels::material_item>> form_materials;
    std::vector<std::shared_ptr<DataModels::position>> form_positions;
    std::size_t sequences;
    std::size_t cues;
    bool changes_made;
    std::int32_t sequence_next;

    // The values are matched to the fields by position. Several neighbours have the same type, so
    // a new field must go in at the same place in both lists, or two counts could swap without a
    // compile error.
    static script_state of(testing::sequence_editor_fixture& f)
    {
        return {f.bench.material.material_items.size(),
                f.bench.material.save_needed,
                f.page.positions_list().size(),
                f.page.site_plan_placement_items().size(),
                f.page.timeline_placement_surface().all_placement_items().size(),
                f.page.sequence_materials_list().items(),
                f.page.sequence_positions_list().items(),
                f.page.sequences_list().size(),
                f.page.script_cue_list().size(),
                f.page.changes_made(),
                f.page.sequence_next()};
    }
    bool operator==(const script_state&) const = default;
};

// The form names things that applying it would have to create. The preview may use them, as the
// label "New spot" shows, but the lists, the material database and the next sequence number stay
// as they were.
TEST(script_page_visualiser_test, the_button_previews_the_validated_form_and_commits_none_of_its_intents)
{
    testing::sequence_editor_fixture f;
    f.type_cue("6", "New spot", "PN7");  // a position and a material neither the script nor the database has
    const auto before = script_state::of(f);
    f.page.sequence_visualise_pressed();
    ASSERT_EQ(f.bench.logic_dialogs.open_count(), 1u);
    auto* v = dynamic_cast<sequence_visualiser*>(f.bench.logic_dialogs.oldest_open());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->title(), "Sequence 6 visualiser");
    ASSERT_EQ(v->cue_lines().size(), 1u);
    EXPECT_EQ(v->labels().at(0).text, "New spot");
    EXPECT_EQ(script_state::of(f), before) << "while it is open";
    // Plays before closing, so the last comparison covers playback as well as opening and closing.
    f.bench.logic_dialogs.press_open(logic_dialog_result::primary);
    f.bench.logic_dialogs.press_open(logic_dialog_result::secondary);
    EXPECT_EQ(script_state::of(f), before) << "and after it closed";
}

TEST(script_page_visualiser_test, an_invalid_form_is_marked_and_opens_no_dialog)
{
    testing::sequence_editor_fixture f;
    f.type_cue("6", "New spot", "PN7");
    // The rest of the form was filled in validly, so the cue time is what validation stumbles
    // over.
    f.view.texts["sequence_positions_cue_time_textbox"] = "soon";
    f.page.sequence_visualise_pressed();
    EXPECT_TRUE(f.bench.logic_dialogs.shown().empty());
    EXPECT_TRUE(f.any_mark_shown());
}

TEST(script_page_visualiser_test, a_sequence_that_cannot_make_its_cues_is_marked_as_apply_marks_it)
{
    visualiser_page t;
    auto s = t.sequence();
    // The sequence is handed over directly, past the form and its validation. The check that it
    // can make cues therefore happens while showing it, and the error lands on the same mark in
    // the form.
    s->positions().clear();
    (void)t.page->sequence_visualiser_show(s);
    EXPECT_TRUE(t.bench.logic_dialogs.shown().empty());
    EXPECT_TRUE(t.bench.view(0).visible("sequence_positions_err_image"));
    EXPECT_EQ(t.bench.view(0).tooltips["sequence_positions_err_image"], "The sequence has no position to fire from");
}

}  // namespace
}  // namespace Skorvan
