// Arming and disarming the firing page against scripted units and dialogs.

#include "firing/firing_page_brushes.h"
#include "support/cue_remaps.h"
#include "support/firing_page_bench.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::firing_page_bench;
using testing::scripted_firing_unit;
using testing::scripted_interface_unit;
using enum content_dialog_result;

// The defaults match the fixture's unit at firing address 0, so such a show has a unit to go to.
// Address 9 has none and brings up the missing address warning. The cue has no test result, so it
// also counts as failed.
std::shared_ptr<DataModels::fire_file> one_cue_show(std::uint16_t address = 0, std::int32_t cue = 0)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    auto content = std::make_shared<DataModels::fire_file_cue_content>();
    content->set_firing_address(address);
    content->set_cue(cue);
    content->cue_time = 10.0;
    file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    return file;
}

// Titles in the order shown, so comparing the whole list checks how many dialogs came and in what
// order as well as their text.
std::vector<std::string> titles(const testing::scripted_content_dialog_service& dialogs)
{
    std::vector<std::string> shown;
    for (const auto& request : dialogs.shown()) {
        shown.push_back(request.title);
    }
    return shown;
}

struct arming_fixture : ::testing::Test {
    // The least that can arm without a warning: one control interface unit, and one firing unit
    // with unit address 0 and firing address 0.
    arming_fixture()
    {
        ciu = bench.add_control_unit();
        unit = bench.add_unit(0, 0);
    }

    firing_page_bench bench;
    std::shared_ptr<scripted_interface_unit> ciu;
    std::shared_ptr<scripted_firing_unit> unit;
};

TEST_F(arming_fixture, arming_clears_uploads_and_sends_groups_then_arms_and_sends_three_arm)
{
    ASSERT_TRUE(bench.page->firing_file_install(one_cue_show()));
    bench.dialogs.script(none);  // the untested cue counts as failed: "Ignore"
    bench.arm();
    EXPECT_EQ(titles(bench.dialogs), std::vector<std::string>{"Failed Cues"});
    EXPECT_TRUE(bench.page->arm_packets_allowed());
    // One cue fits one schedule part, so the clear and a single add are all that goes out. The
    // clear has to come first, or it would wipe the part just stored.
    ASSERT_EQ(unit->sent().size(), 2U);
    EXPECT_EQ(unit->sent()[0].packet_type, COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL);
    EXPECT_EQ(unit->sent()[0].response_timeout_ms, 500);
    EXPECT_EQ(unit->sent()[0].transmit_attempts, 3);
    EXPECT_EQ(unit->sent()[1].packet_type, COMMS_PACKET_TYPE_SCHEDULE_ADD);
    EXPECT_EQ(unit->safety_groups_sent().size(), 1U);
    EXPECT_EQ(bench.types(), (std::vector{COMMS_PACKET_TYPE_ARM, COMMS_PACKET_TYPE_ARM, COMMS_PACKET_TYPE_ARM}));
    // The manual clock runs from completion; the start clock waits for the first command.
    bench.monotonic.advance(2s);
    bench.tick();
    EXPECT_EQ(bench.view.texts["manual_firing_start_clock_textbox"], "0000");
    // Disarmed units with an armed system: the crew must see that nothing is armed.
    EXPECT_EQ(bench.view.texts["overall_state_textblock"], "NO UNIT ARMED");
    // The text follows what units report, not what the page asked for: the system is armed from
    // the line above, but the text changes to "ARMED" only once the unit's own state says so.
    unit->set_app_state(static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_ARMED));
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.texts["overall_state_textblock"], "ARMED");
    EXPECT_EQ(bench.view.foreground("overall_state_textblock"), firing_page_brushes::red);
    EXPECT_TRUE(bench.view.enabled("manual_firing_command_fire_button"));
    // While armed, the show cannot be exchanged for another one.
    EXPECT_FALSE(bench.view.enabled("open_firing_file"));
}

TEST(firing_page_arming, progress_counts_each_unit)
{
    firing_page_bench bench;
    bench.add_control_unit();
    for (std::uint16_t address = 0; address < 3; ++address) {
        bench.add_unit(address, address);
    }
    // Four units share the progress, the control unit and three firing units, so each finished one
    // adds 25%.
    bench.arm();
    const auto progress = bench.view.history("overall_state_textblock");
    const std::vector<std::string> expected{"ARMING 0%", "ARMING 25%", "ARMING 50%", "ARMING 75%", "ARMING 100%"};
    // Guards the iterator arithmetic below: a history shorter than six entries would put the start
    // of the range before its beginning.
    ASSERT_GE(progress.size(), expected.size() + 1);
    // Takes the last six entries without the final one, which is the state text written after
    // "ARMING 100%". Earlier entries date from setting up the page.
    EXPECT_EQ(std::vector(progress.end() - static_cast<std::ptrdiff_t>(expected.size() + 1), progress.end() - 1),
              expected);

    firing_page_bench three;
    for (std::uint16_t address = 0; address < 3; ++address) {
        three.add_unit(address, address);
    }
    three.dialogs.script(secondary);  // no control interface unit: go on anyway
    three.arm();
    const auto steps = three.view.history("overall_state_textblock");
    // With three units the steps are thirds, cut and not rounded: 66.67 shows as "ARMING 66%".
    EXPECT_NE(std::find(steps.begin(), steps.end(), "ARMING 33%"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "ARMING 66%"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "ARMING 100%"), steps.end());
}

