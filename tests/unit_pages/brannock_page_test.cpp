// The control interface unit page's own panels and its join, from the simulated unit's status.

#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::brannock_page_rig;
using testing::sim_brannock_status;
using unit_page_look::black;
using unit_page_look::dark_green;
using unit_page_look::red;

// Each row puts two raw status bytes in and expects one text and one colour out. The text is made
// of two halves, connection first and power second, and the colour has to cover both.
struct extension_case {
    std::uint8_t connection;
    std::uint8_t power;
    const char* text;
    std::uint32_t colour;
};

TEST(BrannockPage, ExtensionPortTextAndColour)
{
    // Either byte can turn the block red. {7, 0} has an unknown connection with the power merely
    // off, which alone is black in the first row; {1, 9} has a known connection with an unknown
    // power state. Both bytes therefore need a value outside the known range here.
    const extension_case cases[] = {
        {0, 0, "Disconnected / Extension Power OFF", black},
        {1, 1, "Connected / Extension Power OK (12.5 V)", dark_green},
        {1, 2, "Connected / Extension Power TOO LOW - CONNECTED DEVICE OR CABLE IS CAUSING OVERLOAD", red},
        {7, 0, "Unknown / Extension Power OFF", red},
        {1, 9, "Connected / Extension Power Has an UNKNOWN CONDITION", red},
    };
    // The rig is shared by all rows, so each row after the first also checks that the text left by
    // the row before is replaced.
    brannock_page_rig r;
    for (const auto& c : cases) {
        r.set_sim_status([&](sim_brannock_status& s) {
            s.header.firmware_version = 3;
            s.ext_connection_state = c.connection;
            s.ext_boost_ext_power_state = c.power;
            s.ext_boost_ext_volts_present = 1;
            // Tenths of a volt: 125 is shown as 12.5 V. The reading is present in every row but is
            // printed for power state 1 alone, so a present reading is not enough to show it.
            s.ext_boost_ext_volts_tenths = 125;
            s.boost_volts_present = 1;
            // 241 tenths become "24.1", without a unit, in a control of its own. The value stays
            // the same in every row, whatever the extension state is.
            s.boost_volts_tenths = 241;
        });
        // Changing the simulator's status does not touch the page; the poll carries it over, so
        // the checks have to follow it.
        r.poll();
        EXPECT_EQ(r.view.text(controls::extension_state_text_block), c.text);
        // The row's text is added to a colour failure because two colours alone would not tell
        // which row failed.
        EXPECT_EQ(r.view[controls::extension_state_text_block].colour, c.colour) << c.text;
        EXPECT_EQ(r.view.text(controls::calibrate_boost_volts), "24.1");
    }
}

struct supply_case {
    std::uint8_t state;
    const char* text;
    std::uint32_t colour;
};

TEST(BrannockPage, SupplyTextAndColour)
{
    // States 1 and 2 both print the reading, 123 tenths as 12.3 V, and differ in wording and
    // colour. State 0 leaves the volts out although the reading is marked present.
    const supply_case cases[] = {
        {1, "CIU Supply Power OK (12.3 V)", dark_green},
        {2, "CIU Supply Power TOO LOW (12.3 V)", red},
        {0, "CIU Supply Power Has an UNKNOWN CONDITION", red},
    };
    brannock_page_rig r;
    for (const auto& c : cases) {
        r.set_sim_status([&](sim_brannock_status& s) {
            s.power_supply_state = c.state;
            s.supply_volts_present = 1;
            s.supply_volts_tenths = 123;
        });
        r.poll();
        EXPECT_EQ(r.view.text(controls::power_supply_text_block), c.text);
        EXPECT_EQ(r.view[controls::power_supply_text_block].colour, c.colour) << c.text;
    }
}

