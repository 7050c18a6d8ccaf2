// One script page's state and lifecycle: what a new page holds and shows, its title, printing while
// shown, its views while hidden, the picking timer, and what is left after it is destroyed.
#include "design/script_page.h"

#include "model/cue.h"
#include "model/material_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/placement_item_z_order.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::script_page_bench;

// Sets only the description and leaves the item's other values at their defaults.
std::shared_ptr<DataModels::material_item> material_named(const std::string& description)
{
    auto made = std::make_shared<DataModels::material_item>();
    made->set_description(description);
    return made;
}

// Feeds one page a run of titles and checks after each that the error mark, the page's title and
// the menu entry agree. The rows build on each other: an unfit title must leave the one accepted
// before it standing.
TEST(script_page_test, a_title_must_be_fit_for_a_file_name_and_an_unfit_one_keeps_the_last_good_title)
{
    struct row {
        std::string text;
        bool valid;
    };
    const std::vector<row> table{
        {"Show 1", true}, {"\xC3\x84.", true}, {"\x7F", true}, {"", false},  {"a/b", false}, {"\\", false},
        {":", false},     {"*", false},        {"?", false},   {"\"", false}, {"<", false},   {">", false},
        {"|", false},     {"a\tb", false},     {"\x1F", false},
    };
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    // A new page already has a fit title, which is what would remain if the first entry were
    // refused.
    std::string last_valid = "New script";
    for (const auto& r : table) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(script_page::script_title_valid(r.text), r.valid);
        page.script_title_text_block_changed(r.text);
        if (r.valid) {
            last_valid = r.text;
        }
        // The mark must also go away again with a fit title, so it is checked on every row and not
        // just on the unfit ones.
        EXPECT_EQ(bench.view(0).visible("script_title_err_image"), !r.valid);
        EXPECT_EQ(page.title(), last_valid);
        // The menu entry shows the accepted title and not the text being typed. After the last fit
        // row, "\x7F", the unfit ones that follow all leave that entry in place.
        EXPECT_EQ(bench.scripts_menu.texts()[0], last_valid);
    }
    EXPECT_FALSE(page.changes_made()) << "the title handler itself leaves the unsaved-changes flag alone";
}