TEST(firing_page_arming, without_a_control_unit_the_operator_is_asked_and_no_arm_is_ever_sent)
{
    for (const bool timecode_unit : {false, true}) {
        SCOPED_TRACE(timecode_unit ? "timecode unit only" : "no interface unit");
        firing_page_bench bench;
        std::shared_ptr<scripted_interface_unit> terrowin;
        // An interface unit that is no control unit does not lift the warning. It is still polled
        // once during arming, which the end of the loop checks.
        if (timecode_unit) {
            terrowin = std::make_shared<scripted_interface_unit>();
            bench.interface_units.add(terrowin);
        }
        auto unit = bench.add_unit(0, 0);
        bench.dialogs.script(secondary);
        bench.arm();
        // Ignoring the warning lets arming run to its end, but arm packets stay forbidden: the
        // units are cleared and the system counts as armed on the page alone.
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        const auto& warning = bench.dialogs.shown()[0];
        EXPECT_EQ(warning.title, "Arming");
        EXPECT_EQ(warning.content, "No control interface unit allows arming.\nThe firing units will not be armed.");
        EXPECT_EQ(warning.primary_button_text, "Abort");
        EXPECT_EQ(warning.secondary_button_text, "Ignore");
        EXPECT_EQ(warning.close_button_text, "");
        EXPECT_FALSE(bench.page->arm_packets_allowed());
        EXPECT_EQ(unit->sent().size(), 1U);  // cleared; no show, so nothing uploaded
        // Enough ticks for a repeated packet to show up. DISARM is absent as well as ARM, so a
        // page without a control unit sends neither.
        bench.tick(30);
        EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_ARM), 0U);
        EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_DISARM), 0U);
        if (terrowin) {
            EXPECT_EQ(terrowin->status_polls(), 1);
        }
    }
}

TEST(firing_page_arming, the_no_control_unit_warning_aborts_unless_ignored)
{
    // A dismissed dialog counts as "Abort" here; going on takes the secondary button. The question
    // comes before the first packet, so the unit has received nothing, not even a clear.
    for (const auto answer : {primary, none}) {
        firing_page_bench bench;
        auto unit = bench.add_unit(0, 0);
        bench.dialogs.script(answer);
        bench.press_arm();
        EXPECT_FALSE(bench.page->system_armed());
        EXPECT_FALSE(bench.page->arming());
        EXPECT_TRUE(unit->sent().empty());
        EXPECT_EQ(bench.view.texts["overall_state_textblock"], "DISARMED");
    }
}

TEST_F(arming_fixture, without_a_show_every_unit_is_cleared_with_groups_zero_and_no_schedule)
{
    // Groups other than zero to begin with, so that the zeros sent below are a real overwrite.
    // Without a show the unit must not keep the groups of an earlier one.
    unit->set_cue_safety_groups(3, 0xFF, 0xFF);
    bench.arm();
    ASSERT_EQ(unit->sent().size(), 1U);
    EXPECT_EQ(unit->sent()[0].packet_type, COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL);
    ASSERT_EQ(unit->safety_groups_sent().size(), 1U);
    for (const auto& groups : unit->safety_groups_sent()[0]) {
        EXPECT_EQ(groups, (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    }
}

struct dialog_case {
    const char* name;
    std::function<void(scripted_interface_unit&, scripted_firing_unit&)> fault;
    // Used up in order, one answer per dialog, so this list and the titles have the same length.
    std::vector<content_dialog_result> answers;
    std::vector<std::string> titles;
    bool armed;
    // Null arms without a show, which leaves out the show's own warnings and the schedule upload.
    std::shared_ptr<DataModels::fire_file> show = nullptr;
    int polls = 1;  // status polls of the firing unit while arming
};

void PrintTo(const dialog_case& c, std::ostream* os) { *os << c.name; }

class arming_dialogs : public arming_fixture, public ::testing::WithParamInterface<dialog_case> {};

TEST_P(arming_dialogs, each_answer_leads_to_its_next_step)
{
    const auto& c = GetParam();
    if (c.show) {
        ASSERT_TRUE(bench.page->firing_file_install(c.show));
    }
    // The fault is set after the show is installed and before the press, so that it meets the
    // arming and not the preparation.
    c.fault(*ciu, *unit);
    for (const auto answer : c.answers) {
        bench.dialogs.script(answer);
    }
    // Taken just before the press, so that polls made while setting up do not count.
    const auto polls = unit->status_polls();
    bench.press_arm();
    EXPECT_EQ(titles(bench.dialogs), c.titles);
    if (c.armed) {
        EXPECT_EQ(unit->status_polls(), polls + c.polls + 1);  // and the completion's poll
    } else if (c.polls > 1) {
        // An abort with a single expected poll is left unchecked, because arming may have ended at
        // the interface unit or at a show warning before the firing unit was polled.
        EXPECT_EQ(unit->status_polls(), polls + c.polls);
    }
    EXPECT_EQ(bench.dialogs.open_count(), 0U);
    EXPECT_EQ(bench.page->system_armed(), c.armed);
    EXPECT_FALSE(bench.page->arming());
    if (!c.armed) {
        EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_ARM), 0U);
        EXPECT_EQ(bench.view.texts["overall_state_textblock"], "DISARMED");
    }
}

