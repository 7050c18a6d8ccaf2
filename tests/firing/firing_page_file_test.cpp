// The firing page's show: opening, the install checks, closing, the time line, the grouped test
// view and the safety groups a show brings.

#include "firing/firing_page.h"
#include "model/fire_file_utils.h"
#include "support/fake_timecode_source.h"
#include "support/firing_page_bench.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace Skorvan {
namespace {

using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using testing::firing_page_bench;

// Builds small shows in memory, gives them to a firing page on a test bench, and checks the page's
// own lists and flags beside what the view was told. show() turns cue_spec rows into a fire_file,
// which a test hands straight to firing_file_install or saves to disk and opens through the
// scripted picker. An opened show passes through steps the test runs itself: the press, the
// background read and the page's resumption on the ui queue. A test can therefore look at the
// page, or arm it, between them. Refusals are seen as dialogs, with the earlier show still in
// place.
struct cue_spec {
    std::uint16_t firing_address = 0;
    std::int32_t cue = 0;
    double time = 10.0;
    bool is_switch = false;
};

// The pulse of 0.05 s and the default cue time of 10 s pass the install checks, so a test changes
// only what it is about. A group's number also makes its name: 2 becomes "group 2".
std::shared_ptr<fire_file> show(std::vector<cue_spec> cues, std::vector<double> pauses = {},
                                std::vector<std::int32_t> material_groups = {})
{
    auto file = std::make_shared<fire_file>();
    file->firing_pulse = 0.05;
    file->title = "Harbour";
    file->set_cues(std::make_shared<observable_collection<fire_file_cue>>());
    for (const auto& spec : cues) {
        auto content = std::make_shared<fire_file_cue_content>();
        // Addresses and cues are zero-based here while the page's messages add one, so {3, 4} is
        // reported as firing address 4 cue 5.
        content->set_firing_address(spec.firing_address);
        content->set_cue(spec.cue);
        content->cue_time = spec.time;
        content->material_is_switch = spec.is_switch;
        file->cues()->add(std::make_shared<fire_file_cue>(content));
    }
    // The list is optional, so it must exist before the loop below dereferences it. With no pauses
    // it stays present but empty.
    file->pause_points.emplace();
    for (const double at : pauses) {
        DataModels::fire_file_pause_point point;
        point.pause_point = at;
        file->pause_points->push_back(point);
    }
    for (const auto number : material_groups) {
        file->material_safety_groups->emplace_back("group " + std::to_string(number), number);
    }
    return file;
}

class show_file : public ::testing::Test {
protected:
    firing_page_bench bench;
    testing::temporary_folder folder;

    std::filesystem::path saved(const fire_file& ff, const char* name = "show.skf")
    {
        const auto path = folder / name;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void. After a failed save the test goes on with the path.
        EXPECT_EQ(DataModels::fire_file_utils::save_fire_file(ff, path), 0);
        return path;
    }

    // Picks `path`, lets the read end and the page resume.
    void open(const std::filesystem::path& path)
    {
        bench.pickers.script_open(path);
        bench.page->open_firing_file_pressed();
        // The read has to end before the ui queue runs, since its result is what the page resumes
        // with.
        bench.background.run_all();
        bench.ui.run_until_idle();
    }