TEST(script_page_test, a_new_page_shows_its_defaults_and_hands_its_lists_over_once)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    const auto& view = bench.view(0);

    EXPECT_EQ(page.title(), "New script");
    EXPECT_FALSE(page.changes_made());
    EXPECT_DOUBLE_EQ(page.firing_pulse()->time(), 0.05);
    EXPECT_EQ(view.texts.at("firing_pulse_textbox"), "0.05");
    EXPECT_EQ(page.ff_id(), 0x1234) << "the low 16 bits of the bytes 34 12 AB CD, little-endian";
    // The same number in decimal: 0x1234 is 4096 + 512 + 48 + 4 = 4660.
    EXPECT_EQ(view.texts.at("ff_id_text_block"), "4660");
    EXPECT_EQ(view.icons.at("save_script"), U"\uF584\uE74E");
    EXPECT_EQ(view.icons.at("close_script"), U"\uF584\uE8BB");

    EXPECT_DOUBLE_EQ(page.timeline_visible_from(), 0.0);
    EXPECT_DOUBLE_EQ(page.timeline_visible_to(), 300.0);
    auto& timeline = page.timeline_placement_surface();
    EXPECT_DOUBLE_EQ(timeline.width_get(), 300.0);
    EXPECT_DOUBLE_EQ(timeline.height_get(), 300.0);
    const auto& marker = page.timeline_marker_position_item();
    ASSERT_NE(marker, nullptr);
    EXPECT_DOUBLE_EQ(marker->left_get(), 0.0);
    EXPECT_DOUBLE_EQ(marker->height_get(), 300.0);
    EXPECT_EQ(marker->tooltip_text_get(), "Marker");
    EXPECT_EQ(marker->user_visibility(), PlacementSurface::visibility::visible);
    EXPECT_DOUBLE_EQ(marker->left_move_min(), 0.0);
    // The marker can be dragged to the right without a practical limit, also past the visible 300,
    // but not to the left of zero.
    EXPECT_DOUBLE_EQ(marker->left_move_max(), std::numeric_limits<double>::max());

    auto& plan = page.site_plan_placement_surface();
    EXPECT_DOUBLE_EQ(plan.width_get(), 500.0);
    EXPECT_DOUBLE_EQ(plan.height_get(), 500.0);
    // A new plan holds the graticule and nothing else. The size is asserted because the next line
    // takes the first element.
    ASSERT_EQ(page.site_plan_placement_items().size(), 1U);
    const auto grid = std::dynamic_pointer_cast<PlacementSurface::graticule_placement_item>(page.site_plan_placement_items()[0]);
    ASSERT_NE(grid, nullptr);
    EXPECT_DOUBLE_EQ(grid->z_order_get(), PlacementSurface::placement_item_z_order::graticule);
    EXPECT_DOUBLE_EQ(grid->width_tick_get(), 10.0);
    EXPECT_DOUBLE_EQ(grid->height_tick_get(), 10.0);
    // The graticule covers the full width of the plan, so a tick of 10 divides it into 50 steps.
    EXPECT_DOUBLE_EQ(grid->width_get(), 500.0);
    // The graticule takes no interaction of its own and is also on the list of kinds that cannot
    // be selected, so neither a click nor a band picks it up.
    EXPECT_FALSE(grid->interaction_allowed());
    EXPECT_EQ(page.get_unselectable_types(plan),
              (script_page::item_types{PlacementSurface::placement_item_type_trajectory_zone,
                                       PlacementSurface::placement_item_type_graticule}));
    EXPECT_EQ(page.auto_position_ignore_types(timeline),
              (script_page::item_types{PlacementSurface::placement_item_type_marker,
                                       PlacementSurface::placement_item_type_pause_point}));

    EXPECT_EQ(view.item_source_hand_overs, 1);
    ASSERT_TRUE(view.sources.has_value());
    // Addresses are compared to show that the view got the page's own lists and the shared
    // defaults themselves. A copy would look the same now and miss later changes.
    EXPECT_EQ(&view.sources->script_cue_list_view, &page.script_cue_list_view());
    EXPECT_EQ(&view.sources->material_safety_group_defaults, &bench.material_groups);
    EXPECT_EQ(&view.sources->position_script_safety_groups, &page.position_script_safety_groups());
    // The two views show the same cues, but only this one starts sorted; the other keeps the list
    // order until a column is clicked.
    EXPECT_EQ(page.script_cue_list_view().sort_property(), "cue_time");
    EXPECT_FALSE(page.material_position_list_view().sort_property().has_value());

    // One script group per default, following the default's name.
    ASSERT_EQ(page.position_script_safety_groups().size(), bench.position_groups.size());
    EXPECT_EQ(page.position_script_safety_groups()[2]->default_item(), bench.position_groups[2]);
    // The rename is made on the shared default after the page's groups exist, so the page's group
    // must follow it and not keep the name it was created with.
    bench.position_groups[2]->set_group_name("Front");
    EXPECT_EQ(page.position_script_safety_groups()[2]->get_group_name(), "Front");

    // Loading the page hides every error mark.
    for (const auto mark : script_page::error_marks) {
        // Both halves are needed: a mark that was never written could also read as not visible, so
        // the test asks first whether the page wrote it.
        EXPECT_TRUE(view.written_visibility(mark) && !view.visible(mark)) << mark;
    }
}

TEST(script_page_test, the_cue_count_follows_what_the_cue_view_shows)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    // The times are out of order so that the first row of the view, 1.0, differs from the first
    // cue of the list, 3.0.
    for (const double time : {3.0, 1.0, 2.0}) {
        auto c = std::make_shared<DataModels::cue>();
        c->set_cue_time(time);
        page.script_cue_list().add(c);
    }
    EXPECT_EQ(bench.view(0).cue_count, 3U);
    EXPECT_DOUBLE_EQ(page.script_cue_list_view()[0]->cue_time(), 1.0);
    // Of 1, 2 and 3 the last two are above 1.5. The list still holds three cues; the count shown
    // is the view's.
    page.script_cue_list_view().set_filter([](const DataModels::cue& c) { return c.cue_time() > 1.5; });
    EXPECT_EQ(bench.view(0).cue_count, 2U);
}

TEST(script_page_test, the_material_filter_passes_everything_when_empty_and_ignores_letter_case)
{
    // The filter looks for the text anywhere in the description and ignores case on both sides:
    // "peony" finds "PEONY" and "RED" finds "Red".
    const auto item = material_named("Red PEONY shell");
    EXPECT_TRUE(script_page::material_items_view_filter_predicate(*item, ""));
    EXPECT_TRUE(script_page::material_items_view_filter_predicate(*item, "peony"));
    EXPECT_TRUE(script_page::material_items_view_filter_predicate(*item, "RED"));
    EXPECT_FALSE(script_page::material_items_view_filter_predicate(*item, "comet"));

    script_page_bench bench;
    bench.material.material_items.add(item);
    bench.material.material_items.add(material_named("Blue comet"));
    bench.area.becomes_active();
    // A new page has no search text yet, so both items pass and the view starts with the full
    // list.
    EXPECT_EQ(bench.new_script().material_items_view().count(), 2U);
}