// A scripted silence lasts for one poll, so a retry gets an answer and arming goes on. A lock is a
// lasting state: a retry meets it again and the same dialog returns.
const auto ciu_silent = [](scripted_interface_unit& ciu, scripted_firing_unit&) { ciu.script_status(false); };
const auto ciu_locked = [](scripted_interface_unit& ciu, scripted_firing_unit&) { ciu.set_arm_lock_state(false); };
const auto unit_silent = [](scripted_interface_unit&, scripted_firing_unit& unit) { unit.script_status(false); };
const auto unit_locked = [](scripted_interface_unit&, scripted_firing_unit& unit) { unit.set_arm_lock_state(false); };
// Fails one clear; the next one sent after a retry goes through.
const auto clear_fails = [](scripted_interface_unit&, scripted_firing_unit& unit) {
    unit.script_send(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL, {false, 3, std::nullopt});
};
const auto groups_fail = [](scripted_interface_unit&, scripted_firing_unit& unit) { unit.script_safety_groups(false); };
// Takes effect only with a show, since without one no schedule part is sent.
const auto part_fails_once = [](scripted_interface_unit&, scripted_firing_unit& unit) {
    unit.script_send(COMMS_PACKET_TYPE_SCHEDULE_ADD, {false, 3, std::nullopt});
};
const auto no_fault = [](scripted_interface_unit&, scripted_firing_unit&) {};
// The warning about incomplete units has the same title as a failed clear or upload. The titles
// cannot tell them apart, so the tests below also compare the text.
const std::string incomplete = "Firing code upload.";

