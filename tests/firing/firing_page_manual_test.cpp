// Manual firing commands from the firing page.

#include "firing/firing_page_brushes.h"
#include "firing/manual_firing_command.h"
#include "support/firing_page_bench.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::firing_page_bench;

// Types commands into the bench's text boxes, presses the page's buttons and checks both the
// frames sent and what the operator sees beside the box. Two firing units answer to the typed
// addresses 1 and 2, which makes address 3 the unknown one. A command goes out only after
// bench.arm(), and an accepted one appears as three SCHEDULE_ADD frames, which schedule_adds()
// picks out of the traffic. Refused commands leave that list empty and mark the box at fault.
struct manual_firing : ::testing::Test {
    manual_firing()
    {
        bench.add_control_unit();
        bench.add_unit(0, 0);
        bench.add_unit(1, 1);
    }

    // Keeps the frames in the order they were sent. Arming with no show loaded adds none of this
    // type, so what is found here comes from manual commands.
    std::vector<testing::recorded_tx> schedule_adds()
    {
        std::vector<testing::recorded_tx> found;
        for (const auto& f : bench.frames()) {
            if (f.packet_type == COMMS_PACKET_TYPE_SCHEDULE_ADD) {
                found.push_back(f);
            }
        }
        return found;
    }

    // Only puts the text in the box. Tests that need the page to react to an edit call its edit
    // handler themselves.
    void type(std::string text) { bench.view.set_text("manual_firing_command_text_box", std::move(text)); }

    firing_page_bench bench;
};

TEST_F(manual_firing, disarmed_nothing_is_sent)
{
    type("1.1");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
    EXPECT_TRUE(schedule_adds().empty());
}

TEST_F(manual_firing, a_valid_command_is_one_urgent_broadcast_sent_three_times_at_the_manual_clock_plus_lead)
{
    bench.arm();
    // The manual clock runs from arming, so the command below is built at 3.0 s.
    bench.monotonic.advance(3s);
    type("1.1+2.1");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
    const auto sent = schedule_adds();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0].address, comms_constants::COMMS_ADDRESS_BROADCAST);
    EXPECT_EQ(sent[0].payload.size(), 28U);
    // The repeats carry the same bytes, firing time included, so they are copies of one command
    // and not three commands at later times.
    EXPECT_EQ(sent[0].payload, sent[2].payload);
    // A typed 1.1+2.1 becomes zero-based addresses 0 and 1, each with mask 0x0001, where bit 0 is
    // cue 1. The pulse of 0.05 s becomes 50 ms.
    const auto expected = manual_firing_payload_build(
        std::vector<manual_firing_command_entry>{{0, 0x0001, CUEFIRE_ACTION_FIRE, 0, 50}, {1, 0x0001, CUEFIRE_ACTION_FIRE, 0, 50}},
        3.0);
    EXPECT_EQ(sent[0].payload, expected.payload);
    // The sum is 3000 + 21.875 + 50 = 3071.875 ms, and the fraction is dropped, not rounded.
    EXPECT_EQ(expected.time_ms, 3071U);  // 3 s + 28 x 30 / 38400 s + 50 ms
    // The start clock starts with the first command.
    bench.monotonic.advance(2s);
    bench.tick();
    // Five seconds have passed since arming but two since the command, and the clock shows the
    // two.
    EXPECT_EQ(bench.view.texts["manual_firing_start_clock_textbox"], "0002");
}

TEST_F(manual_firing, on_sends_pulse_zero_whatever_the_pulse_box_holds)
{
    bench.arm();
    // 70 s is above the pulse limit and would stop a FIRE command, so a sent ON shows that the box
    // is not consulted.
    bench.view.set_text("firing_pulse_textbox", "70");
    // The star stands for all sixteen cues of the address, hence the mask 0xFFFF in the expected
    // entry. Time has not moved since arming, so the payload is built at 0.0 s.
    type("2.*");
    bench.page->on_manual_firing_command_button("manual_firing_command_on_button");
    const auto sent = schedule_adds();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0].payload,
              manual_firing_payload_build(std::vector<manual_firing_command_entry>{{1, 0xFFFF, CUEFIRE_ACTION_ON, 0, 0}}, 0.0)
                  .payload);
}