TEST(BrannockPage, RadioAndJoinState)
{
    brannock_page_rig r;
    // This poll brings the simulator's untouched status: a radio not yet ready is red, and no join
    // has been started.
    r.poll();
    EXPECT_EQ(r.view.text(controls::radio_state_text_block), "Initialising");
    EXPECT_EQ(r.view[controls::radio_state_text_block].colour, red);
    EXPECT_EQ(r.view.text(controls::join_op_text_block), "Idle");

    // Both fields change in one status, so a single poll has to update the radio block and the
    // join block together.
    r.set_sim_status([](sim_brannock_status& s) {
        s.radio_ready = 1;
        s.radio_join_result = 3;
    });
    r.poll();
    EXPECT_EQ(r.view.text(controls::radio_state_text_block), "Ready");
    EXPECT_EQ(r.view[controls::radio_state_text_block].colour, dark_green);
    EXPECT_EQ(r.view.text(controls::join_op_text_block), "Successfully shared key and address to unit");
    EXPECT_EQ(r.view[controls::join_op_text_block].colour, dark_green);
}

TEST(BrannockPage, PasswordButtonsAreShownFromFirmware10)
{
    brannock_page_rig r;
    // Checked before the first poll: the buttons start hidden, so nothing shows until a firmware
    // version is known, while the masked text is already in place.
    EXPECT_FALSE(r.view[controls::password_set].visible);
    EXPECT_FALSE(r.view[controls::arm_unlock_set].visible);
    EXPECT_EQ(r.view.text(controls::password_set), "****");

    // 9 and 10 are the values on either side of the limit, so a comparison that is off by one
    // fails in one of the two steps.
    r.set_sim_status([](sim_brannock_status& s) { s.header.firmware_version = 9; });
    r.poll();
    EXPECT_FALSE(r.view[controls::password_set].visible);
    EXPECT_FALSE(r.view[controls::arm_unlock_set].visible);

    r.set_sim_status([](sim_brannock_status& s) { s.header.firmware_version = 10; });
    r.poll();
    EXPECT_TRUE(r.view[controls::password_set].visible);
    EXPECT_TRUE(r.view[controls::arm_unlock_set].visible);
    // The count is taken after the buttons have appeared. The next poll brings the same version
    // and must add no write.
    const auto writes = r.view.visibility_writes.size();
    r.poll();
    EXPECT_EQ(r.view.visibility_writes.size(), writes) << "written only when it changes";

    r.set_sim_status([](sim_brannock_status& s) { s.header.firmware_version = 9; });
    r.poll();
    EXPECT_FALSE(r.view[controls::password_set].visible) << "an older firmware hides them again";
}

TEST(BrannockPage, JoinThatTheUnitDoesNotTakeSaysJoinFailed)
{
    brannock_page_rig r;
    r.poll();
    // The unit falls silent after one good poll, so what fails is the join itself and not the
    // first contact with the unit.
    r.silence();
    r.view.click(controls::join_new_unit);
    // The dialog comes once the unanswered join has been given up, so time-outs are driven until
    // one is shown.
    r.time_out_until([&] { return !r.bench.dialogs.shown().empty(); });
    EXPECT_EQ(r.bench.last_dialog(), "Join failed / Unable to initiate join operation, please try again.");
    EXPECT_EQ(r.bench.dialogs.shown().back().close_button_text, "Dismiss");
}

TEST(BrannockPage, AnAcceptedJoinShowsNoDialogAndItsProgressComesWithThePolls)
{
    brannock_page_rig r;
    r.poll();
    r.view.click(controls::join_new_unit);
    // The poll must come after the unit has received the join. Polled earlier, the unit could
    // still answer with its idle state and the progress text would depend on timing.
    ASSERT_TRUE(r.wait_for_requests(testing::sim_packet::join, 1));
    r.poll();
    EXPECT_TRUE(r.bench.dialogs.shown().empty());
    EXPECT_EQ(r.view.text(controls::join_op_text_block), "Join in progress");
}

TEST(BrannockPage, TitleSortValueAndUnit)
{
    brannock_page_rig r;
    EXPECT_EQ(r.page->get_display_name(), "BRANNOCK");
    EXPECT_EQ(r.page->get_sort_value(), 0);
    // Compares the addresses of the objects: the page has to hand back the very model it was built
    // on, not an equal one.
    EXPECT_EQ(r.page->get_interface_unit().get(), r.rig.unit.get());
    EXPECT_FALSE(r.page->is_reflashing());
}

}  // namespace
}  // namespace Skorvan