// The buttons mean different things by dialog. For a failing firing unit, primary retries,
// secondary aborts and a dismissal ignores the fault. A dismissed silent interface unit is retried
// instead. For missing addresses and failed cues, primary aborts and a dismissal goes on. The
// closing warning about incomplete units needs secondary to go on, and its dismissal aborts.
// Ignoring a unit's fault therefore takes two answers to arm, such as {none, secondary}.
INSTANTIATE_TEST_SUITE_P(
    firing_page, arming_dialogs,
    ::testing::Values(
        dialog_case{"interface_unit_silent_retry", ciu_silent, {primary}, {"Communication error."}, true},
        dialog_case{"interface_unit_silent_dismissed_retries", ciu_silent, {none}, {"Communication error."}, true},
        dialog_case{"interface_unit_silent_abort", ciu_silent, {secondary}, {"Communication error."}, false},
        dialog_case{"interface_unit_locked_abort", ciu_locked, {secondary}, {"Lock error."}, false},
        dialog_case{"firing_unit_silent_retry", unit_silent, {primary}, {"Communication error."}, true, nullptr, 2},
        dialog_case{"firing_unit_silent_abort", unit_silent, {secondary}, {"Communication error."}, false},
        dialog_case{"firing_unit_silent_ignored_is_incomplete", unit_silent, {none, secondary},
                    {"Communication error.", incomplete}, true},
        dialog_case{"incomplete_warning_dismissed_aborts", unit_silent, {none, none},
                    {"Communication error.", incomplete}, false},
        dialog_case{"firing_unit_locked_ignored", unit_locked, {none, secondary}, {"Lock error.", incomplete}, true},
        dialog_case{"firing_unit_locked_abort", unit_locked, {secondary}, {"Lock error."}, false},
        dialog_case{"clear_fails_retry", clear_fails, {primary}, {"Firing code upload."}, true},
        dialog_case{"clear_fails_ignored", clear_fails, {none, secondary}, {"Firing code upload.", incomplete}, true},
        dialog_case{"groups_fail_abort", groups_fail, {secondary}, {"Safety groups."}, false},
        dialog_case{"groups_fail_retry", groups_fail, {primary}, {"Safety groups."}, true},
        dialog_case{"groups_fail_ignored_is_incomplete", groups_fail, {none, secondary}, {"Safety groups.", incomplete},
                    true},
        dialog_case{"interface_unit_locked_retry_asks_again", ciu_locked, {primary, secondary},
                    {"Lock error.", "Lock error."}, false},
        dialog_case{"firing_unit_locked_retry_polls_again", unit_locked, {primary, secondary},
                    {"Lock error.", "Lock error."}, false, nullptr, 2},
        dialog_case{"clear_fails_abort", clear_fails, {secondary}, {"Firing code upload."}, false},
        dialog_case{"missing_addresses_abort", no_fault, {primary}, {"Missing Firing Addresses"}, false,
                    one_cue_show(9, 0)},
        dialog_case{"missing_addresses_ignored", no_fault, {none, none}, {"Missing Firing Addresses", "Failed Cues"},
                    true, one_cue_show(9, 0)},
        dialog_case{"failed_cues_abort", no_fault, {primary}, {"Failed Cues"}, false, one_cue_show()},
        dialog_case{"failed_cues_ignored", no_fault, {none}, {"Failed Cues"}, true, one_cue_show()},
        dialog_case{"part_fails_retry", part_fails_once, {none, primary}, {"Failed Cues", "Firing code upload."}, true,
                    one_cue_show()},
        dialog_case{"part_fails_abort", part_fails_once, {none, secondary}, {"Failed Cues", "Firing code upload."},
                    false, one_cue_show()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(arming_fixture, failure_dialogs_name_the_unit_and_offer_their_buttons)
{
    // Stored from zero, so the dialogs name this unit as 7.
    unit->set_unit_address(6);
    unit->script_status(false);
    // Silent and locked together: ignoring the silence does not skip the lock check, which uses
    // the state the page already has. Hence two dialogs for this unit before the closing warning.
    unit->set_arm_lock_state(false);
    bench.dialogs.script(none);       // C1 ignored
    bench.dialogs.script(none);       // C2 ignored
    bench.dialogs.script(secondary);  // go on incomplete
    bench.press_arm();
    ASSERT_EQ(bench.dialogs.shown().size(), 3U);
    const auto& c1 = bench.dialogs.shown()[0];
    EXPECT_EQ(c1.content, "Unit address (UA): 7 is not responding.");
    EXPECT_EQ(c1.primary_button_text, "Retry");
    EXPECT_EQ(c1.secondary_button_text, "Abort");
    EXPECT_EQ(c1.close_button_text, "Ignore");
    EXPECT_EQ(bench.dialogs.shown()[1].content, "Unit address (UA): 7 is locked - this unit will not arm.");
    // Two faults were ignored on the same unit, yet it is counted and named once.
    EXPECT_EQ(bench.dialogs.shown()[2].content,
              "1 firing unit does not hold the complete show: UA 7.\nThe show will not fire correctly.");
    EXPECT_TRUE(bench.page->system_armed());
}

TEST_F(arming_fixture, a_dropped_schedule_part_leaves_the_unit_incomplete)
{
    ASSERT_TRUE(bench.page->firing_file_install(one_cue_show()));
    unit->script_send(COMMS_PACKET_TYPE_SCHEDULE_ADD, {false, 3, std::nullopt});
    bench.dialogs.script(none);       // "Failed Cues": ignore
    bench.dialogs.script(none);       // the upload failed: "Ignore" drops the part
    bench.dialogs.script(secondary);  // go on with an incomplete unit
    bench.arm();
    EXPECT_EQ(titles(bench.dialogs),
              (std::vector<std::string>{"Failed Cues", "Firing code upload.", "Firing code upload."}));
    EXPECT_EQ(bench.dialogs.shown()[1].content, "Unit address (UA): 1 could not upload the firing code information.");
    EXPECT_EQ(bench.dialogs.shown()[2].content,
              "1 firing unit does not hold the complete show: UA 1.\nThe show will not fire correctly.");
    // The upload gap is remembered past the end of arming: with the unit reporting armed, the text
    // is "ARMED - INCOMPLETE" and not the plain "ARMED".
    unit->set_app_state(static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_ARMED));
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.texts["overall_state_textblock"], "ARMED - INCOMPLETE");
}

TEST_F(arming_fixture, a_missing_firing_address_warns_before_any_unit_is_touched)
{
    ASSERT_TRUE(bench.page->firing_file_install(one_cue_show(9, 0)));
    bench.dialogs.script(primary);  // "Abort"
    bench.press_arm();
    ASSERT_FALSE(bench.dialogs.shown().empty());
    EXPECT_EQ(bench.dialogs.shown()[0].title, "Missing Firing Addresses");
    EXPECT_EQ(bench.dialogs.shown()[0].content,
              "You have 1 missing firing address.\nYour firing file will not fire correctly.");
    // Not even the clear has gone out, so an abort at this point leaves what the unit already
    // holds as it was.
    EXPECT_TRUE(unit->sent().empty());
    EXPECT_FALSE(bench.page->system_armed());
}

TEST_F(arming_fixture, a_remap_conflict_is_shown_before_the_upload)
{
    ASSERT_TRUE(bench.page->firing_file_install(one_cue_show(0, 0)));
    // A remap of a cue to itself, put straight into the page's list. Loading an adjustments file
    // would refuse it, so the arming has to catch entries that came in another way.
    bench.page->cue_remap_list().add(testing::make_cue_remap(0, 0, 0, 0));
    // Enough answers for the warnings that may come up. A dismissal goes on past missing addresses
    // and failed cues, but at the remap warning it ends the arming.
    for (int i = 0; i < 4; ++i) {
        bench.dialogs.script(none);  // every show warning dismissed
    }
    bench.press_arm();
    const auto shown = titles(bench.dialogs);
    // Looked up by title, since other warnings may stand before it; the position found then gives
    // the dialog whose text is compared.
    const auto remaps = std::find(shown.begin(), shown.end(), "Cue remaps.");
    ASSERT_NE(remaps, shown.end());
    EXPECT_EQ(bench.dialogs.shown()[static_cast<std::size_t>(remaps - shown.begin())].content,
              "1 show cue is lost to conflicting remaps: UA 1.");
    EXPECT_TRUE(unit->sent().empty());
    EXPECT_FALSE(bench.page->system_armed());
}

TEST_F(arming_fixture, disarm_queues_three_disarm_and_polls_every_unit)
{
    bench.arm();
    bench.frames();  // the completion's ARM are out; one still queued at a disarm is withdrawn
    const auto polls = unit->status_polls();
    // The same button disarms an armed system and, in the tests below, stops an arming that is
    // still running.
    bench.page->on_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    EXPECT_FALSE(bench.page->system_armed());
    EXPECT_EQ(unit->status_polls(), polls + 1);
    const auto types = bench.types();
    // Three ARM from the completion and three DISARM after them; the comparison starts behind the
    // first three.
    ASSERT_EQ(types.size(), 6U);
    EXPECT_EQ(std::vector(types.begin() + 3, types.end()),
              (std::vector{COMMS_PACKET_TYPE_DISARM, COMMS_PACKET_TYPE_DISARM, COMMS_PACKET_TYPE_DISARM}));
    EXPECT_FALSE(bench.view.enabled("manual_firing_command_fire_button"));
}

TEST_F(arming_fixture, a_disarm_while_a_dialog_is_open_ends_arming_and_a_later_retry_does_nothing)
{
    // No answer is scripted, so the dialog stays open and arming waits in it until the test
    // answers.
    unit->script_status(false);
    bench.press_arm();
    ASSERT_EQ(bench.dialogs.open_count(), 1U);
    EXPECT_TRUE(bench.page->arming());
    bench.page->on_arm_disarm_button_pressed();  // stops arming
    bench.ui.run_until_idle();
    EXPECT_FALSE(bench.page->arming());
    const auto polls = unit->status_polls();
    // The dialog outlives the arming that opened it. Its retry would normally poll the unit again,
    // so an unchanged poll count shows that the answer reached an arming that had ended.
    bench.dialogs.answer_open(primary);  // "Retry", too late
    bench.ui.run_until_idle();
    EXPECT_EQ(unit->status_polls(), polls);
    EXPECT_TRUE(unit->sent().empty());
    EXPECT_FALSE(bench.page->system_armed());
    // The disarm sent three; during these ticks one more follows, so DISARM is repeated after the
    // first burst.
    bench.tick(10);
    EXPECT_EQ(bench.types(), (std::vector{COMMS_PACKET_TYPE_DISARM, COMMS_PACKET_TYPE_DISARM,
                                          COMMS_PACKET_TYPE_DISARM, COMMS_PACKET_TYPE_DISARM}));
    // Arming again works from the start.
    bench.arm();
}

// A disarm while arming awaits a unit or the operator. Arming ends there: after the first of the
// disarm's three back-to-back DISARM nothing but DISARM and overrides goes out, no unit is cleared,
// given a schedule part or groups or polled beyond the disarm's own poll, and answering the
// dialog (or the held request coming back) changes nothing. ARM returns only with a new arming.
struct race_case {
    const char* name;
    // Runs before the press and sets up the one place where arming will stop: a fault whose dialog
    // gets no answer, or a request whose reply is held back.
    std::function<void(firing_page_bench&, scripted_interface_unit&, scripted_firing_unit&)> arrange;
    // The answer that would go on, given after the disarm; none: arming waits for a held request.
    std::optional<content_dialog_result> late_answer;
    std::string waits_at = "";  // the open dialog's title
};

void PrintTo(const race_case& c, std::ostream* os) { *os << c.name; }

class arming_races : public arming_fixture, public ::testing::WithParamInterface<race_case> {};

TEST_P(arming_races, a_disarm_ends_arming_where_it_waits_and_nothing_follows_its_disarm)
{
    const auto& c = GetParam();
    c.arrange(bench, *ciu, *unit);
    bench.press_arm();
    // Without this the test would prove nothing: if arming had already ended, the press below
    // would be no disarm in the middle of it.
    ASSERT_TRUE(bench.page->arming());
    if (c.late_answer) {
        ASSERT_EQ(bench.dialogs.open_count(), 1U);
        EXPECT_EQ(bench.dialogs.shown().back().title, c.waits_at);
    } else {
        ASSERT_TRUE(ciu->holding() || unit->holding());
    }
    // Counted while arming waits, so what arming did up to that point is left out and the checks
    // below see just what came after the disarm.
    const auto before = bench.frames().size();
    const auto sent = unit->sent().size();
    const auto groups = unit->safety_groups_sent().size();
    const auto polls = unit->status_polls();
    const auto ciu_polls = ciu->status_polls();
    const auto dialogs = bench.dialogs.shown().size();

    bench.page->on_arm_disarm_button_pressed();
    bench.ui.run_until_idle();
    EXPECT_FALSE(bench.page->arming());
    if (c.late_answer) {
        bench.dialogs.answer_open(*c.late_answer);
    } else {
        // A case holds a request at one of the two units; both are released so that the test need
        // not know which. The reply then comes back to an arming that has ended.
        ciu->release_held();
        unit->release_held();
    }
    bench.ui.run_until_idle();
    // Gives a leftover step of the old arming time to show itself as a packet, a poll or a dialog.
    bench.tick(20);

    const auto frames = bench.frames();
    ASSERT_GE(frames.size(), before + 3);
    for (std::size_t i = before; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // The disarm's three go out back to back with nothing between them. From the fourth frame
        // on, override packets may be mixed in.
        if (i < before + 3) {
            EXPECT_EQ(frames[i].packet_type, COMMS_PACKET_TYPE_DISARM);
        } else {
            EXPECT_TRUE(frames[i].packet_type == COMMS_PACKET_TYPE_DISARM ||
                        frames[i].packet_type == COMMS_PACKET_TYPE_MASTER_OVERRIDES);
        }
    }
    EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_ARM), 0U);
    EXPECT_EQ(unit->sent().size(), sent);  // a held request was already counted when it went out
    EXPECT_EQ(unit->safety_groups_sent().size(), groups);
    EXPECT_EQ(unit->status_polls(), polls + 1);  // the disarm's own poll
    EXPECT_EQ(ciu->status_polls(), ciu_polls);
    EXPECT_EQ(bench.dialogs.shown().size(), dialogs);
    EXPECT_EQ(bench.dialogs.open_count(), 0U);
    EXPECT_FALSE(bench.page->system_armed());
    EXPECT_EQ(bench.view.texts["overall_state_textblock"], "DISARMED");

    // Everything put right, a new arming runs from the start and arms.
    ciu->set_arm_lock_state(true);
    unit->set_arm_lock_state(true);
    if (!bench.interface_units.contains(ciu)) {
        bench.interface_units.add(ciu);
    }
    bench.page->cue_remap_list().clear();
    // Null takes the show away, and with it the warnings about failed cues and missing addresses.
    ASSERT_TRUE(bench.page->firing_file_install(nullptr));
    bench.arm();
    // The count covers the whole test. It was zero above, so these three all come from the new
    // arming.
    EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_ARM), 3U);
}