TEST_F(manual_firing, an_invalid_pulse_marks_the_pulse_box_and_sends_nothing)
{
    bench.arm();
    // One value is a number out of range and the other no number at all. Both are treated alike:
    // the whole text is selected from position 0, whatever its length.
    for (const char* pulse : {"70", "abc"}) {
        bench.view.set_text("firing_pulse_textbox", pulse);
        type("1.1");
        bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
        EXPECT_EQ(bench.view.highlights["firing_pulse_textbox"], firing_page_brushes::red);
        EXPECT_EQ(bench.view.selections["firing_pulse_textbox"],
                  (std::pair<std::int32_t, std::int32_t>{0, static_cast<std::int32_t>(std::string(pulse).size())}));
    }
    EXPECT_TRUE(schedule_adds().empty());
}

TEST_F(manual_firing, an_invalid_command_is_selected_from_its_error_position_in_red)
{
    bench.arm();
    struct case_ {
        const char* text;
        std::int32_t position;
    };
    // Positions count from 0 and the selection runs to the end of the text. In "1.16." cue 16 is
    // valid and the trailing period at 4 is the error. In "1.17" the cue number at 2 is too high,
    // and in "1.1 " the space at 3 is refused. Empty text gives position 0 with length 0.
    for (const auto& c : {case_{"1.16.", 4}, case_{"3.1", 0}, case_{"1.17", 2}, case_{"", 0}, case_{"1.1 ", 3}}) {
        SCOPED_TRACE(c.text);
        type(c.text);
        // The round before left the box's name here, so without clearing it a missing focus call
        // would go unnoticed.
        bench.view.focused.clear();
        bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
        EXPECT_EQ(bench.view.focused, "manual_firing_command_text_box");
        EXPECT_EQ(bench.view.highlights["manual_firing_command_text_box"], firing_page_brushes::red);
        EXPECT_EQ(bench.view.selections["manual_firing_command_text_box"],
                  (std::pair<std::int32_t, std::int32_t>{c.position, static_cast<std::int32_t>(std::string(c.text).size()) - c.position}));
    }
    EXPECT_TRUE(schedule_adds().empty());
}

// Beside the box the operator reads why a command went nowhere, or what went out, until the box
// is edited again.
TEST_F(manual_firing, the_status_beside_the_box_says_why_a_command_was_refused_or_what_was_sent)
{
    constexpr const char* status = "manual_firing_command_status_textblock";
    bench.arm();
    type("3.1");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
    // The message counts characters from 1, while the selection for the same error starts at
    // position 0.
    EXPECT_EQ(bench.view.texts[status], "Not sent: no firing unit has firing address 3 (character 1)");
    EXPECT_EQ(bench.view.foreground(status), firing_page_brushes::red);
    bench.page->manual_firing_command_text_edited();
    EXPECT_EQ(bench.view.texts[status], "");

    type("");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
    EXPECT_EQ(bench.view.texts[status], "Not sent: the command is empty");

    type("1.1+2.1");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
    EXPECT_EQ(bench.view.texts[status], "Sent: 1.1+2.1 FIRE, pulse 0.05 s");
    EXPECT_EQ(bench.view.foreground(status), firing_page_brushes::black);
    // A pass of the periodic handler must not wipe the message; only the edit handler clears it.
    bench.page->tx_timer_handler();
    EXPECT_EQ(bench.view.texts[status], "Sent: 1.1+2.1 FIRE, pulse 0.05 s") << "it stays until the next edit";
    type("2.*");
    bench.page->on_manual_firing_command_button("manual_firing_command_on_button");
    EXPECT_EQ(bench.view.texts[status], "Sent: 2.* ON") << "ON carries no pulse";

    bench.view.set_text("firing_pulse_textbox", "70");
    type("1.1");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
    EXPECT_EQ(bench.view.texts[status], "Not sent: the firing pulse must be 0.001 to 65.535 s");
    EXPECT_EQ(bench.view.foreground(status), firing_page_brushes::red);
    bench.page->manual_firing_command_text_edited();
    EXPECT_EQ(bench.view.texts[status], "");
    EXPECT_EQ(schedule_adds().size(), 6U) << "two commands went out, three times each";
}

