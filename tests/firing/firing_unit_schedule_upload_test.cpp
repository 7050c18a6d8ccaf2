// Installing a schedule on a firing unit: safety groups, the switch question, and each part's
// upload with Retry, Abort and Ignore. End to end over the pseudo-terminal, and against a scripted
// unit for the dialog paths.
#include "firing/firing_unit_schedule_upload.h"

#include "firing/comms_cuefire_sched_entry.h"

#include "support/firing_rig.h"
#include "support/manual_ui_dispatcher.h"
#include "support/scripted_firing_unit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

namespace Skorvan {
namespace {

using testing::firing_rig;
using testing::scripted_firing_unit;
using testing::sim_sched_entry;
namespace sim_fu_packet = testing::sim_fu_packet;

// Joins the encoded entries in the order given, without sorting them, so a test decides the exact
// bytes of a payload.
std::vector<std::uint8_t> part_of(std::initializer_list<comms_cuefire_sched_entry> entries)
{
    std::vector<std::uint8_t> part;
    for (const auto& entry : entries) {
        entry.append_to(part);
    }
    return part;
}

// Compares field by field, so that a failure names the text that differs.
void expect_dialog(const content_dialog_request& shown, const content_dialog_request& expected)
{
    EXPECT_EQ(shown.title, expected.title);
    EXPECT_EQ(shown.content, expected.content);
    EXPECT_EQ(shown.primary_button_text, expected.primary_button_text);
    EXPECT_EQ(shown.secondary_button_text, expected.secondary_button_text);
    EXPECT_EQ(shown.close_button_text, expected.close_button_text);
}

// Addresses are shown counted from 1, so unit 2 reads as 3. Abort is the secondary button of the
// first dialog but the primary button of the second, so the same answer means different things in
// the two. Ignore is the close button in both, which gives the same result as dismissing the
// dialog.
TEST(schedule_upload_dialogs_test, texts_and_buttons)
{
    expect_dialog(schedule_upload_failed_dialog(2),
                  {"Firing code upload.", "Unit address (UA): 3 could not upload the firing code information.", "Retry",
                   "Abort", "Ignore"});
    expect_dialog(switch_operations_unsupported_dialog(0),
                  {"Firing code upload.", "Unit address (UA): 1 does not support switch operations.", "Abort", "",
                   "Ignore"});
}

// The simulated unit has unit address 2 and firing address 4. Replies, timeouts and dialog answers
// are each released by the test, so no test waits for real time to pass.
class schedule_upload_link_test : public ::testing::Test {
protected:
    // Starts the upload with the unit deaf to uploads, lets all three attempts time out and
    // returns once the failure dialog is open.
    completion<bool> upload_until_the_dialog()
    {
        // The unit ignores this one packet type, so the upload fails by running out of attempts
        // and not through an error reply.
        rig.sim_unit(2).set_faults(testing::sim_unit_faults::deaf_to({sim_fu_packet::schedule_add}));
        // Read before the upload starts, so that its first wait is counted among the three to
        // expire.
        const auto waits = rig.clock.timed_waits();
        auto done = firing_unit_schedule_upload(unit, part, rig.dialogs, rig.ui());
        rig.expire_reply_waits(waits, 3);
        EXPECT_TRUE(rig.ui().run_until([&] { return rig.dialogs.open_count() == 1; }));
        // The upload is still pending here, and the caller decides it by answering the dialog.
        return done;
    }

    // The barrier lets frames still on their way arrive first. Without it a late attempt could be
    // missing from the count.
    std::vector<testing::firing_frame> uploads()
    {
        EXPECT_TRUE(rig.barrier());
        return rig.frames().select(sim_fu_packet::schedule_add);
    }

    // Must stay above the unit, whose initialiser calls the rig, because members are set up in the
    // order they are declared.
    firing_rig rig;
    std::shared_ptr<DataModels::vantor> unit = rig.add_vantor(2, 4);
    // The later entry comes first on purpose. The payload must go out in this order, while the
    // simulated unit lists its schedule by time, 3000 ms before 9000 ms. The times given here are
    // fire times already, so no lift or pulse is taken off.
    const std::vector<std::uint8_t> part = part_of({comms_cuefire_sched_entry::fire(4, 0x0002, 9.0, 0.05),
                                                     comms_cuefire_sched_entry::fire(4, 0x0001, 3.0, 0.05)});
};

TEST_F(schedule_upload_link_test, an_answered_part_goes_up_once)
{
    EXPECT_TRUE(rig.run(firing_unit_schedule_upload(unit, part, rig.dialogs, rig.ui())));
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].address, 2);
    EXPECT_EQ(sent[0].payload, part);
    EXPECT_EQ(rig.sim_unit(2).schedule(), (std::vector<sim_sched_entry>{{0, 4, 0x0001, 3000, 0, 0, 50},
                                                                        {0, 4, 0x0002, 9000, 0, 0, 50}}));
    EXPECT_TRUE(rig.dialogs.shown().empty());
}