// Starts from the one-cue show to get its pulse and cue list, then empties the list. Cue numbers
// wrap after 15, so cue 16 is number 0 again, but the times stay distinct: 10, 11, 12 and so on.
std::shared_ptr<DataModels::fire_file> many_cue_show(std::int32_t count, bool switch_material = false)
{
    auto file = one_cue_show();
    file->cues()->clear();
    for (std::int32_t i = 0; i < count; ++i) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->set_cue(i % 16);
        content->cue_time = 10.0 + i;
        content->material_is_switch = switch_material;
        file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    return file;
}

using race_arrange = decltype(race_case::arrange);

// The answers deal with the warnings that come before the place of interest; `then` sets the fault
// there. The arguments are captured by value because the table is built long before its tests run.
race_arrange with_show(std::shared_ptr<DataModels::fire_file> show, std::vector<content_dialog_result> answers,
                       race_arrange then = {})
{
    return [show, answers, then](firing_page_bench& bench, scripted_interface_unit& ciu, scripted_firing_unit& unit) {
        // A failing ASSERT leaves this lambda and not the test that called it; the test's own
        // check that arming is running has to stop it then.
        ASSERT_TRUE(bench.page->firing_file_install(show));
        for (const auto answer : answers) {
            bench.dialogs.script(answer);
        }
        // May be empty, and calling an empty std::function throws.
        if (then) {
            then(bench, ciu, unit);
        }
    };
}

