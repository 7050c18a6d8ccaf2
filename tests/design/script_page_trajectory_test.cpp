// The trajectory command of a script page: the zones per position with their causes, boxes and
// layers, what is left without a zone and how the user hears of it, the progress while the
// flights run on the background pool, showing and removing again, and a page destroyed while its
// flights are still in the air.
#include "design/script_page.h"

#include "design/trajectory_dialog.h"
#include "model/colour.h"
#include "model/cue.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/trajectory_zone_placement_item.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using DataModels::cue;
using DataModels::material_item;
using DataModels::position;
using PlacementSurface::placement_item_z_order;
using PlacementSurface::trajectory_zone_placement_item;
using zone_ptr = std::shared_ptr<trajectory_zone_placement_item>;

// Time that moves on by `step` every time it is read, so work that looks at the clock between
// pieces sees time pass while it runs in one go on the test's thread.
class stepping_time_source final : public monotonic_time_source {
public:
    // Adds one step and returns the sum, so even the first reading is already a step past zero.
    // The counter is mutable because now() is const, and atomic because the flights may read the
    // time on another thread.
    time_point now() const override { return time_point(clock::duration(ticks_ += step.load().count())); }
    // Zero makes the clock stand still. A test sets a step once the fixture is built, and the
    // flights see time pass from then on.
    std::atomic<clock::duration> step{clock::duration::zero()};

private:
    mutable std::atomic<clock::rep> ticks_{0};
};

// The page needs a listener for its events. These tests look at none of them, so both handlers do
// nothing.
struct no_events final : script_events {
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

// The muzzle break radius is half of burst, so the default 25 gives 12.5. With these defaults and
// no wind or variance, an angle of 75 gives a blind radius of 68, the number most tests here build
// on.
std::shared_ptr<material_item> shell(const std::string& description, double burst = 25.0, double mass_g = 200.0,
                                     double diameter_mm = 75.0)
{
    auto m = std::make_shared<material_item>();
    m->set_description(description);
    m->set_burst_diameter(burst);
    m->set_muzzle_velocity(60.0);
    m->set_projectile_mass(mass_g);
    m->set_projectile_diameter(diameter_mm);
    m->set_duration(2.0);
    return m;
}

// Each piece of work on a thread of its own; join waits for all of them.
class thread_executor final : public executor {
public:
    void execute(std::function<void()> work) override
    {
        const std::lock_guard lock(mutex_);
        // A jthread starts on construction, so the work may already be running before this call
        // returns.
        threads_.emplace_back(std::move(work));
    }
    void join()
    {
        std::vector<std::jthread> started;
        {
            const std::lock_guard lock(mutex_);
            // The threads are taken out under the lock but joined after it is released. Work that
            // calls execute while join waits can then still get the mutex; joining under the lock
            // would deadlock the two.
            started.swap(threads_);
        }
        started.clear();  // each joins as it goes
    }

private:
    std::mutex mutex_;  // guards threads_
    std::vector<std::jthread> threads_;
};

struct trajectory_page : testing::script_page_fakes {
    // Without an executor the flights go to the background queue of the fakes, which runs only
    // when a test says so. A passed executor is held by reference and has to outlive this fixture.
    explicit trajectory_page(executor* flights = nullptr) : flights_on(flights != nullptr ? *flights : background)
    {
        page.attach_view(&view);
        page.page_is_loaded();
        page.becomes_active();
        // The number and the hint show up in each cause as "SEQ: 3 (opener)", so changing them
        // here changes the texts the tests expect.
        opener->set_sequence_number(3);
        opener->set_sequence_hint("opener");
    }
    ~trajectory_page()
    {
        // The order matters: flights still queued may post to the UI thread, so they run first,
        // then what they posted, and the page goes last. Some tests have destroyed the page by
        // then, so destroy has to bear a second call.
        background.run_all();
        ui.run_until_idle();
        page.destroy();
    }