    std::string last_dialog() const
    {
        // back() on an empty list is undefined, so no dialog reads as an empty string.
        return bench.dialogs.shown().empty() ? "" : bench.dialogs.shown().back().content;
    }
};

TEST_F(show_file, a_second_show_closes_the_first_then_appears_with_all_its_groups_selected)
{
    bench.dialogs.script(content_dialog_result::none);
    auto first = show({{0, 0}}, {}, {0, 1});
    ASSERT_TRUE(bench.page->firing_file_install(first));
    // Leaving only group 1 selected clears bit 0 of the flags, so the all-ones word checked after
    // the second install shows a fresh selection and not a leftover.
    bench.page->on_material_safety_group_selection_changed({1});
    bench.view.set_checked("script_arm_disarm_enable_toggle", true);

    auto second = show({{1, 2}, {1, 3}}, {5.0}, {0, 1, 2});
    second->ff_id = 77;
    ASSERT_TRUE(bench.page->firing_file_install(second));
    EXPECT_EQ(bench.page->firing_file(), second);
    EXPECT_FALSE(bench.view.is_checked("script_arm_disarm_enable_toggle")) << "the first show's close switched it off";
    ASSERT_EQ(bench.page->material_script_firing_safety_groups().size(), 3U);
    EXPECT_EQ(bench.page->material_script_firing_safety_groups()[2]->get_group_name(), "group 2");
    EXPECT_EQ(bench.view.selected_all["material_safety_groups_list_view"], 2);
    EXPECT_EQ(bench.page->material_script_safety_group_flags(), 0xFFFFFFFFU);
    // Two cues and one pause point make three time line entries, while the active firing list
    // holds the two cues alone.
    EXPECT_EQ(bench.page->time_line().size(), 3U);
    EXPECT_EQ(bench.page->active_firing_list().size(), 2U);
    EXPECT_EQ(bench.view.texts["ff_id_block"], "77");
    EXPECT_EQ(bench.view.texts["script_title_text_block"], "Harbour");
    EXPECT_TRUE(bench.view.enabled("close_firing_file"));
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST_F(show_file, closing_clears_everything_the_show_brought)
{
    // One cue, one pause point and one group, so each list checked below had something to lose.
    ASSERT_TRUE(bench.page->firing_file_install(show({{0, 0}}, {3.0}, {4})));
    bench.page->close_firing_file_pressed();
    EXPECT_EQ(bench.page->firing_file(), nullptr);
    EXPECT_TRUE(bench.page->time_line().empty());
    EXPECT_TRUE(bench.view.time_line.empty());
    EXPECT_TRUE(bench.page->active_firing_list().empty());
    EXPECT_TRUE(bench.page->material_script_firing_safety_groups().empty());
    // With no listed group left to switch off, the word goes back to all ones, not to zero.
    EXPECT_EQ(bench.page->material_script_safety_group_flags(), 0xFFFFFFFFU);
    EXPECT_EQ(bench.view.texts["script_title_text_block"], "");
    EXPECT_FALSE(bench.view.enabled("close_firing_file"));
    EXPECT_FALSE(bench.view.enabled("script_arm_disarm_enable_toggle"));
    EXPECT_EQ(bench.view.test_item_refreshes, 1) << "the test entries do not announce a cleared show";
    EXPECT_EQ(bench.view.pin_board_refreshes, 1);
}

TEST_F(show_file, an_opened_file_is_read_in_the_background_and_installed)
{
    auto ff = show({{0, 0}, {0, 1}});
    ff->ff_id = 9;
    bench.pickers.script_open(saved(*ff));
    // The press only queues the read. Until run_all carries it out, the page shows that it is
    // loading and still has no show.
    bench.page->open_firing_file_pressed();
    EXPECT_TRUE(bench.view.loading) << "from the pick until the show is in";
    EXPECT_EQ(bench.page->firing_file(), nullptr);
    ASSERT_EQ(bench.pickers.open_requests().size(), 1U);
    EXPECT_EQ(bench.pickers.open_requests()[0].file_type_filter, std::vector<std::string>{".skf"});
    bench.background.run_all();
    bench.ui.run_until_idle();
    ASSERT_NE(bench.page->firing_file(), nullptr);
    EXPECT_EQ(bench.page->firing_file()->ff_id, 9);
    EXPECT_FALSE(bench.view.loading);
}

TEST_F(show_file, a_file_that_does_not_decode_keeps_the_old_show)
{
    auto old = show({{0, 0}});
    ASSERT_TRUE(bench.page->firing_file_install(old));
    const auto bad = folder / "bad.skf";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the page reads it.
    std::ofstream(bad) << "not a fire file";
    bench.dialogs.script(content_dialog_result::none);
    open(bad);
    EXPECT_EQ(bench.page->firing_file(), old);
    EXPECT_EQ(bench.dialogs.shown().back().title, "File load error.");
    EXPECT_EQ(last_dialog(), "File could not be opened");
    EXPECT_FALSE(bench.view.loading);
}

TEST_F(show_file, a_cancelled_picker_changes_nothing)
{
    // An empty pick stands for the operator cancelling. The page must then queue no read, which
    // the pending count of 0 shows.
    bench.pickers.script_open(std::nullopt);
    bench.page->open_firing_file_pressed();
    EXPECT_EQ(bench.background.pending(), 0U);
    EXPECT_FALSE(bench.view.loading);
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST_F(show_file, a_load_that_ends_while_armed_changes_nothing)
{
    auto old = show({{0, 0}}, {}, {0});
    ASSERT_TRUE(bench.page->firing_file_install(old));
    // Deselecting everything clears bit 0, the one group listed, and gives 0xFFFFFFFE. An install
    // would select all groups again and return the word to all ones, so this value shows that none
    // took place.
    bench.page->on_material_safety_group_selection_changed({});
    bench.add_unit(0, 0);
    bench.add_control_unit();
    // The file is picked while the page is still disarmed and its read stays queued during arming.
    // The refusal is therefore made when the read ends, not when the button is pressed.
    bench.pickers.script_open(saved(*show({{0, 1}})));
    bench.page->open_firing_file_pressed();
    bench.dialogs.script(content_dialog_result::none);  // the untested cue: "Ignore"
    bench.arm();
    // This second answer is for the refusal dialog that the ended read brings up.
    bench.dialogs.script(content_dialog_result::none);
    bench.background.run_all();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.page->firing_file(), old);
    EXPECT_EQ(bench.page->material_script_safety_group_flags(), 0xFFFFFFFEU) << "no group was selected again";
    EXPECT_EQ(last_dialog(), "Disarm the system before loading.");
    EXPECT_FALSE(bench.view.loading);
}

// One row of the table: change edits a valid show just before it is installed. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits and underscores.
struct install_check_case {
    const char* name;
    std::function<void(fire_file&)> change;
    const char* reason;  // "" when the show installs
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const install_check_case& c, std::ostream* os) { *os << c.name; }

class install_check_table : public ::testing::TestWithParam<install_check_case> {};

TEST_P(install_check_table, refuses_a_show_the_units_could_not_be_sent)
{
    const auto& c = GetParam();
    firing_page_bench bench;
    // An earlier show is in place first, so that a refusal can be told from an install: the page
    // must still point to this very object.
    auto old = show({{0, 0}});
    ASSERT_TRUE(bench.page->firing_file_install(old));
    // The cases rely on this order: index 0 is an ordinary cue at 12 s, index 1 a switch at 20 s,
    // and the single pause point is at 30 s. Unchanged, the show installs.
    auto ff = show({{3, 4, 12.0}, {5, 6, 20.0, true}}, {30.0});
    c.change(*ff);
    const bool installed = bench.page->firing_file_install(ff);
    EXPECT_EQ(installed, std::string(c.reason).empty());
    EXPECT_EQ(bench.page->firing_file(), installed ? ff : old);
    if (!installed) {
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, "File load error.");
        EXPECT_EQ(bench.dialogs.shown()[0].content, std::string("The show cannot be sent to the firing units: ") + c.reason);
        EXPECT_EQ(bench.dialogs.shown()[0].close_button_text, "Dismiss");
    }
}

// Each ordered comparison with NaN is false, so a check that only asks whether a time is above the
// limit would let it through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Returns a reference, so a case edits the cue inside the show itself. The show must have at least
// one cue.
fire_file_cue_content& first_cue(fire_file& ff) { return *(*ff.cues())[0]->changes(); }

// Most limits are tried on both sides. 65.535 s is 65535 ms, the last pulse accepted, and
// 4294967.295 s is 4294967295 ms, the largest unsigned 32-bit value. A switch is also checked at
// its off time: 20 s plus a duration of 4294967 s gives the 4294987 s in the message. Address 255
// and cue 15 are the last accepted, and because messages add one, cue -1 is reported as cue 0. A
// negative time is no error.
INSTANTIATE_TEST_SUITE_P(
    show_file, install_check_table,
    ::testing::Values(
        install_check_case{"as_made", [](fire_file&) {}, ""},
        install_check_case{"pulse_of_one_ms", [](fire_file& ff) { ff.firing_pulse = 0.001; }, ""},
        install_check_case{"pulse_of_65535_ms", [](fire_file& ff) { ff.firing_pulse = 65.535; }, ""},
        install_check_case{"pulse_of_0", [](fire_file& ff) { ff.firing_pulse = 0.0; },
                           "the firing pulse (0 s) must be 1 to 65535 whole milliseconds."},
        install_check_case{"pulse_of_65536_ms", [](fire_file& ff) { ff.firing_pulse = 65.536; },
                           "the firing pulse (65.536 s) must be 1 to 65535 whole milliseconds."},
        install_check_case{"pulse_of_0_with_only_switches",
                           [](fire_file& ff) {
                               // A pulse of 0 is refused in the case above, but here only the
                               // switch remains once the first cue is removed, and a show of
                               // switches alone installs whatever its pulse.
                               ff.firing_pulse = 0.0;
                               ff.cues()->remove_at(0);
                           },
                           ""},
        install_check_case{"negative_time_fires_at_the_start", [](fire_file& ff) { first_cue(ff).cue_time = -5.0; }, ""},
        install_check_case{"time_not_finite", [](fire_file& ff) { first_cue(ff).cue_time = nan; },
                           "the time of firing address 4 cue 5 (NaN s) is out of range."},
        install_check_case{"time_at_the_wire_limit", [](fire_file& ff) { first_cue(ff).cue_time = 4294967.295; }, ""},
        install_check_case{"time_above_the_wire_limit", [](fire_file& ff) { first_cue(ff).cue_time = 4294967.5; },
                           "the time of firing address 4 cue 5 (4294967.5 s) is out of range."},
        install_check_case{"switch_off_beyond_the_limit",
                           [](fire_file& ff) { (*ff.cues())[1]->changes()->material_duration = 4294967.0; },
                           "the time of firing address 6 cue 7 (4294987 s) is out of range."},
        install_check_case{"pause_point_beyond_the_limit", [](fire_file& ff) { (*ff.pause_points)[0].pause_point = 5e9; },
                           "the time of a pause point (5000000000 s) is out of range."},
        install_check_case{"firing_address_255", [](fire_file& ff) { first_cue(ff).set_firing_address(255); }, ""},
        install_check_case{"firing_address_256", [](fire_file& ff) { first_cue(ff).set_firing_address(256); },
                           "firing address 257 cue 5 is not on any firing unit."},
        install_check_case{"cue_15", [](fire_file& ff) { first_cue(ff).set_cue(15); }, ""},
        install_check_case{"cue_16", [](fire_file& ff) { first_cue(ff).set_cue(16); },
                           "firing address 4 cue 17 is not on any firing unit."},
        install_check_case{"cue_minus_1", [](fire_file& ff) { first_cue(ff).set_cue(-1); },
                           "firing address 4 cue 0 is not on any firing unit."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(show_file, the_fsk_clock_follows_only_the_loaded_show_and_id_0_after_closing)
{
    testing::fake_timecode_source source{0x51, bench.monotonic};
    bench.fsk.add_fsk_timecode_interface(source);
    auto ff = show({{0, 0}});
    ff->ff_id = 1234;
    ASSERT_TRUE(bench.page->firing_file_install(ff));
    EXPECT_EQ(bench.view.texts["ff_id_block"], "1234");
    // An id one off from the loaded show's must give no snapshot at all, so a time code meant for
    // another show cannot drive this one.
    source.set({.time = 4.0, .ff_id = 1235});
    EXPECT_EQ(bench.fsk.timecode_snapshot_get(), nullptr);
    source.set({.time = 4.0, .ff_id = 1234});
    EXPECT_NE(bench.fsk.timecode_snapshot_get(), nullptr);

    bench.page->firing_file_close();
    EXPECT_EQ(bench.view.texts["ff_id_block"], "");
    // The source still reports 1234, which matched a moment ago. Closing alone makes it stop
    // counting, without a new report from the source.
    EXPECT_EQ(bench.fsk.timecode_snapshot_get(), nullptr);
    source.set({.time = 4.0, .ff_id = 0});
    EXPECT_NE(bench.fsk.timecode_snapshot_get(), nullptr);
    // The source is a local while the bench belongs to the fixture and outlives it, so it has to
    // be taken out before the test returns.
    bench.fsk.remove_fsk_timecode_interface(source);
}

TEST_F(show_file, the_time_line_is_by_time_and_stable_with_cues_before_pause_points)
{
    // Cue 0 is at 9 s, cue 1 at 5 s and cue 2 at 9 s, with pause points at 9 s and 1 s. Sorted,
    // that is pause 1, cue 1, cue 0, cue 2, pause 9.
    ASSERT_TRUE(bench.page->firing_file_install(show({{0, 0, 9.0}, {0, 1, 5.0}, {0, 2, 9.0}}, {9.0, 1.0})));
    const auto& line = bench.page->time_line();
    ASSERT_EQ(line.size(), 5U);
    EXPECT_EQ(line[0]->ffpp->pause_point, 1.0);
    EXPECT_EQ(line[1]->ffc->changes()->cue(), 1);
    EXPECT_EQ(line[2]->ffc->changes()->cue(), 0) << "equal times keep the show's order";
    EXPECT_EQ(line[3]->ffc->changes()->cue(), 2);
    EXPECT_TRUE(line[4]->ffpp.has_value()) << "a cue comes before a pause point of its time";
    // The ordered number is the entry's zero-based place after sorting, not its place in the show.
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i]->ordered_number(), static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(bench.view.time_line, line);
    // Addresses are compared, not contents: the entry has to refer to the page's own group list
    // and not to a copy.
    EXPECT_EQ(line[1]->material_safety_groups.get(), &bench.page->material_script_firing_safety_groups());
    EXPECT_EQ(line[0]->firing_file, nullptr) << "a pause point carries no show";
}

TEST_F(show_file, a_show_without_its_lists_installs_empty)
{
    auto ff = std::make_shared<fire_file>();
    // Both group lists are absent here, not merely empty, and no cues or pause points were set
    // either. The install has to treat each missing list as having no entries.
    ff->material_safety_groups.reset();
    ff->position_safety_groups.reset();
    ASSERT_TRUE(bench.page->firing_file_install(ff));
    EXPECT_TRUE(bench.page->time_line().empty());
    EXPECT_TRUE(bench.page->material_script_firing_safety_groups().empty());
    EXPECT_EQ(bench.page->position_script_safety_group_flags(), 0xFFFFFFFFU);
}

TEST_F(show_file, groups_the_show_does_not_list_stay_enabled)
{
    ASSERT_TRUE(bench.page->firing_file_install(show({{0, 0}}, {}, {0, 2})));
    // Selections are given by group number, not by place in the list. Choosing 2 of the listed 0
    // and 2 clears bit 0 alone.
    bench.page->on_material_safety_group_selection_changed({2});
    EXPECT_EQ(bench.page->material_script_safety_group_flags(), ~0x1U) << "only the listed group 0 is off";
    // With nothing selected, bits 0 and 2 are cleared, which is ~0x5. Bit 1 stays set because the
    // show has no group 1 that could be deselected.
    bench.page->on_material_safety_group_selection_changed({});
    EXPECT_EQ(bench.page->material_script_safety_group_flags(), ~0x5U);
}

TEST_F(show_file, the_test_view_groups_by_firing_address_in_number_order)
{
    // The first argument is the unit address and the second the zero-based firing address, so 9
    // appears under key "10". Units are added out of order in both, so neither the groups nor
    // their entries can come out right by order of arrival. Sorted as text, "10" would come before
    // "9".
    bench.add_unit(7, 9);
    bench.add_unit(2, 8);
    bench.add_unit(4, 9);
    bench.add_unit(1, 8);
    const auto& groups = bench.view.test_groups;
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].Key, "9") << "key 9 before key 10";
    EXPECT_EQ(groups[1].Key, "10");
    ASSERT_EQ(groups[0].size(), 2U);
    EXPECT_EQ(groups[0][0]->firing_unit_state->unit_address(), 1);
    EXPECT_EQ(groups[0][1]->firing_unit_state->unit_address(), 2);
    EXPECT_EQ(groups[1][0]->firing_unit_state->unit_address(), 4);
    EXPECT_EQ(groups[1][1]->firing_unit_state->unit_address(), 7);
}

}  // namespace
}  // namespace Skorvan