race_arrange unit_fault(std::function<void(scripted_firing_unit&)> fault)
{
    return [fault](firing_page_bench&, scripted_interface_unit&, scripted_firing_unit& unit) { fault(unit); };
}

// One of the dialog table's faults.
template <class Fault>
race_arrange faulted(Fault fault)
{
    // The dialog table's faults take two units and the race table passes the bench as well, so
    // this drops the bench. It is a template because each lambda has a type of its own.
    return [fault](firing_page_bench&, scripted_interface_unit& ciu, scripted_firing_unit& unit) { fault(ciu, unit); };
}

// Held means that the packet counts as sent but its reply waits for release_held, which keeps
// arming between request and answer.
const auto clear_held = unit_fault([](scripted_firing_unit& unit) { unit.hold_next_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL); });
const auto part_held = unit_fault([](scripted_firing_unit& unit) { unit.hold_next_packet(COMMS_PACKET_TYPE_SCHEDULE_ADD); });
const auto part_fails = unit_fault([](scripted_firing_unit& unit) {
    unit.script_send(COMMS_PACKET_TYPE_SCHEDULE_ADD, {false, 3, std::nullopt});
});
// 80 entries make parts of 32, 32 and 16. With the first held or failed, two more are still to
// come, and a disarm has to stop both.
constexpr std::int32_t three_part_show = 80;  // 32 entries to a part

