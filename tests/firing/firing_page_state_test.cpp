// The firing page's pure state rules: which controls work when, the overall state line and the
// test statistics.

#include "firing/firing_controls_state.h"
#include "firing/firing_overall_state.h"
#include "firing/firing_page_brushes.h"
#include "firing/test_statistics.h"
#include "support/cue_remaps.h"
#include "support/recording_firing_page_view.h"
#include "support/scripted_firing_unit.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace Skorvan {
namespace {

namespace brushes = firing_page_brushes;
using testing::recording_firing_page_view;
using testing::scripted_firing_unit;

// One row of the table: a state and two toggle positions go in, and the fields after them are what
// the view must hold afterwards. Rows are filled by position, so a new field has to be added at
// the same place in each row.
struct control_case {
    const char* name;
    firing_controls_state state;
    // The two toggle positions are inputs but not part of the state: the operator sets them on the
    // page, and the rules read them from the view.
    bool arm_toggle_on;
    bool script_toggle_on;
    // Expected.
    bool files;          // the open and adjustments buttons
    bool close_file;
    bool arm_button;
    std::uint32_t arm_text;
    const char* arm_tooltip;  // "" when not set
    bool manual;
    bool script_button;
    bool script_toggle_enabled;
    bool tests;  // cue and load tests
    bool pin_board_toggle;
};

// Lets googletest name a failing row instead of dumping the struct's bytes.
void PrintTo(const control_case& c, std::ostream* os) { *os << c.name; }

class controls_state_table : public ::testing::TestWithParam<control_case> {};

// Applies one state to a fresh recording view and compares the controls with the row. The manual
// controls have no colour fields in the row, because their faces and texts follow from whether
// they are enabled.
TEST_P(controls_state_table, sets_each_control)
{
    const auto& c = GetParam();
    recording_firing_page_view view;
    // Both toggles have to be set before the state is applied, since the arm and script buttons
    // depend on them.
    view.set_checked("arm_button_enable_toggle", c.arm_toggle_on);
    view.set_checked("script_arm_disarm_enable_toggle", c.script_toggle_on);
    firing_controls_state_apply(view, c.state);
    EXPECT_EQ(view.enabled("open_firing_file"), c.files);
    EXPECT_EQ(view.enabled("load_adjustments_file"), c.files);
    EXPECT_EQ(view.enabled("close_firing_file"), c.close_file);
    EXPECT_EQ(view.enabled("arm_disarm_button"), c.arm_button);
    EXPECT_EQ(view.foreground("arm_disarm_textblock"), c.arm_text);
    EXPECT_EQ(view.tooltips["arm_disarm_button"], c.arm_tooltip);
    EXPECT_EQ(view.enabled("manual_firing_command_fire_button"), c.manual);
    EXPECT_EQ(view.enabled("manual_firing_command_text_box"), c.manual);
    // Armed, each manual button has its lamp's colour as its face; disarmed, all are grey.
    EXPECT_EQ(view.backgrounds["manual_firing_command_fire_button"], c.manual ? brushes::red : brushes::transparent);
    EXPECT_EQ(view.backgrounds["manual_firing_command_on_button"], c.manual ? brushes::yellow : brushes::transparent);
    EXPECT_EQ(view.backgrounds["manual_firing_command_off_button"], c.manual ? brushes::black : brushes::transparent);
    EXPECT_EQ(view.foreground("manual_firing_command_fire_textblock"), c.manual ? brushes::white : brushes::gray);
    EXPECT_EQ(view.foreground("manual_firing_command_on_textblock"), c.manual ? brushes::black : brushes::gray);
    EXPECT_EQ(view.enabled("script_arm_disarm_button"), c.script_button);
    EXPECT_EQ(view.enabled("script_arm_disarm_enable_toggle"), c.script_toggle_enabled);
    EXPECT_EQ(view.enabled("do_cue_test"), c.tests);
    EXPECT_EQ(view.enabled("do_load_test"), c.tests);
    EXPECT_EQ(view.enabled("pin_board_arm_toggle"), c.pin_board_toggle);
    // The two enable toggles exclude each other. An armed system holds the arm toggle off and
    // disabled, while a system that is not armed, and that includes one still arming, holds the
    // pin board toggle off.
    if (c.state.system_armed) {
        EXPECT_FALSE(view.is_checked("arm_button_enable_toggle"));
        EXPECT_FALSE(view.enabled("arm_button_enable_toggle"));
    } else {
        EXPECT_FALSE(view.is_checked("pin_board_arm_toggle"));
    }
}

// Fields that are not named keep their defaults, so this is a system with nothing armed, no show
// and no script.
constexpr firing_controls_state disarmed{};
constexpr firing_controls_state disarmed_show{.has_fire_file = true};
// Arming is a state between the two: system_armed is still false, but files and tests are already
// off, and the arm button works without its toggle so that the operator can break off.
constexpr firing_controls_state arming_show{.arming = true, .has_fire_file = true};
constexpr firing_controls_state armed{.system_armed = true};
constexpr firing_controls_state armed_show{.system_armed = true, .has_fire_file = true};
// The script states build on each other: a script set up implies an armed system with a show, and
// script_clock_runs chooses between pause and resume.
constexpr firing_controls_state script_set_up{
    .system_armed = true, .script_armed = true, .script_clock_runs = true, .has_fire_file = true};

// Rows next to each other mostly differ in one input. With the system armed, the script toggle
// does nothing without a show; with one it can be used, and switching it on enables the script
// button. Once a script is set up the toggle is locked, but the button stays enabled with the
// toggle off, because it is now the way to disable the script. The arm text is gray when the
// button is off, red before the system is armed and black afterwards.
INSTANTIATE_TEST_SUITE_P(
    firing_page, controls_state_table,
    ::testing::Values(
        control_case{"disarmed_toggle_off", disarmed, false, false, true, false, false, brushes::gray, "", false, false,
                     false, true, false},
        control_case{"disarmed_toggle_on_with_show", disarmed_show, true, false, true, true, true, brushes::red,
                     "Arm the system", false, false, false, true, false},
        control_case{"arming_keeps_files_and_tests_off_and_the_button_usable", arming_show, false, false, false, false,
                     true, brushes::red, "Disarm the system", false, false, false, false, false},
        control_case{"armed_without_show_keeps_script_off", armed, false, true, false, false, true, brushes::black,
                     "Disarm the system", true, false, false, false, true},
        control_case{"armed_with_show_offers_the_script_toggle", armed_show, false, false, false, false, true,
                     brushes::black, "Disarm the system", true, false, true, false, true},
        control_case{"armed_with_show_and_script_toggle_on", armed_show, false, true, false, false, true, brushes::black,
                     "Disarm the system", true, true, true, false, true},
        control_case{"script_set_up", script_set_up, false, false, false, false, true, brushes::black,
                     "Disarm the system", true, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Applies changing states to one view in turn. The view keeps what it was last given, so each call
// must also reset what the state before it had set.
TEST(controls_state, script_and_pin_board_details)
{
    recording_firing_page_view view;
    firing_controls_state state = script_set_up;
    firing_controls_state_apply(view, state);
    EXPECT_EQ(view.tooltips["script_arm_disarm_button"], "Disable script firing");
    EXPECT_EQ(view.tooltips["script_pause_resume_button"], "Pause script firing");
    // The indicator and the tooltip name what a press will do, not what the clock is doing: a
    // running clock shows pause, and a standing one shows resume.
    EXPECT_EQ(view.texts["script_pause_resume_indicator"], DataModels::glyph_text(0xE769));
    EXPECT_EQ(view.foreground("script_arm_disarm_textblock"), brushes::black);
    state.script_clock_runs = false;
    firing_controls_state_apply(view, state);
    EXPECT_EQ(view.tooltips["script_pause_resume_button"], "Resume script firing");
    EXPECT_EQ(view.texts["script_pause_resume_indicator"], DataModels::glyph_text(0xE768));

    state.pin_board_enabled = true;
    // Exactly one action is chosen at a time. Its button gets the red border and its full colour,
    // and the others have a transparent border and a pale face.
    state.pin_board_action = CUEFIRE_ACTION_ON;
    firing_controls_state_apply(view, state);
    EXPECT_TRUE(view.enabled("pin_board_group_fire_button"));
    EXPECT_EQ(view.borders["pin_board_action_on_button"], brushes::red);
    EXPECT_EQ(view.borders["pin_board_action_fire_button"], brushes::transparent);
    // The chosen action shows its colour full, the others pale.
    EXPECT_EQ(view.backgrounds["pin_board_action_on_button"], brushes::yellow);
    EXPECT_EQ(view.foreground("pin_board_action_on_textblock"), brushes::black);
    EXPECT_EQ(view.backgrounds["pin_board_action_fire_button"], brushes::pale_red);
    EXPECT_EQ(view.backgrounds["pin_board_action_off_button"], brushes::pale_gray);
    // The text colour has to suit the face: black on pale red here, but white once the off button
    // turns fully black.
    EXPECT_EQ(view.foreground("pin_board_action_fire_textblock"), brushes::black);
    state.pin_board_action = CUEFIRE_ACTION_OFF;
    firing_controls_state_apply(view, state);
    EXPECT_EQ(view.backgrounds["pin_board_action_off_button"], brushes::black);
    EXPECT_EQ(view.foreground("pin_board_action_off_textblock"), brushes::white);
    // Choosing another action takes the full colour away from the one chosen before.
    EXPECT_EQ(view.backgrounds["pin_board_action_on_button"], brushes::pale_yellow);
    // Disabling the pin board overrides the choice of action: borders and faces turn transparent
    // and the texts gray, the same look as the manual buttons of a disarmed system.
    state.pin_board_enabled = false;
    firing_controls_state_apply(view, state);
    EXPECT_FALSE(view.enabled("pin_board_group_fire_button"));
    EXPECT_EQ(view.borders["pin_board_action_on_button"], brushes::transparent);
    EXPECT_EQ(view.backgrounds["pin_board_action_on_button"], brushes::transparent);
    EXPECT_EQ(view.foreground("pin_board_action_on_textblock"), brushes::gray);
}

// One row for the overall state line: the arming progress, the armed flag and the units go in, and
// the text with its colour comes out.
struct overall_case {
    const char* name;
    // Progress is stage out of stages; -1 for both means that no arming is in progress.
    double stage;
    double stages;
    bool system_armed;
    std::vector<firing_overall_unit> units;
    firing_overall_state expected;
};

void PrintTo(const overall_case& c, std::ostream* os) { *os << c.name; }

class overall_state_table : public ::testing::TestWithParam<overall_case> {};

// The rules are tried in order and the first that holds gives the line, so progress is shown ahead
// of what the units report, even with the system already armed.
TEST_P(overall_state_table, first_rule_that_holds)
{
    const auto& c = GetParam();
    EXPECT_EQ(firing_overall_state_get({c.stage, c.stages, "ARMING", c.system_armed, c.units}), c.expected);
}

// {armed, silent, complete}
constexpr firing_overall_unit armed_complete{true, false, true};
// Still counts as armed, so the line reads ARMED with INCOMPLETE added and not NO UNIT ARMED.
constexpr firing_overall_unit armed_incomplete{true, false, false};
// Silence is read to the worse side in both directions. In an armed system this unit does not
// count as armed, giving NO UNIT ARMED; in a disarmed one its last known state still counts,
// giving NOT DISARMED.
constexpr firing_overall_unit armed_silent{true, true, true};
// In an armed system one such unit is enough to make the line incomplete, even next to a complete
// one.
constexpr firing_overall_unit disarmed_unit{false, false, true};

// The percentage is cut off and not rounded: 1 of 4 gives 25, and 2 of 3 gives 66 and not 67.
// Without units the line depends on the armed flag alone: NO UNIT ARMED in an armed system and
// DISARMED otherwise. White is used for the disarmed line, red for the others.
INSTANTIATE_TEST_SUITE_P(
    firing_page, overall_state_table,
    ::testing::Values(
        overall_case{"arming_progress", 1, 4, false, {armed_complete}, {"ARMING 25%", brushes::red}},
        overall_case{"arming_truncates", 2, 3, true, {}, {"ARMING 66%", brushes::red}},
        overall_case{"every_unit_armed_and_complete", -1, -1, true, {armed_complete, armed_complete}, {"ARMED", brushes::red}},
        overall_case{"one_incomplete", -1, -1, true, {armed_complete, armed_incomplete}, {"ARMED - INCOMPLETE", brushes::red}},
        overall_case{"one_not_armed", -1, -1, true, {armed_complete, disarmed_unit}, {"ARMED - INCOMPLETE", brushes::red}},
        overall_case{"a_silent_unit_is_not_armed", -1, -1, true, {armed_silent}, {"NO UNIT ARMED", brushes::red}},
        overall_case{"armed_without_units", -1, -1, true, {}, {"NO UNIT ARMED", brushes::red}},
        overall_case{"a_silent_unit_keeps_its_armed_state", -1, -1, false, {armed_silent, disarmed_unit},
                     {"NOT DISARMED", brushes::red}},
        overall_case{"all_disarmed", -1, -1, false, {disarmed_unit}, {"DISARMED", brushes::white}},
        overall_case{"nothing_at_all", -1, -1, false, {}, {"DISARMED", brushes::white}}),
    [](const auto& info) { return std::string(info.param.name); });

// Statistics.

constexpr auto testing_disarmed_state = static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_DISARMED);
constexpr auto testing_armed_state = static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_ARMED);

// A cue with just an address, a number and a time. It has no material set, so it is not a switch
// unless a test marks it as one.
std::shared_ptr<DataModels::fire_file_cue> show_cue(std::uint16_t address, std::int32_t cue)
{
    auto content = std::make_shared<DataModels::fire_file_cue_content>();
    content->set_firing_address(address);
    content->set_cue(cue);
    content->cue_time = 10.0;
    return std::make_shared<DataModels::fire_file_cue>(content);
}

// Holds the three things that are counted over: the show, the remap list and the unit entries. The
// entries point at the same show and remaps that are handed to the count, so a test may add cues
// and remaps after creating its units.
struct statistics_fixture : ::testing::Test {
    std::shared_ptr<DataModels::firing_unit_test_data> entry(std::uint16_t unit_address, std::uint16_t firing_address)
    {
        auto unit = std::make_shared<scripted_firing_unit>(unit_address, firing_address);
        // A new unit starts disarmed, with no battery test run and no cue tested; tests change
        // only what they are about.
        unit->set_app_state(testing_disarmed_state);
        auto data = std::make_shared<DataModels::firing_unit_test_data>();
        data->firing_unit_state = unit;
        data->cue_remap_list = remaps;
        // Each entry starts with an empty ignore list of its own, and the cue table replaces it
        // with a shared one.
        data->cue_ignore_list = std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
        data->set_firing_file(show);
        // The entry is kept here and also returned, so changes made through the returned pointer
        // are seen by the count.
        entries.push_back(data);
        return data;
    }

    // The lambda runs at once when the fixture is built, so each test gets a fresh, empty show.
    std::shared_ptr<DataModels::fire_file> show = [] {
        auto file = std::make_shared<DataModels::fire_file>();
        file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
        return file;
    }();
    std::shared_ptr<observable_collection<DataModels::cue_remap_entry>> remaps =
        std::make_shared<observable_collection<DataModels::cue_remap_entry>>();
    std::vector<std::shared_ptr<DataModels::firing_unit_test_data>> entries;
};

// No units and null for both the show and the remaps is valid input and gives the default,
// all-zero result.
TEST_F(statistics_fixture, nothing_counts_nothing)
{
    EXPECT_EQ(test_statistics_count({}, nullptr, nullptr), test_statistics{});
}

// Units are matched to the show by firing address. The show uses addresses 0 and 4, so two are
// expected although three cues name them, and 4 is missing. Two units share address 0 and neither
// is additional; the one on 7 is.
TEST_F(statistics_fixture, addresses_count_once_and_batteries_that_never_ran_fail)
{
    show->cues()->add(show_cue(0, 0));
    show->cues()->add(show_cue(0, 1));
    show->cues()->add(show_cue(4, 0));  // no unit answers on 4
    entry(0, 0);
    entry(1, 0);  // a second unit on the show's address 0
    auto extra = entry(2, 7)->firing_unit_state;
    // A passed battery needs a test that has run as well as a good result. The other two units
    // have no test run, so they count as failed and not as unknown.
    extra->set_battery_test_counter(1);
    extra->set_battery_test_result(COMMS_BATTERY_TEST_RESULT_GOOD);
    extra->set_logging_mode(true);
    extra->set_discreet_mode(true);
    // The only armed unit, which leaves two of the three disarmed.
    extra->set_app_state(testing_armed_state);

    const auto counts = test_statistics_count(entries, show.get(), remaps.get());
    EXPECT_EQ(counts.firing_units_expected_ff, 2);
    EXPECT_EQ(counts.firing_units_missing_ff, 1);
    EXPECT_EQ(counts.firing_units_additional, 1);
    EXPECT_EQ(counts.batteries_passed, 1);
    EXPECT_EQ(counts.batteries_failed, 2);
    EXPECT_EQ(counts.units_logging, 1);
    EXPECT_EQ(counts.units_discreet, 1);
    EXPECT_EQ(counts.units_arm_unlocked, 0);
    EXPECT_EQ(counts.units_disarmed, 2);
    // The cue on address 4 has no unit: it fails.
    EXPECT_GE(counts.cues_failed_ff, 1);
}

// One row for the cue counts: the show, the units, their test results, the remaps and the ignores
// go in, and four counts come out. Empty lists mean untested cues, no remaps and no ignores.
struct cue_count_case {
    const char* name;
    std::vector<std::pair<std::uint16_t, std::int32_t>> show_cues;  // firing address, cue
    bool switch_material;
    std::vector<std::uint16_t> unit_addresses;  // unit i has unit address i
    // The first number is the unit's position in unit_addresses, not its firing address.
    std::vector<std::tuple<std::size_t, std::int32_t, cue_test_result_flags>> results;  // unit, cue, flags
    std::vector<std::array<std::int32_t, 4>> remaps;  // from address, cue, to address, cue
    // Names the unit address, while show cues and remaps use firing addresses.
    std::vector<std::pair<std::uint16_t, std::int32_t>> ignores;  // unit address, cue
    std::array<std::int32_t, 4> expected;  // passed ff, failed ff, passed additional, failed additional
};

void PrintTo(const cue_count_case& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from Test
// and a second Test base would make the class ambiguous.
class cue_count_table : public statistics_fixture, public ::testing::WithParamInterface<cue_count_case> {};

TEST_P(cue_count_table, counts_each_show_cue_once_over_its_units)
{
    const auto& c = GetParam();
    for (const auto& [address, cue] : c.show_cues) {
        auto added = show_cue(address, cue);
        // Applies to each cue of the show in the row; a switch cue is not expected to give a test
        // result.
        added->changes()->material_is_switch = c.switch_material;
        show->cues()->add(added);
    }
    std::vector<std::shared_ptr<DataModels::firing_unit>> units;
    // One list for all units of the row, so the unit address in an ignore entry decides which unit
    // it applies to.
    const auto ignores = std::make_shared<observable_collection<DataModels::cue_ignore_entry>>();
    for (std::size_t i = 0; i < c.unit_addresses.size(); ++i) {
        auto data = entry(static_cast<std::uint16_t>(i), c.unit_addresses[i]);
        data->cue_ignore_list = ignores;
        units.push_back(data->firing_unit_state);
    }
    for (const auto& [unit, cue, flags] : c.results) {
        // Results are set as a whole list. The ones the unit holds are copied, one is replaced and
        // the list is set again, so several results for the same unit add up instead of wiping
        // each other out.
        std::vector<cue_test_result> values;
        for (const auto& held : units[unit]->cue_test_results()) {
            values.push_back(*held);
        }
        // The cue number is the index into the results, so a row has to stay within the unit's own
        // cues.
        values[static_cast<std::size_t>(cue)] = cue_test_result(flags, 4.7);
        units[unit]->set_cue_test_results(values);
    }
    for (const auto& r : c.remaps) {
        remaps->add(testing::make_cue_remap(static_cast<std::uint16_t>(r[0]), r[1], static_cast<std::uint16_t>(r[2]), r[3]));
    }
    for (const auto& [unit_address, cue] : c.ignores) {
        ignores->add(std::make_shared<DataModels::cue_ignore_entry>(unit_address, cue));
    }
    const auto counts = test_statistics_count(entries, show.get(), remaps.get());
    // Compared as one array, so that a failure prints the four counts together.
    EXPECT_EQ((std::array{counts.cues_passed_ff, counts.cues_failed_ff, counts.cues_passed_additional,
                          counts.cues_failed_additional}),
              c.expected);
}

constexpr auto ok = CUE_TEST_RESULT_FLAG_OK;

// A show cue passes only if its place is good on each unit with that address: with one good unit
// and one stuck unit it fails once. A remap moves the judging to the target, so a good result at
// the old place does not help when nobody answers at the new one. Outside the show a good cue
// counts as passed and a stuck one as failed, but one that merely reads high counts as nothing. An
// untested remap target fails as additional even when the show has no cues.
INSTANTIATE_TEST_SUITE_P(
    firing_page, cue_count_table,
    ::testing::Values(
        cue_count_case{"a_good_show_cue_passes", {{0, 0}}, false, {0}, {{0, 0, ok}}, {}, {}, {1, 0, 0, 0}},
        cue_count_case{"an_untested_show_cue_fails", {{0, 0}}, false, {0}, {}, {}, {}, {0, 1, 0, 0}},
        cue_count_case{"a_show_cue_without_a_unit_fails", {{4, 0}}, false, {}, {}, {}, {}, {0, 1, 0, 0}},
        cue_count_case{"two_show_cues_on_one_place_count_once", {{0, 0}, {0, 0}}, false, {0}, {{0, 0, ok}}, {}, {},
                       {1, 0, 0, 0}},
        cue_count_case{"a_good_cue_outside_the_show_is_additional", {}, false, {7}, {{0, 3, ok}}, {}, {},
                       {0, 0, 1, 0}},
        cue_count_case{"a_bad_cue_outside_the_show_counts_nothing", {{0, 0}}, false, {0},
                       {{0, 0, ok}, {0, 5, CUE_TEST_RESULT_FLAG_HIGH}}, {}, {}, {1, 0, 0, 0}},
        cue_count_case{"a_stuck_cue_outside_the_show_fails_as_additional", {}, false, {7},
                       {{0, 3, CUE_TEST_RESULT_FLAG_STUCK_OFF}}, {}, {}, {0, 0, 0, 1}},
        cue_count_case{"one_failing_unit_fails_the_show_cue", {{0, 0}}, false, {0, 0},
                       {{0, 0, ok}, {1, 0, CUE_TEST_RESULT_FLAG_STUCK_OFF}}, {}, {}, {0, 1, 0, 0}},
        cue_count_case{"a_remapped_show_cue_is_judged_at_its_target", {{0, 0}}, false, {0, 1}, {{1, 2, ok}},
                       {{0, 0, 1, 2}}, {}, {1, 0, 0, 0}},
        cue_count_case{"a_show_cue_remapped_to_nobody_fails", {{0, 0}}, false, {0}, {{0, 0, ok}}, {{0, 0, 5, 0}}, {},
                       {0, 1, 0, 0}},
        cue_count_case{"a_nothing_connected_remap_target_fails_as_additional", {}, false, {0, 1}, {}, {{0, 3, 1, 2}},
                       {}, {0, 0, 0, 1}},
        cue_count_case{"an_ignored_show_cue_passes", {{0, 0}}, false, {0}, {}, {}, {{0, 0}}, {1, 0, 0, 0}},
        cue_count_case{"a_switch_cue_passes_untested", {{0, 0}}, true, {0}, {}, {}, {}, {1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skorvan