TEST_F(schedule_upload_link_test, retry_resends_the_byte_identical_part)
{
    auto done = upload_until_the_dialog();
    expect_dialog(rig.dialogs.shown().at(0), schedule_upload_failed_dialog(2));
    ASSERT_TRUE(rig.barrier());  // the last unheard attempt has reached the unit before it hears again
    rig.sim_unit(2).set_faults({});
    rig.dialogs.answer_open(content_dialog_result::primary);
    EXPECT_TRUE(rig.run(done));

    const auto sent = uploads();
    // Three unanswered attempts and one answered retry.
    ASSERT_EQ(sent.size(), 4U);
    for (const auto& frame : sent) {
        EXPECT_EQ(frame.payload, part);
        EXPECT_EQ(frame.address, 2);
    }
    EXPECT_EQ(sent[1].id, sent[0].id);  // the three attempts of one transaction
    EXPECT_EQ(sent[2].id, sent[0].id);
    EXPECT_NE(sent[3].id, sent[0].id);  // the retry is a new one
    // Two entries and not four or more: the unheard attempts left nothing behind on the unit.
    EXPECT_EQ(rig.sim_unit(2).schedule().size(), 2U);
    EXPECT_EQ(rig.dialogs.shown().size(), 1U);
}

TEST_F(schedule_upload_link_test, abort_stops_arming_and_ignore_or_dismissing_drops_the_part)
{
    struct row {
        const char* name;
        content_dialog_result answer;
        // The value the upload completes with, where false tells the caller to stop arming.
        bool go_on;
    };
    const row rows[] = {
        {"Abort", content_dialog_result::secondary, false},
        {"Ignore, or the dialog dismissed", content_dialog_result::none, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Frames of the previous row would otherwise be counted in this one.
        rig.ciu.sim.clear_received();
        auto done = upload_until_the_dialog();
        rig.dialogs.answer_open(r.answer);
        EXPECT_EQ(rig.run(done), r.go_on);
        // Neither answer sends the part again, and the unit stays without it. The two differ only
        // in the result.
        EXPECT_EQ(uploads().size(), 3U);
        EXPECT_TRUE(rig.sim_unit(2).schedule().empty());
    }
}

// Uses a scripted unit in place of the link: it records what is sent and gives the replies queued
// for it. Dialog answers are queued as well, before the install starts.
class schedule_install_test : public ::testing::Test {
protected:
    // Runs all queued work on this thread. The install has to be finished by then, so a test must
    // script each dialog answer it will need beforehand.
    bool install(const firing_unit_schedule& schedule)
    {
        auto done = firing_unit_schedule_install(unit, schedule, dialogs, ui);
        ui.run_until_idle();
        EXPECT_TRUE(done.ready());
        return done.wait();
    }

    // Also checks how each part was sent: three attempts of 500 ms with a reply expected. The
    // record is not cleared between installs, so counts in a test add up.
    std::vector<std::vector<std::uint8_t>> parts_sent() const
    {
        std::vector<std::vector<std::uint8_t>> parts;
        for (const auto& sent : unit->sent()) {
            EXPECT_EQ(sent.packet_type, COMMS_PACKET_TYPE_SCHEDULE_ADD);
            EXPECT_TRUE(sent.reply_expected);
            EXPECT_EQ(sent.response_timeout_ms, 500);
            EXPECT_EQ(sent.transmit_attempts, 3);
            parts.push_back(sent.payload);
        }
        return parts;
    }

    firing_unit_schedule schedule_with_parts(std::size_t count, std::vector<std::int32_t> unsupported_switches = {})
    {
        firing_unit_schedule schedule;
        schedule.unit_address = 2;
        schedule.safety_groups.resize(16);
        schedule.safety_groups[1] = {0x11, 0x22};
        // The highest and lowest bits show that masks keep their full 32 bits, and cue 15 shows
        // that the last cue is reached.
        schedule.safety_groups[15] = {0x80000000, 0x1};
        for (std::size_t i = 0; i < count; ++i) {
            // Each part has its own time, 1 s, 2 s and so on, so parts sent in the wrong order do
            // not compare equal.
            schedule.parts.push_back(part_of({comms_cuefire_sched_entry::fire(4, 0x0002, 1.0 + static_cast<double>(i), 0.05)}));
        }
        schedule.unsupported_switch_cues = std::move(unsupported_switches);
        return schedule;
    }

    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui{clock};
    testing::scripted_content_dialog_service dialogs;
    std::shared_ptr<scripted_firing_unit> unit = std::make_shared<scripted_firing_unit>(2, 4);
};

TEST_F(schedule_install_test, sets_every_cues_safety_groups_and_uploads_the_parts_in_order)
{
    // The schedule holds 0 for cue 3, so the install has to overwrite old masks, not merge with
    // them or skip empty ones.
    unit->set_cue_safety_groups(3, 0xFF, 0xFF);  // left from an earlier arming
    const auto schedule = schedule_with_parts(3);
    EXPECT_TRUE(install(schedule));
    EXPECT_EQ(parts_sent(), schedule.parts);
    for (std::int32_t cue = 0; cue < 16; ++cue) {
        const auto& expected = schedule.safety_groups[static_cast<std::size_t>(cue)];
        EXPECT_EQ(unit->get_cue_material_safety_groups(cue), expected.material) << cue;
        EXPECT_EQ(unit->get_cue_position_safety_groups(cue), expected.position) << cue;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(schedule_install_test, the_switch_question_comes_once_before_the_first_part)
{
    dialogs.script(content_dialog_result::primary);  // "Abort"
    // Two cues are unsupported, yet there is one question for the whole schedule. An abort here
    // leaves the unit with its new masks but without any part.
    EXPECT_FALSE(install(schedule_with_parts(2, {3, 7})));
    EXPECT_TRUE(unit->sent().empty());
    ASSERT_EQ(dialogs.shown().size(), 1U);
    expect_dialog(dialogs.shown()[0], switch_operations_unsupported_dialog(2));
    EXPECT_EQ(unit->get_cue_material_safety_groups(1), 0x11U);  // set before asking

    dialogs.script(content_dialog_result::none);  // "Ignore"
    const auto schedule = schedule_with_parts(2, {3, 7});
    EXPECT_TRUE(install(schedule));
    EXPECT_EQ(parts_sent(), schedule.parts);
    EXPECT_EQ(dialogs.shown().size(), 2U);
}

TEST_F(schedule_install_test, an_aborted_part_ends_the_install_and_an_ignored_one_is_skipped)
{
    // Not answered, after three attempts, with no reply bytes.
    const unit_protocol_tx_response unanswered{false, 3, std::nullopt};
    unit->script_send(COMMS_PACKET_TYPE_SCHEDULE_ADD, {true, 1, std::vector<std::uint8_t>{}});
    unit->script_send(COMMS_PACKET_TYPE_SCHEDULE_ADD, unanswered);
    dialogs.script(content_dialog_result::secondary);
    EXPECT_FALSE(install(schedule_with_parts(3)));
    // The first part was answered and the second aborted, so the third is never sent.
    EXPECT_EQ(unit->sent().size(), 2U);

    unit->script_send(COMMS_PACKET_TYPE_SCHEDULE_ADD, unanswered);
    dialogs.script(content_dialog_result::none);
    EXPECT_TRUE(install(schedule_with_parts(3)));
    // The two sends from before and three new ones: the first part is ignored, and the remaining
    // two still go out.
    EXPECT_EQ(unit->sent().size(), 5U);
    EXPECT_EQ(dialogs.shown().size(), 2U);
}

TEST_F(schedule_install_test, an_empty_schedule_sends_nothing_and_a_foreign_one_is_refused)
{
    // With no parts the safety masks are still set.
    EXPECT_TRUE(install(schedule_with_parts(0)));
    EXPECT_TRUE(unit->sent().empty());
    EXPECT_EQ(unit->get_cue_position_safety_groups(15), 1U);

    auto foreign = schedule_with_parts(1);
    // The schedule names unit 3 but the unit is 2. The refusal is held in the completion and
    // thrown by wait, not by the call itself, which is why the install helper is not used here.
    foreign.unit_address = 3;
    auto done = firing_unit_schedule_install(unit, foreign, dialogs, ui);
    ASSERT_TRUE(done.ready());
    EXPECT_THROW(done.wait(), std::invalid_argument);
    EXPECT_EQ(unit->sent().size(), 0U);
}

}  // namespace
}  // namespace Skorvan