// The late answer is the one that would have carried arming on: primary, "Retry", for a failing
// unit, none for missing addresses, failed cues and switch cues, secondary for the control unit,
// remap and incomplete warnings. A dialog that aborts on its own would hide an arming that was
// still alive.
INSTANTIATE_TEST_SUITE_P(
    firing_page, arming_races,
    ::testing::Values(
        race_case{"interface_unit_poll",
                  [](firing_page_bench&, scripted_interface_unit& ciu, scripted_firing_unit&) { ciu.hold_next_status(); },
                  std::nullopt},
        race_case{"interface_unit_silent_dialog", faulted(ciu_silent), primary, "Communication error."},
        race_case{"interface_unit_locked_dialog", faulted(ciu_locked), primary, "Lock error."},
        race_case{"no_control_unit_warning",
                  [](firing_page_bench& bench, scripted_interface_unit& ciu, scripted_firing_unit&) {
                      // Walks a copy, because removing from the list while iterating over it would
                      // invalidate the loop. The unit arrives as a plain reference, so the shared
                      // pointer that remove needs is found by comparing addresses.
                      for (const auto& item : std::vector(bench.interface_units.items())) {
                          if (item.get() == &ciu) {
                              bench.interface_units.remove(item);
                          }
                      }
                  },
                  secondary, "Arming"},
        race_case{"missing_addresses_warning", with_show(one_cue_show(9, 0), {}), none, "Missing Firing Addresses"},
        race_case{"failed_cues_warning", with_show(one_cue_show(), {}), none, "Failed Cues"},
        race_case{"remap_conflict_warning",
                  with_show(one_cue_show(), {},
                            [](firing_page_bench& bench, scripted_interface_unit&, scripted_firing_unit&) {
                                // No answers are scripted in this case, so the remap warning has
                                // to be the first dialog to open, even though the cue is untested
                                // as well.
                                bench.page->cue_remap_list().add(testing::make_cue_remap(0, 0, 0, 0));
                            }),
                  secondary, "Cue remaps."},
        race_case{"firing_unit_poll", unit_fault([](scripted_firing_unit& unit) { unit.hold_next_status(); }),
                  std::nullopt},
        race_case{"firing_unit_silent_dialog", faulted(unit_silent), primary, "Communication error."},
        race_case{"firing_unit_locked_dialog", faulted(unit_locked), primary, "Lock error."},
        race_case{"clear", clear_held, std::nullopt},
        race_case{"clear_failed_dialog", faulted(clear_fails), primary, "Firing code upload."},
        race_case{"switch_cue_warning", with_show(many_cue_show(1, true), {}), none, "Firing code upload."},
        race_case{"schedule_part", with_show(many_cue_show(three_part_show), {none}, part_held), std::nullopt},
        race_case{"schedule_part_failed_dialog", with_show(many_cue_show(three_part_show), {none}, part_fails), primary,
                  "Firing code upload."},
        race_case{"safety_groups",
                  unit_fault([](scripted_firing_unit& unit) { unit.hold_next_safety_groups(); }), std::nullopt},
        race_case{"safety_groups_failed_dialog", faulted(groups_fail), primary, "Safety groups."},
        race_case{"incomplete_warning", with_show(nullptr, {none}, faulted(unit_silent)), secondary,
                  "Firing code upload."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(firing_page_arming, failed_cues_and_a_switch_cue_the_unit_cannot_run_are_told_before_it_arms)
{
    for (const auto switch_answer : {none, primary}) {
        SCOPED_TRACE(switch_answer == none ? "switch warning ignored" : "switch warning aborted");
        firing_page_bench rig;
        rig.add_control_unit();
        // Unit address 4 and firing address 0: the dialogs name it as 5, while the show's cues
        // still reach it.
        auto plain = rig.add_unit(4, 0);  // no switch operations
        auto show = many_cue_show(3);
        // Three cues, one of them a switch: the failed count is 3 - 1 = 2, and the switch brings
        // up its own warning once the unit has been cleared.
        show->cues()->items()[0]->changes()->material_is_switch = true;  // passes untested; the other two fail
        ASSERT_TRUE(rig.page->firing_file_install(show));
        rig.dialogs.script(none);  // "Failed Cues": go on
        // Primary aborts here, so the answer scripted after it stays unused in that round.
        rig.dialogs.script(switch_answer);
        rig.dialogs.script(secondary);  // the incomplete unit: go on
        rig.press_arm();
        ASSERT_GE(rig.dialogs.shown().size(), 2U);
        const auto& failed = rig.dialogs.shown()[0];
        EXPECT_EQ(failed.title, "Failed Cues");
        EXPECT_EQ(failed.content, "You have 2 failed cues.\nYour firing file will not fire correctly.");
        EXPECT_EQ(failed.primary_button_text, "Abort");
        EXPECT_EQ(failed.close_button_text, "Ignore");
        const auto& switches = rig.dialogs.shown()[1];
        EXPECT_EQ(switches.title, "Firing code upload.");
        EXPECT_EQ(switches.content, "Unit address (UA): 5 does not support switch operations.");
        EXPECT_EQ(switches.primary_button_text, "Abort");
        EXPECT_EQ(switches.secondary_button_text, "");
        EXPECT_EQ(switches.close_button_text, "Ignore");
        if (switch_answer == primary) {
            EXPECT_EQ(rig.dialogs.shown().size(), 2U);
            EXPECT_FALSE(rig.page->system_armed());
            EXPECT_EQ(rig.count(COMMS_PACKET_TYPE_ARM), 0U);
            // The switch check comes between the clear and the upload, so after an abort the unit
            // is empty and holds no part of the show.
            EXPECT_EQ(plain->sent().size(), 1U);  // cleared; nothing uploaded
        } else {
            ASSERT_EQ(rig.dialogs.shown().size(), 3U);
            // Ignoring the switch warning has the same price as ignoring a failed upload: the unit
            // counts as incomplete and a further question follows.
            EXPECT_EQ(rig.dialogs.shown()[2].content,
                      "1 firing unit does not hold the complete show: UA 5.\nThe show will not fire correctly.");
            EXPECT_TRUE(rig.page->system_armed());
            plain->set_app_state(static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_ARMED));
            rig.ui.run_until_idle();
            EXPECT_EQ(rig.view.texts["overall_state_textblock"], "ARMED - INCOMPLETE");
        }
    }
}

TEST_F(arming_fixture, a_unit_still_armed_after_a_disarm_shows_not_disarmed_until_its_status_says_otherwise)
{
    bench.arm();
    unit->set_app_state(static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_ARMED));
    bench.ui.run_until_idle();
    // The scripted unit keeps its reported state, so the page is disarmed while the unit still
    // says armed. The text sides with the unit and stays red.
    bench.page->system_disarm();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.texts["overall_state_textblock"], "NOT DISARMED");
    EXPECT_EQ(bench.view.foreground("overall_state_textblock"), firing_page_brushes::red);
    unit->script_status(false);  // silent: it keeps its last reported state
    bench.page->check_state_pressed();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.texts["overall_state_textblock"], "NOT DISARMED");
    // A new report from the unit is what ends the warning; neither the disarm nor the unanswered
    // poll did.
    unit->set_app_state(static_cast<std::int32_t>(comms_vantor_app_states::APP_STATE_DISARMED));
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.texts["overall_state_textblock"], "DISARMED");
    EXPECT_EQ(bench.view.foreground("overall_state_textblock"), firing_page_brushes::white);
}

