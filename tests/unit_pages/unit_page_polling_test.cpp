// The poll every device page shares, on a control interface unit page over the simulator: one
// request at a time, none while hidden, the lamp and link text through answers and silence, and
// the arm lock read from the status bytes.

#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::brannock_page_rig;

// Drives the page through a rig whose UI clock moves when a test advances it, and judges the
// outcome from two records: the status requests the simulator received, and the texts, glyphs and
// lamps the view was given. Holding the simulator's replies with silence keeps a request
// outstanding, and release lets it finish. Request counts are compared with one taken beforehand.
// Those checks end with a request from the model itself, which adds one to the expected count.
constexpr std::string_view grey = comms_quality::comms_lamp_grey_image;
constexpr std::string_view red = comms_quality::comms_lamp_red_image;
constexpr std::string_view green = comms_quality::comms_lamp_green_image;

TEST(UnitPagePolling, TicksWhileAPollIsOutstandingSendNothing)
{
    brannock_page_rig r;
    r.silence();
    const std::size_t before = r.status_requests();
    r.page->becomes_active();
    r.rig.ui.advance(unit_page::status_poll_interval);
    // The first request has to be at the simulator before the next tick, or that tick would not
    // meet an outstanding poll and the count below would prove nothing.
    ASSERT_TRUE(r.wait_for_requests(testing::sim_packet::status_get, before + 1));
    r.rig.ui.advance(unit_page::status_poll_interval);  // dropped: the first poll is outstanding
    r.release();
    // The page is hidden only once the answer has been shown, so the whole life of the first poll
    // falls within the time the page is visible.
    r.run_until([&] { return !r.view.texts_of(controls::serial_number_text_block).empty(); });
    r.page->becomes_inactive();

    // A request of the model's own queues behind anything the page sent, so once it is answered
    // the simulator has seen every poll.
    EXPECT_TRUE(r.rig.run(r.rig.unit->status_update()));
    EXPECT_EQ(r.status_requests(), before + 2) << "one poll for two ticks, then the model's own request";
}

TEST(UnitPagePolling, AHiddenPageSendsNothing)
{
    brannock_page_rig r;
    r.poll();
    r.page->becomes_inactive();
    const std::size_t before = r.status_requests();

    // Two seconds are four poll intervals of 500 ms, so a timer left running would send at least
    // one poll and push the count past before + 1.
    r.rig.ui.advance(std::chrono::seconds(2));

    EXPECT_TRUE(r.rig.run(r.rig.unit->status_update()));
    EXPECT_EQ(r.status_requests(), before + 1) << "only the model's own request";
}

TEST(UnitPagePolling, APollInFlightWhenHiddenStillRefreshesThePage)
{
    brannock_page_rig r;
    r.poll();
    // Set after the first answer was shown, so the view has not been given this number yet. It
    // arrives with the second poll, the one in flight when the page is hidden.
    r.set_sim_status([](auto& s) { s.header.serial = 4242; });
    r.silence();
    const std::size_t before = r.status_requests();
    r.rig.ui.advance(unit_page::status_poll_interval);
    ASSERT_TRUE(r.wait_for_requests(testing::sim_packet::status_get, before + 1));

    r.page->becomes_inactive();
    r.release();

    r.run_until([&] { return r.view.text(controls::serial_number_text_block) == "4242"; });
}

TEST(UnitPageLinkState, LampAndLinkTextFollowAnswersAndSilence)
{
    brannock_page_rig r;
    EXPECT_EQ(r.view.text(controls::comms_quality_text_block), "Please wait..");
    EXPECT_EQ(r.view.lamp(), grey);

    r.set_sim_status([](auto& s) {
        s.header.firmware_version = 3;
        s.ext_connection_state = 1;
    });
    r.poll();
    EXPECT_EQ(r.view.lamp(), green);
    EXPECT_EQ(r.view.text(controls::comms_quality_text_block), "Gathering statistics...");
    // Together with the poll above this makes 20 answered polls, as i runs from 1 to 19. One
    // answer turns the lamp green but leaves the text gathering; after 20 there is a verdict.
    for (int i = 1; i < 20; ++i) {
        r.poll();
    }
    EXPECT_EQ(r.view.text(controls::comms_quality_text_block), "Excellent");
    EXPECT_EQ(r.view[controls::comms_quality_text_block].colour, unit_page_look::dark_green);
    const std::string serial = r.view.text(controls::serial_number_text_block);
    const std::string extension = r.view.text(controls::extension_state_text_block);

    r.silence();
    int failed_polls = 0;
    // Ends at the first failed poll that changes the text, or after 20, so a text that never
    // changes fails the check below instead of looping forever. The lamp has to be red from the
    // first failure on, however many the text needs.
    while (r.view.text(controls::comms_quality_text_block) != "Check link quality" && failed_polls < 20) {
        r.poll_unanswered();
        ++failed_polls;
        EXPECT_EQ(r.view.lamp(), red);
    }
    EXPECT_EQ(r.view.text(controls::comms_quality_text_block), "Check link quality") << "within one window of polls";
    EXPECT_EQ(r.view[controls::comms_quality_text_block].colour, unit_page_look::red);
    EXPECT_EQ(r.view.text(controls::serial_number_text_block), serial) << "the last values stay";
    EXPECT_EQ(r.view.text(controls::extension_state_text_block), extension);

    // Clears the hold but, unlike release, does not send the replies held so far. The next poll
    // brings an answer of its own, and that single answer turns the lamp green again.
    r.answer_again();
    r.poll();
    EXPECT_EQ(r.view.lamp(), green);
}

TEST(UnitPageArmLock, ControlUnitStatusByte20GivesTheOpenOrClosedPadlock)
{
    brannock_page_rig r;
    // A value of 1 gives the open padlock in red and 0 the closed one in black. The page learns of
    // a change from the next answer, so each new value needs its own poll before the checks.
    r.set_sim_status([](auto& s) { s.arm_lock = 1; });
    r.poll();
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyphs, unit_page_look::glyphs(U'\uE785'));
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyph_colour, unit_page_look::red);
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyph_font, "Segoe MDL2 Assets");

    r.set_sim_status([](auto& s) { s.arm_lock = 0; });
    r.poll();
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyphs, unit_page_look::glyphs(U'\uE72E'));
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyph_colour, unit_page_look::black);
}

// Destroys the page with a request in flight, the case where a late answer could still reach it.
// The rig's destructor calls destroy on the same page again, so a second call has to be harmless.
TEST(UnitPageLifetime, DestroyStopsThePollAndLetsGoOfTheView)
{
    brannock_page_rig r;
    r.poll();
    r.silence();
    const std::size_t before = r.status_requests();
    r.rig.ui.advance(unit_page::status_poll_interval);
    ASSERT_TRUE(r.wait_for_requests(testing::sim_packet::status_get, before + 1));
    const auto texts = r.view.texts.size();

    r.page->destroy();
    EXPECT_FALSE(r.view.has_handler());
    // The reply goes out after destroy. Advancing four intervals gives the timer its chance to
    // fire, and running until idle executes what the answer queued, so the counts below are final.
    r.release();
    r.rig.ui.advance(std::chrono::seconds(2));
    r.rig.ui.run_until_idle();

    EXPECT_EQ(r.view.texts.size(), texts) << "the answered poll touched nothing";
    EXPECT_TRUE(r.rig.run(r.rig.unit->status_update()));
    EXPECT_EQ(r.status_requests(), before + 2) << "the poll in flight and the model's own: the stopped timer sent nothing";
}

}  // namespace
}  // namespace Skorvan