TEST_F(manual_firing, enter_fires_only_with_fire_on_enter_checked)
{
    bench.arm();
    type("1.1");
    // The command is valid and the page armed, so the unchecked box is the one thing that stops
    // it.
    bench.page->manual_firing_command_enter_pressed();
    EXPECT_TRUE(schedule_adds().empty());
    bench.view.set_checked("fire_on_enter_checkbox", true);
    bench.page->manual_firing_command_enter_pressed();
    EXPECT_EQ(schedule_adds().size(), 3U);
}

TEST_F(manual_firing, a_disarm_after_a_queued_command_leaves_nothing_but_disarm_after_it)
{
    bench.arm();
    bench.frames();
    bench.path.hold();
    bench.mux.txAsync(0x3FD, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, true);
    // The status frame has to be stuck in the path before anything else is queued. Otherwise the
    // command could already be sent when the disarm comes, and the order in the queue would not be
    // tested.
    ASSERT_TRUE(bench.path.wait_until_held());
    type("1.1");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");
    bench.page->system_disarm();
    // The page counts as disarmed as soon as system_disarm returns, even though its frames are
    // still waiting, so this command is never queued.
    type("1.2");
    bench.page->on_manual_firing_command_button("manual_firing_command_fire_button");  // disarmed now
    bench.path.release();
    const auto types = bench.types();
    // The last seven are the held status frame, three copies of the first command and three disarm
    // frames. Earlier traffic from arming is left out. The queued command still goes out, but
    // nothing follows the disarm.
    const std::vector tail(types.end() - 7, types.end());
    EXPECT_EQ(tail, (std::vector{COMMS_PACKET_TYPE_STATUS_GET, COMMS_PACKET_TYPE_SCHEDULE_ADD,
                                 COMMS_PACKET_TYPE_SCHEDULE_ADD, COMMS_PACKET_TYPE_SCHEDULE_ADD,
                                 COMMS_PACKET_TYPE_DISARM, COMMS_PACKET_TYPE_DISARM, COMMS_PACKET_TYPE_DISARM}));
}

TEST_F(manual_firing, igniter_presets_follow_the_pulse_box)
{
    EXPECT_EQ(bench.view.texts["firing_pulse_textbox"], "0.05");
    EXPECT_TRUE(bench.view.is_checked("igniter_used_ematch_radio_button"));
    bench.page->igniter_used_radio_checked("talon");
    EXPECT_EQ(bench.view.texts["firing_pulse_textbox"], "2");
    // Choosing a preset writes the pulse text, and the text's change handler in turn moves the
    // radio buttons, so the test calls that handler itself.
    bench.page->firing_pulse_textbox_changed();
    EXPECT_TRUE(bench.view.is_checked("igniter_used_talon_radio_button"));
    EXPECT_FALSE(bench.view.is_checked("igniter_used_ematch_radio_button"));
    // "0.050" selects the same preset as "0.05", so the match is made on the number and not on the
    // text.
    bench.view.set_text("firing_pulse_textbox", "0.050");
    bench.page->firing_pulse_textbox_changed();
    EXPECT_TRUE(bench.view.is_checked("igniter_used_ematch_radio_button"));
    bench.view.set_text("firing_pulse_textbox", "letters");
    // Text that is no number is replaced by 0, which matches neither preset, so both buttons end
    // up unchecked.
    bench.page->firing_pulse_textbox_changed();
    EXPECT_EQ(bench.view.texts["firing_pulse_textbox"], "0");
    EXPECT_FALSE(bench.view.is_checked("igniter_used_ematch_radio_button"));
    EXPECT_FALSE(bench.view.is_checked("igniter_used_talon_radio_button"));
}

}  // namespace
}  // namespace Skorvan