TEST(firing_page_statistics, a_poll_of_every_unit_recounts_once_per_ui_turn)
{
    firing_page_bench bench;
    std::vector<std::shared_ptr<scripted_firing_unit>> units;
    for (std::uint16_t address = 0; address < 40; ++address) {
        units.push_back(bench.add_unit(address, address));
    }
    EXPECT_EQ(bench.view.texts["units_total_text_block"], "40");
    // Adding the units already wrote this text, so the number of writes is compared with a
    // baseline and not with one.
    const auto before = bench.view.text_writes["units_total_text_block"];
    // Forty units with two changes each raise 80 notifications, which have to end in a single
    // recount. Recounting at once would go through all units for each of them.
    for (const auto& unit : units) {
        unit->set_logging_mode(true);
        unit->set_battery_test_counter(1);
    }
    EXPECT_EQ(bench.view.text_writes["units_total_text_block"], before);  // nothing yet
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.text_writes["units_total_text_block"], before + 1);
    EXPECT_EQ(bench.view.texts["units_logging_text_block"], "40");
    // A unit leaving takes its entry with it.
    bench.firing_units.remove(units.front());
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.texts["units_total_text_block"], "39");
    EXPECT_EQ(bench.page->firing_units_test_data().size(), 39U);
}

}  // namespace
}  // namespace Skorvan