TEST(script_page_test, user_edits_of_the_header_mark_unsaved_changes_and_the_pages_own_writes_do_not)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    // Loading writes to the same controls that a user edits, and those writes must not set the
    // flag.
    page.page_is_loaded();
    EXPECT_FALSE(page.changes_made());
    // The edit is reported by the control's name, and one report is enough to mark the script as
    // changed.
    page.script_header_edited("adaptive_firing_checkbox");
    EXPECT_TRUE(page.changes_made());
}

// How many announcements of each kind one view made.
struct view_counts {
    int resets = 0;
    int others = 0;
};

TEST(script_page_test, hidden_its_nine_views_are_silent_and_shown_again_each_changed_one_resets_once)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    std::array<view_counts, 9> counts{};
    // Holds the subscriptions until the test ends. Declared after the counts, so it is destroyed
    // before them and no handler can outlive the array it writes to.
    std::vector<subscription> hooks;
    // The parameter is generic because the views have different row types. The slot is captured by
    // value, as the parameter is gone when the handler later runs.
    const auto count_changes = [&](auto& shown, std::size_t slot) {
        hooks.push_back(shown.ViewChanged.subscribe([&counts, slot](const auto&, const view_change& change) {
            (change.kind == view_change_kind::reset ? counts[slot].resets : counts[slot].others)++;
        }));
    };
    count_changes(page.material_items_view(), 0);
    count_changes(page.positions_list_view(), 1);
    count_changes(page.script_cue_list_view(), 2);
    count_changes(page.material_position_list_view(), 3);
    count_changes(page.firing_units_list_view(), 4);
    count_changes(page.wiring_connections_list_view(), 5);
    count_changes(page.obsolete_wiring_connections_list_view(), 6);
    count_changes(page.pick_list_view(), 7);
    count_changes(page.mortar_pick_list_view(), 8);

    // The four changes below happen while the page is hidden. They touch the materials, the
    // positions, the cues and the pick list.
    bench.area.becomes_inactive();
    bench.material.material_items.add(material_named("Gold willow"));
    page.positions_list().add(std::make_shared<DataModels::position>());
    page.script_cue_list().add(std::make_shared<DataModels::cue>());
    page.pick_list().add(std::make_shared<DataModels::pick_list_item>());
    for (const auto& c : counts) {
        EXPECT_EQ(c.resets + c.others, 0);
    }
    bench.area.becomes_active();
    // Five views reset for four changes because the one new cue feeds both the cue view and the
    // material positions. The firing units, both connection views and the mortar pick list had no
    // change and must stay silent when the page is shown.
    const std::array<int, 9> resets{1, 1, 1, 1, 0, 0, 0, 1, 0};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].resets, resets[i]) << "view " << i;
        EXPECT_EQ(counts[i].others, 0) << "view " << i;
    }
    // The cue added while the page was hidden is there afterwards, so silence did not mean that
    // the change was lost.
    EXPECT_EQ(page.script_cue_list_view().count(), 1U);
}

TEST(script_page_test, shown_it_answers_print_requests_with_thirteen_print_buttons_and_hidden_it_does_not)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    // A task comes back only if a helper answers, so null or not null tells whether the page is
    // listening for print requests.
    EXPECT_NE(bench.printing.request_task(), nullptr);
    for (const auto button : script_page::print_buttons) {
        EXPECT_TRUE(bench.view(0).visible(button)) << button;
    }
    bench.area.becomes_inactive();
    EXPECT_EQ(bench.printing.request_task(), nullptr);
    bench.area.becomes_active();
    bench.area.becomes_active();  // told again while shown, as choosing its entry again does
    EXPECT_NE(bench.printing.request_task(), nullptr) << "shown again, a new helper answers";
    // Being told twice that it is shown must not register a second helper beside the first; two
    // answers to one request would show that.
    EXPECT_EQ(bench.printing.last_request_answers, 1);

    // Another script shown: only it answers.
    script_page& second = bench.new_script();
    const std::size_t documents = bench.printing.document_count();
    EXPECT_NE(bench.printing.request_task(), nullptr);
    EXPECT_EQ(bench.printing.last_request_answers, 1) << "the hidden page's helper answers no more";
    EXPECT_NE(second.print_help(), nullptr);
    EXPECT_NE(page.print_help(), second.print_help());
    // Answering a request and reading the helpers must not create print documents; the number was
    // taken after the second page had made its own.
    EXPECT_EQ(bench.printing.document_count(), documents);

    // This script has no unsaved changes, so it closes at once without a question and takes its
    // helper with it.
    second.close_script_pressed();
    EXPECT_EQ(bench.printing.request_task(), nullptr) << "a destroyed page answers nothing";
}