    // Without marker_at the position is in the script but has no place on the site plan. The
    // marker is a 10 by 10 box whose pin is the middle of its bottom edge, so a marker at (100,
    // 200) puts the centre of its zones at (105, 210).
    std::shared_ptr<position> add_position(const std::string& name, std::optional<std::pair<double, double>> marker_at,
                                           double height = 0.0)
    {
        auto p = std::make_shared<position>();
        p->set_position_name(name);
        p->set_height(height);
        page.positions_list().add(p);
        if (marker_at) {
            page.site_plan_position_add(marker_at->first, marker_at->second, 10.0, 10.0, true, p,
                                        DataModels::colour(0xFFFF8C00U), true);
        }
        return p;
    }
    // All cues belong to the one opener sequence, so their causes differ in position, time, angle
    // and description. The default time of 12.5 is written as 00012.500.
    std::shared_ptr<cue> add_cue(const std::shared_ptr<position>& p, std::shared_ptr<material_item> m, double angle,
                                 double cue_time = 12.5)
    {
        auto c = std::make_shared<cue>();
        c->set_position(p);
        c->set_material(std::move(m));
        c->set_angle(angle);
        c->set_cue_time(cue_time);
        c->set_sequence(opener);
        page.script_cue_list().add(c);
        return c;
    }
    // The user confirms the dialog as it comes (every offered position selected) and the flights
    // run to the end.
    void show_zones(const std::function<void(trajectory_dialog&)>& typing = {})
    {
        // The answer has to be in place before the button is pressed, because the dialog is
        // answered as soon as it opens.
        logic_dialogs.script<trajectory_dialog>([typing](trajectory_dialog& d) {
            d.page_loaded();
            d.positions_grid_view_loaded();
            // Runs after both load calls, so a selection or value set by the test replaces what
            // loading filled in. An empty selection, for example, would otherwise be lost to the
            // select-all.
            if (typing) {
                typing(d);
            }
            return logic_dialog_result::primary;
        });
        page.site_plan_trajectory_show_pressed();
        // The flights first, then the UI queue, since the zones are drawn by what the flights post
        // there. With an executor of the test's own this queue holds no flights, and the caller
        // has to wait for them itself.
        background.run_all();
        ui.run_until_idle();
    }
    // Keeps the order of the page's own item list, which the tests index into: position by
    // position, and within one the muzzle break, the blind zone if there is one, then near blind.
    std::vector<zone_ptr> zones() const
    {
        std::vector<zone_ptr> found;
        for (const auto& item : page.site_plan_placement_items()) {
            if (auto zone = std::dynamic_pointer_cast<trajectory_zone_placement_item>(item)) {
                found.push_back(zone);
            }
        }
        return found;
    }
    // Counts on the drawing surface instead of in the page's list. The two are separate
    // collections, so a zone removed from one and left in the other shows up as a difference.
    std::size_t zones_on_surface()
    {
        std::size_t count = 0;
        for (const auto& item : page.site_plan_placement_surface().all_placement_items()) {
            count += dynamic_cast<const trajectory_zone_placement_item*>(item.get()) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Members are initialised in the order they stand here, so this reference has to come before
    // stepping_services, which uses it.
    executor& flights_on;
    stepping_time_source stepping;
    // The page gets the stepping clock and the chosen executor in place of the usual ones, while
    // the page services and the random source are those of the shared fakes.
    script_page_services stepping_services{services.pages, stepping,           flights_on, random, nullptr,
                                           nullptr,        nullptr,            nullptr,    {}};
    no_events events;
    testing::recording_script_page_view view;
    // Declared after the services, events and view it works with, so it is destroyed before them.
    script_page page{log, events, material_groups, position_groups, material, app_settings, std::nullopt, clipboard,
                     stepping_services};
    // Has to stay below page, because its initialiser asks the page for the firing pulse.
    std::shared_ptr<DataModels::sequence> opener = std::make_shared<DataModels::sequence>(page.firing_pulse());
};

// The cause text of a cue made with the default time, an angle of 75 and the Red comet shell, up
// to where the radius is appended.
constexpr const char* opener_cue = "SEQ: 3 (opener), POS: P1 @ 00012.500, SET: 75: Red comet";

// Each kind of zone is picked on its own, so one position can show zones from different cues. P1
// takes its muzzle break from Red comet (12.5 against 5) but its blind zone from Blue comet (117
// against 68).
TEST(script_page_trajectory_test, each_position_gets_its_largest_zones_around_its_marker_pin_in_their_layers)
{
    trajectory_page t;
    const auto p1 = t.add_position("P1", std::pair{100.0, 200.0});
    const auto p2 = t.add_position("P2", std::pair{300.0, 50.0});
    t.add_cue(p1, shell("Red comet"), 75.0);                  // blind 68
    t.add_cue(p1, shell("Blue comet", 10.0), 60.0, 14.0);     // blind 117, smaller burst
    t.add_cue(p2, shell("Big shell", 300.0), 75.0, 20.0);     // muzzle break 150 > blind 68
    t.show_zones();

    const auto zones = t.zones();
    // Two positions with three kinds each. The assert ends the test on a wrong count, so the loop
    // below can't index past the end.
    ASSERT_EQ(zones.size(), 6u);
    struct expected {
        PlacementSurface::trajectory_zone_types kind;
        double radius;
        double cx;
        double cy;
        double z;
        std::string cause;
    };
    // Near blind is the blind radius plus the muzzle break of the same cue: 117 + 5 = 122 for Blue
    // comet, not 117 + 12.5 from two cues. The layer of a blind zone depends on the muzzle break
    // at its position: 117 is larger than 12.5, while 68 is smaller than 150.
    const std::vector<expected> table{
        {PlacementSurface::trajectory_zone_type_muzzle_break, 12.5, 105, 210,
         placement_item_z_order::trajectory_zone_muzzle_break, std::string(opener_cue) + ", RADIUS: 12.5"},
        {PlacementSurface::trajectory_zone_type_blind, 117, 105, 210, placement_item_z_order::trajectory_zone_blind_larger,
         "SEQ: 3 (opener), POS: P1 @ 00014.000, SET: 60: Blue comet, RADIUS: 117"},
        {PlacementSurface::trajectory_zone_type_near_blind, 122, 105, 210,
         placement_item_z_order::trajectory_zone_near_blind,
         "SEQ: 3 (opener), POS: P1 @ 00014.000, SET: 60: Blue comet, RADIUS: 122"},
        {PlacementSurface::trajectory_zone_type_muzzle_break, 150, 305, 60,
         placement_item_z_order::trajectory_zone_muzzle_break,
         "SEQ: 3 (opener), POS: P2 @ 00020.000, SET: 75: Big shell, RADIUS: 150"},
        {PlacementSurface::trajectory_zone_type_blind, 68, 305, 60, placement_item_z_order::trajectory_zone_blind_smaller,
         "SEQ: 3 (opener), POS: P2 @ 00020.000, SET: 75: Big shell, RADIUS: 68"},
        {PlacementSurface::trajectory_zone_type_near_blind, 218, 305, 60,
         placement_item_z_order::trajectory_zone_near_blind,
         "SEQ: 3 (opener), POS: P2 @ 00020.000, SET: 75: Big shell, RADIUS: 218"},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& z = *zones[i];
        const auto& e = table[i];
        EXPECT_EQ(z.get_zone(), e.kind);
        // The box is the square around the circle. For a centre of 105 and a radius of 12.5 it
        // starts at 92.5 and is 25 wide.
        EXPECT_DOUBLE_EQ(z.left_get(), e.cx - e.radius);
        EXPECT_DOUBLE_EQ(z.top_get(), e.cy - e.radius);
        EXPECT_DOUBLE_EQ(z.width_get(), 2 * e.radius);
        EXPECT_DOUBLE_EQ(z.height_get(), 2 * e.radius);
        EXPECT_DOUBLE_EQ(z.z_order_get(), e.z);
        EXPECT_EQ(z.get_cause(), e.cause);
        EXPECT_FALSE(z.interaction_allowed());
    }
    EXPECT_TRUE(t.dialogs.shown().empty()) << "every cue got its zones: nothing to report";
    EXPECT_FALSE(t.page.changes_made()) << "zones are never saved, so they change nothing";
    // The results of the flights are not kept once the zones have been drawn from them.
    EXPECT_TRUE(t.page.trajectory_results().empty());
}

// A later cue has to be strictly larger to replace an earlier one. Green comet flies exactly like
// Red comet, so the causes keep naming Red comet at 12.5 s.
TEST(script_page_trajectory_test, a_tie_keeps_the_earlier_cue_and_straight_up_without_variance_has_no_blind_zone)
{
    trajectory_page t;
    const auto p1 = t.add_position("P1", std::pair{100.0, 100.0});
    const auto p2 = t.add_position("P2", std::pair{200.0, 100.0});
    t.add_cue(p1, shell("Red comet"), 75.0);
    t.add_cue(p1, shell("Green comet"), 75.0, 30.0);  // the same flight, later
    t.add_cue(p2, shell("Gold willow"), 90.0);
    t.show_zones();

    const auto zones = t.zones();
    // Three zones for P1 and two for P2, whose straight-up shell comes down where it started. P2's
    // zones therefore begin at index 3.
    ASSERT_EQ(zones.size(), 5u);
    EXPECT_EQ(zones[1]->get_cause(), std::string(opener_cue) + ", RADIUS: 68");
    EXPECT_EQ(zones[2]->get_cause(), std::string(opener_cue) + ", RADIUS: 80.5");
    EXPECT_EQ(zones[3]->get_zone(), PlacementSurface::trajectory_zone_type_muzzle_break);
    EXPECT_EQ(zones[4]->get_zone(), PlacementSurface::trajectory_zone_type_near_blind) << "no blind zone at 90 degrees";
    EXPECT_DOUBLE_EQ(zones[4]->width_get(), zones[3]->width_get()) << "near blind is the muzzle break";

    // Showing again replaces the first set. P2 now has a blind zone as well, which takes index 4
    // and moves near blind to index 5.
    t.show_zones([](trajectory_dialog& d) { d.set_variance_text("5"); });
    const auto tilted = t.zones();
    ASSERT_EQ(tilted.size(), 6u) << "with variance 5 the straight-up cue flies at 85 degrees";
    EXPECT_DOUBLE_EQ(tilted[4]->width_get(), 2 * 24.0);
    EXPECT_EQ(tilted[4]->get_zone(), PlacementSurface::trajectory_zone_type_blind);
}

// In still air and without variance this cue has a blind radius of 68. Wind 10 and variance 3
// together carry it to 88.
TEST(script_page_trajectory_test, the_wind_blows_the_blind_zone_out_and_both_values_prefill_the_next_dialog)
{
    trajectory_page t;
    t.add_cue(t.add_position("P1", std::pair{100.0, 100.0}), shell("Red comet"), 75.0);
    t.show_zones([](trajectory_dialog& d) {
        d.set_wind_speed_text("10");
        d.set_variance_text("3");
    });
    ASSERT_EQ(t.zones().size(), 3u);
    EXPECT_DOUBLE_EQ(t.zones()[1]->width_get(), 2 * 88.0);
    EXPECT_DOUBLE_EQ(t.page.trajectory_wind_speed(), 10.0);
    EXPECT_DOUBLE_EQ(t.page.trajectory_variance(), 3.0);

    std::string wind_shown;
    std::string variance_shown;
    // Reads the texts without calling the load methods, so the dialog must already hold the
    // earlier values when it opens. The whole numbers come back without decimals.
    t.logic_dialogs.script<trajectory_dialog>([&](trajectory_dialog& d) {
        wind_shown = d.wind_speed_text();
        variance_shown = d.variance_text();
        return logic_dialog_result::close;
    });
    t.page.site_plan_trajectory_show_pressed();
    EXPECT_EQ(wind_shown, "10");
    EXPECT_EQ(variance_shown, "3");
    EXPECT_EQ(t.background.pending(), 0u) << "cancelling computes nothing";
    EXPECT_EQ(t.zones().size(), 3u) << "and leaves the zones shown";
    EXPECT_FALSE(t.page.changes_made());
}

TEST(script_page_trajectory_test, showing_twice_leaves_one_set_and_removing_empties_the_plan_and_the_surface)
{
    trajectory_page t;
    t.add_cue(t.add_position("P1", std::pair{100.0, 100.0}), shell("Red comet"), 75.0);
    t.add_cue(t.add_position("P2", std::pair{200.0, 100.0}), shell("Red comet"), 60.0);
    t.show_zones();
    t.show_zones();
    EXPECT_EQ(t.zones().size(), 6u);
    EXPECT_EQ(t.zones_on_surface(), 6u);

    // Taken while the six zones are in the list, so the difference after removal shows that
    // exactly those six went.
    const auto items_before = t.page.site_plan_placement_items().size();
    t.page.site_plan_trajectory_remove_pressed();
    EXPECT_TRUE(t.zones().empty());
    EXPECT_EQ(t.zones_on_surface(), 0u);
    EXPECT_EQ(t.page.site_plan_placement_items().size(), items_before - 6) << "the graticule and markers stay";
    EXPECT_TRUE(t.page.position_find_placement_item("p1")) << "markers are found by name ignoring case";

    // Draws the zones afresh after the removal, so the run with nothing selected has something to
    // clear.
    t.show_zones();
    t.show_zones([](trajectory_dialog& d) { d.set_selected_rows({}); });
    EXPECT_TRUE(t.zones().empty()) << "none selected: the old zones still go";
}

// The cues of P1 cover the reasons a cue can fail beside one that works, P2 is chosen but has no
// marker, and P3 has a marker but isn't chosen. Being left out by the user is no failure, so P3 is
// missing from the report.
TEST(script_page_trajectory_test, only_selected_positions_with_a_marker_get_zones_and_the_rest_is_reported)
{
    trajectory_page t;
    const auto p1 = t.add_position("P1", std::pair{100.0, 100.0});
    const auto p2 = t.add_position("P2", std::nullopt);
    const auto p3 = t.add_position("P3", std::pair{300.0, 100.0});
    t.add_cue(p1, shell("Red comet"), 75.0);
    t.add_cue(p1, shell("Falling leaves"), 200.0, 13.0);
    // An empty material has neither ballistic data nor a description, which is why the expected
    // text has two spaces after "SET: 75:".
    t.add_cue(p1, std::make_shared<material_item>(), 75.0, 14.0);
    t.add_cue(p1, shell("Feather", 2.0, 1.0, 100.0), 75.0, 15.0);
    t.add_cue(p2, shell("Red comet"), 75.0, 16.0);
    t.add_cue(p3, shell("Red comet"), 75.0, 17.0);
    // Rows follow the order in which the positions were added, so these are P1 and P2. P2 is
    // offered although it has no marker.
    t.show_zones([](trajectory_dialog& d) { d.set_selected_rows({0, 1}); });

    ASSERT_EQ(t.zones().size(), 3u) << "P3 was not chosen, P2 has no marker";
    EXPECT_DOUBLE_EQ(t.zones()[0]->left_get(), 105.0 - 12.5);
    ASSERT_EQ(t.dialogs.shown().size(), 1u);
    const auto& report = t.dialogs.shown()[0];
    EXPECT_EQ(report.title, "Trajectory zones.");
    EXPECT_EQ(report.close_button_text, "Dismiss");
    // The count is in cues: three of P1 and the one of P2. The entry for P2 names the position
    // instead of its cue, since the missing marker concerns the position as a whole.
    EXPECT_EQ(report.content,
              "4 cues have no trajectory: "
              "SEQ: 3 (opener), POS: P1 @ 00013.000, SET: 200: Falling leaves (angle above 180); "
              "SEQ: 3 (opener), POS: P1 @ 00014.000, SET: 75:  (no ballistic data); "
              "SEQ: 3 (opener), POS: P1 @ 00015.000, SET: 75: Feather (no flight); "
              "POS: P2 has no marker");
    t.dialogs.answer_open(content_dialog_result::none);
}

// The muzzle break needs just the burst diameter, so it is there even when no flight can be
// computed. Near blind is missing too, unlike for a shell fired straight up, whose flight does
// have a result.
TEST(script_page_trajectory_test, a_flight_without_result_keeps_its_muzzle_zone)
{
    trajectory_page t;
    t.add_cue(t.add_position("P1", std::pair{100.0, 100.0}), shell("Feather", 2.0, 1.0, 100.0), 75.0);
    t.show_zones();
    ASSERT_EQ(t.zones().size(), 1u);
    EXPECT_EQ(t.zones()[0]->get_zone(), PlacementSurface::trajectory_zone_type_muzzle_break);
    EXPECT_DOUBLE_EQ(t.zones()[0]->width_get(), 2.0);
    ASSERT_EQ(t.dialogs.shown().size(), 1u);
    // Compares the first 30 characters, up to the start of the cue's text. The wording stays
    // plural for a single cue.
    EXPECT_EQ(t.dialogs.shown()[0].content.substr(0, 30), "1 cues have no trajectory: SEQ");
    t.dialogs.answer_open(content_dialog_result::none);
}

// Four equal cues with the clock moving half an interval per reading: the second and the fourth
// cue each complete an interval, so 50% and 100% are reported and 25% and 75% are skipped.
TEST(script_page_trajectory_test, the_flights_run_off_the_ui_thread_with_progress_at_most_every_interval)
{
    trajectory_page t;
    const auto p1 = t.add_position("P1", std::pair{100.0, 100.0});
    for (int i = 0; i < 4; ++i) {
        t.add_cue(p1, shell("Red comet"), 75.0, 10.0 + i);
    }
    t.logic_dialogs.script<trajectory_dialog>([](trajectory_dialog& d) {
        d.positions_grid_view_loaded();
        return logic_dialog_result::primary;
    });
    t.page.site_plan_trajectory_show_pressed();
    EXPECT_EQ(t.view.texts["trajectory_progress"], "0%");
    EXPECT_TRUE(t.view.visible("trajectory_progress"));
    // The button stays off while flights run, so a second run can't be started over the first.
    EXPECT_FALSE(t.view.enabled("site_plan_trajectory_show"));
    EXPECT_TRUE(t.page.trajectory_running());
    EXPECT_TRUE(t.zones().empty()) << "nothing is drawn before the flights are done";

    t.stepping.step = std::chrono::duration_cast<monotonic_time_source::clock::duration>(
        script_page::trajectory_progress_interval / 2);
    // All four flights are one piece of background work, so a single run_one finishes them and
    // leaves their reports waiting in the UI queue.
    ASSERT_TRUE(t.background.run_one());
    std::vector<std::string> shown;
    // Runs the UI queue one piece at a time and notes the text after each, as a later report would
    // overwrite an earlier one. The last piece draws the zones and leaves the text alone, hence
    // the second 100.0%.
    while (t.ui.run_one()) {
        shown.push_back(t.view.texts["trajectory_progress"]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"050.0%", "100.0%", "100.0%"}))
        << "every other cue at half an interval a reading, then the zones";
    EXPECT_FALSE(t.view.visible("trajectory_progress"));
    EXPECT_TRUE(t.view.enabled("site_plan_trajectory_show"));
    EXPECT_FALSE(t.page.trajectory_running());
    EXPECT_EQ(t.zones().size(), 3u);
}

// P1 is the one position chosen and has one of the four cues. Progress is measured against the
// whole script, so its cue brings it to 25%, not to 100%.
TEST(script_page_trajectory_test, progress_counts_every_cue_of_the_script)
{
    trajectory_page t;
    const auto p1 = t.add_position("P1", std::pair{100.0, 100.0});
    const auto p2 = t.add_position("P2", std::pair{200.0, 100.0});
    for (int i = 0; i < 4; ++i) {
        t.add_cue(i == 0 ? p1 : p2, shell("Red comet"), 75.0, 10.0 + i);
    }
    t.logic_dialogs.script<trajectory_dialog>([](trajectory_dialog& d) {
        d.set_selected_rows({0});
        return logic_dialog_result::primary;
    });
    t.page.site_plan_trajectory_show_pressed();
    // A whole interval per reading makes a report due at the first cue already.
    t.stepping.step = std::chrono::duration_cast<monotonic_time_source::clock::duration>(
        script_page::trajectory_progress_interval);
    t.background.run_one();
    // Runs just the first report, before later ones can replace its text.
    ASSERT_TRUE(t.ui.run_one());
    EXPECT_EQ(t.view.texts["trajectory_progress"], "025.0%") << "one cue of four handled";
}

TEST(script_page_trajectory_test, flights_on_another_thread_reach_the_page_only_through_its_ui_thread)
{
    // Declared before the page fixture, so it is destroyed after it and the fixture's reference
    // stays valid.
    thread_executor pool;
    trajectory_page t(&pool);
    const auto p1 = t.add_position("P1", std::pair{100.0, 100.0});
    for (int i = 0; i < 200; ++i) {
        // The angles run from 30 to 149 and then start over, so the flights differ and keep the
        // worker busy while the UI thread goes on.
        t.add_cue(p1, shell("Red comet"), 30.0 + i % 120, 10.0 + i);
    }
    t.stepping.step = std::chrono::duration_cast<monotonic_time_source::clock::duration>(1ms);
    t.show_zones();  // the flights may still run: nothing is drawn before the UI thread hears of them
    // Once the workers are joined, everything they post is in the UI queue. Running that queue
    // without the join could find it idle before the last flight is done.
    pool.join();
    t.ui.run_until_idle();
    EXPECT_EQ(t.zones().size(), 3u);
    EXPECT_FALSE(t.page.trajectory_running());
    EXPECT_FALSE(t.view.visible("trajectory_progress"));
}

TEST(script_page_trajectory_test, a_page_destroyed_while_its_flights_run_draws_nothing)
{
    auto t = std::make_unique<trajectory_page>();
    t->add_cue(t->add_position("P1", std::pair{100.0, 100.0}), shell("Red comet"), 75.0);
    t->logic_dialogs.script<trajectory_dialog>([](trajectory_dialog& d) {
        d.positions_grid_view_loaded();
        return logic_dialog_result::primary;
    });
    t->page.site_plan_trajectory_show_pressed();
    ASSERT_EQ(t->background.pending(), 1u);
    // The work is queued but hasn't started. The page object itself still exists, so a late call
    // into it would show up in the counts below.
    t->page.destroy();
    // Taken after destroy, so calls the page makes to the view while going down don't count.
    const int calls_before = t->view.calls;
    t->background.run_all();
    t->ui.run_until_idle();
    EXPECT_EQ(t->view.calls, calls_before) << "the view is never called after destroy";
    EXPECT_TRUE(t->dialogs.shown().empty());
}

TEST(script_page_trajectory_test, a_dialog_answered_after_the_page_went_starts_nothing)
{
    trajectory_page t;
    t.add_cue(t.add_position("P1", std::pair{100.0, 100.0}), shell("Red comet"), 75.0);
    // No answer was scripted, so the dialog stays open until press_open answers it below.
    t.page.site_plan_trajectory_show_pressed();
    ASSERT_EQ(t.logic_dialogs.open_count(), 1u);
    auto* dialog = dynamic_cast<trajectory_dialog*>(t.logic_dialogs.oldest_open());
    ASSERT_NE(dialog, nullptr);
    // Selects P1, so the primary answer would have flights to start if the page were still there.
    dialog->positions_grid_view_loaded();
    t.page.destroy();
    t.logic_dialogs.press_open(logic_dialog_result::primary);
    EXPECT_EQ(t.background.pending(), 0u);
}

}  // namespace
}  // namespace Skorvan