TEST(script_page_test, without_printing_no_helper_answers_and_the_print_buttons_collapse)
{
    script_page_bench bench;
    // Set before the page is made and shown, since that is when it decides whether to create a
    // helper.
    bench.printing.supported = false;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    EXPECT_EQ(bench.printing.request_task(), nullptr);
    EXPECT_EQ(page.print_help(), nullptr);
    for (const auto button : script_page::print_buttons) {
        // The buttons must have been collapsed on purpose, so the test asks for a written value
        // and not just for one that reads as hidden.
        EXPECT_TRUE(bench.view(0).written_visibility(button) && !bench.view(0).visible(button)) << button;
    }
}

// Changes come at 0, 100 and 200 ms, and each restarts the wait of 250 ms. The first alone would
// have come due at 250 and the second at 350; with the restarts there is a single rebuild at 450.
TEST(script_page_test, a_burst_of_cue_changes_rebuilds_the_pick_lists_once_after_the_last)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    EXPECT_EQ(bench.ui.running_timers(), 0U) << "neither timer starts with the page";
    const auto add_cue = [&] { page.script_cue_list().add(std::make_shared<DataModels::cue>()); };
    add_cue();
    bench.ui.advance(100ms);
    add_cue();
    bench.ui.advance(100ms);
    // An edit inside a cue that is already in the list restarts the wait just as adding one does.
    page.script_cue_list()[0]->set_cue_time(4.0);
    bench.ui.advance(249ms);
    EXPECT_TRUE(page.picking_update_pending()) << "449 ms: the last change was 249 ms ago";
    bench.ui.advance(1ms);
    EXPECT_FALSE(page.picking_update_pending()) << "one tick at 450 ms, and the one-shot timer stops";
    EXPECT_EQ(bench.ui.running_timers(), 0U);
}

TEST(script_page_test, destroy_empties_the_page_and_leaves_the_shared_objects_alone)
{
    script_page_bench bench;
    bench.material.material_items.add(material_named("Gold willow"));
    // The clipboard is shared between scripts; it gets an entry so that the check at the end can
    // tell an untouched clipboard from an emptied one.
    bench.clipboard.emplace_back(42);
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    page.positions_list().add(std::make_shared<DataModels::position>());
    page.script_cue_list().add(std::make_shared<DataModels::cue>());
    page.pick_list().add(std::make_shared<DataModels::pick_list_item>());
    // The new cue has started the picking timer. This is asserted so that finding no timer after
    // the close really means it was stopped.
    ASSERT_EQ(bench.ui.running_timers(), 1U);

    // Nothing was edited by the user, so the script closes without asking. The bench still holds
    // the page object, which is why it can be examined after it is destroyed.
    page.close_script_pressed();
    ASSERT_TRUE(page.destroyed());
    EXPECT_TRUE(page.positions_list().empty());
    EXPECT_TRUE(page.script_cue_list().empty());
    EXPECT_TRUE(page.pick_list().empty());
    EXPECT_TRUE(page.site_plan_placement_items().empty());
    EXPECT_TRUE(page.script_wiring().current_connections.empty());
    EXPECT_TRUE(page.timeline_placement_surface().destroyed());
    EXPECT_TRUE(page.site_plan_placement_surface().destroyed());
    EXPECT_TRUE(page.timeline_placement_surface().all_placement_items().empty());
    EXPECT_TRUE(page.site_plan_placement_surface().all_placement_items().empty());
    EXPECT_EQ(bench.ui.running_timers(), 0U);
    // The shared list still has its one item; the view shows none because it no longer has a
    // source.
    EXPECT_EQ(page.material_items_view().count(), 0U) << "the view let go of the shared list";

    EXPECT_EQ(bench.material.material_items.size(), 1U);
    EXPECT_EQ(bench.clipboard.size(), 1U);
    EXPECT_EQ(bench.position_groups.size(), 4U);
    EXPECT_EQ(bench.material_groups.size(), 4U);
}

TEST(script_page_test, after_destroy_a_material_added_a_completion_posted_or_a_dialog_answered_reach_nothing)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    // An edit makes the close ask first, which leaves a dialog open whose answer can arrive after
    // the page is gone.
    page.script_header_edited("client_text_block");
    page.close_script_pressed();  // the question stays open
    ASSERT_EQ(bench.dialogs.open_count(), 1U);
    // Takes the way past the question, so the page is destroyed while its dialog is still waiting.
    bench.area.sp().script_event_close(page);  // closed meanwhile by other means
    ASSERT_TRUE(page.destroyed());
    // Taken after the destruction, so the calls the page made while shutting down are not counted
    // against it.
    const int calls = bench.view(0).calls;
    std::size_t material_view_changes = 0;
    auto hook = page.material_items_view().ViewChanged.subscribe(
        [&](const auto&, const view_change&) { ++material_view_changes; });

    bench.material.material_items.add(material_named("Gold willow"));
    // The primary answer would normally go on to close the script. It arrives for a page that is
    // already closed and must not remove a second menu entry.
    bench.dialogs.answer_open(content_dialog_result::primary);
    // The page's own helper is gone, so another is made just to deliver a late completion.
    print_helper other(bench.log, bench.view(0).canvas, page, bench.printing);
    page.print_helper_completed(other, PRINT_ID_WIRING_REPORT, print_task_completion::submitted);
    page.script_title_text_block_changed("Later");
    page.script_cue_list().add(std::make_shared<DataModels::cue>());
    // Showing the destroyed page again must not bring back a print helper or a timer; both are
    // checked at the end.
    page.becomes_active();
    page.becomes_inactive();
    page.site_plan_grid_size_changed(800, 600);
    // One second is well past the 250 ms of the picking timer, so a timer started by the cue added
    // above would have fired or would still be running.
    bench.ui.advance(1s);

    EXPECT_EQ(material_view_changes, 0U);
    EXPECT_EQ(bench.view(0).calls, calls) << "a destroyed page calls no view";
    EXPECT_EQ(bench.scripts_menu.removals, 1) << "the late answer closes nothing again";
    EXPECT_EQ(page.title(), "New script");
    EXPECT_EQ(bench.ui.running_timers(), 0U);
    EXPECT_EQ(bench.printing.request_task(), nullptr);
}

// Builds the page without the area around it, so that no close ever reaches it and the destructor
// alone has to clean up.
TEST(script_page_test, a_page_dropped_without_being_closed_destroys_itself)
{
    testing::script_page_fakes fakes;
    // Takes the page's events and does nothing with them, so no other code closes or destroys the
    // page on its behalf.
    struct silent_events final : script_events {
        void script_event_close(script_page&) override {}
        void script_event_change_title(script_page&, const std::string&) override {}
    } events;
    // Declared before the page, as are the fakes and the events, because the page refers to them
    // until its destructor has run.
    testing::recording_script_page_view view;
    auto page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups,
                                              fakes.material, fakes.app_settings, std::nullopt, fakes.clipboard,
                                              fakes.services);
    page->attach_view(&view);
    page->becomes_active();
    page->script_cue_list().add(std::make_shared<DataModels::cue>());
    // A helper and a running timer must exist first; otherwise their absence after the reset would
    // prove nothing.
    ASSERT_NE(fakes.printing.request_task(), nullptr);
    ASSERT_EQ(fakes.ui.running_timers(), 1U);
    // Drops the last owner, which runs the destructor. The helper must stop answering, the timer
    // must stop, and the view's canvas must be left without children.
    page.reset();
    EXPECT_EQ(fakes.printing.request_task(), nullptr);
    EXPECT_EQ(fakes.ui.running_timers(), 0U);
    EXPECT_TRUE(view.canvas.children.empty());
}

TEST(script_page_test, the_site_plan_canvas_follows_its_panel_width_at_the_plans_aspect_ratio)
{
    script_page_bench bench;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    // The plan is 500 by 500, so the canvas is as high as it is wide. The panel's height of 300
    // plays no part, and the canvas may become higher than its panel.
    page.site_plan_grid_size_changed(800, 300);
    EXPECT_DOUBLE_EQ(page.site_plan_canvas().width(), 800.0);
    EXPECT_DOUBLE_EQ(page.site_plan_canvas().height(), 800.0);
    // The plan keeps its size and only the scale changes: 500 units over 800 give 0.625 units for
    // each step across.
    EXPECT_DOUBLE_EQ(page.site_plan_placement_surface().units_per_x_get(), 500.0 / 800.0);
    // The timeline spreads its visible 300 over the new width, so one step across stands for 0.25.
    page.timeline_placement_grid_size_changed(1200, 240);
    EXPECT_DOUBLE_EQ(page.timeline_placement_canvas().width(), 1200.0);
    EXPECT_DOUBLE_EQ(page.timeline_placement_surface().units_per_x_get(), 300.0 / 1200.0);
}

}  // namespace
}  // namespace Skorvan
