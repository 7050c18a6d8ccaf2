// The pin board end to end: a press on an armed page reaches the simulated firing units over the
// control interface unit as one manual schedule broadcast.

#include "firing/firing_page.h"
#include "clocks/fsk_timecode_mux.h"
#include "firing/pin_board_firing_unit_item.h"
#include "clocks/smpte_timecode_mux.h"
#include "support/firing_rig.h"
#include "support/recording_firing_page_view.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using testing::firing_frame;
using testing::firing_rig;
namespace sim_fu_packet = testing::sim_fu_packet;

// The tile needs a view to draw on, but these tests judge the press by the frames that reach the
// simulated units, so the drawing is discarded.
class silent_tile_view final : public pin_board_firing_unit_item_view_interface {
public:
    void set_firing_address_text(std::string) override {}
    void set_cue_button(std::int32_t, bool, double) override {}
    void set_cue_lamp(std::int32_t, std::uint32_t) override {}
};

// Each test gets its own rig, page and tile. The constructor leaves the system disarmed, so a test
// that expects traffic calls arm() first.
struct pin_board_on_rig : ::testing::Test {
    pin_board_on_rig()
    {
        // The rig keeps ownership of the unit. The empty deleter lets the list hold a shared
        // pointer without deleting the object a second time.
        interface_units.add(std::shared_ptr<DataModels::interface_unit>(rig.ciu.unit.get(), [](DataModels::interface_unit*) {}));
        page.attach_view(&view);
        // The unit has to exist before the tile is bound below, because it is what gives the page
        // a first row to bind to. Its firing address is 2, the value the broadcast must carry.
        rig.add_vantor(0, 2);
        auto ciu_status = rig.ciu.sim_unit().status();
        // The status is read, changed in one field and written back, so the simulated unit keeps
        // its other values.
        ciu_status.arm_lock = 1;
        rig.ciu.sim_unit().set_status(ciu_status);
        tile.attach_view(&tile_view);
        tile.on_data_context_changed(page.pin_board_firing_units_data()[0]);
    }

    // The ASSERT macros return from this helper and not from the calling test, which goes on after
    // a failed arming.
    void arm()
    {
        page.on_arm_disarm_button_pressed();
        // Waiting also ends when a dialog opens, so a refused arming shows up at once; the next
        // line then tells the two outcomes apart.
        ASSERT_TRUE(rig.ui().run_until([&] { return page.system_armed() || rig.dialogs.open_count() > 0; }));
        ASSERT_TRUE(page.system_armed());
        page.on_pin_board_arm_toggled(true);
    }

    // The barrier comes before the frames are read, so the check does not race the transmission.
    // Direct frames to a single unit are filtered out.
    std::vector<firing_frame> manual_entries()
    {
        EXPECT_TRUE(rig.barrier());
        return rig.frames().select([](const firing_frame& f) {
            return f.packet_type == sim_fu_packet::schedule_add && f.address == comms_constants::COMMS_ADDRESS_BROADCAST;
        });
    }

    firing_rig rig;
    testing::manual_wait_clock tick_clock;
    observable_collection<DataModels::interface_unit> interface_units;
    fsk_timecode_mux fsk{rig.log};
    smpte_timecode_mux smpte{rig.log};
    testing::recording_firing_page_view view;
    // Members are built in declaration order and destroyed in reverse. The page holds on to the
    // rig, the clocks and the lists above, so it must stay below them.
    FiringPage page{{rig.log, rig.mux, rig.firing_units, interface_units, fsk, smpte, rig.ui(), rig.dialogs, tick_clock,
                     rig.monotonic, rig.wall, &rig.audio, nullptr, {}, &rig.pickers, nullptr, nullptr}};
    pin_board_firing_unit_item tile{rig.ui()};
    silent_tile_view tile_view;
};

TEST_F(pin_board_on_rig, a_direct_press_sends_one_manual_broadcast_with_the_cues_mask)
{
    arm();
    tile.on_cue_button_pressed(6);
    const auto sent = manual_entries();
    ASSERT_EQ(sent.size(), 3U) << "one broadcast, three transmissions";
    ASSERT_EQ(sent[0].entries.size(), 1U);
    EXPECT_EQ(sent[0].entries[0].manual, 1);
    EXPECT_EQ(sent[0].entries[0].firing_address, 2);
    // Cue numbers from the tile are 0-based, so button 6 is bit 6, 0x0040.
    EXPECT_EQ(sent[0].entries[0].cues, 1U << 6);
    EXPECT_EQ(sent[0].entries[0].firing_pulse, 50);
}

TEST_F(pin_board_on_rig, group_fire_sends_every_pending_cue_in_one_command)
{
    arm();
    page.on_pin_board_group_mode_button_pressed();
    tile.on_cue_button_pressed(1);
    tile.on_cue_button_pressed(3);
    // Reading the frames here proves that group mode holds the presses back; without it, two early
    // broadcasts would go unnoticed.
    EXPECT_TRUE(manual_entries().empty());
    page.on_pin_board_group_fire_button_pressed();
    const auto sent = manual_entries();
    ASSERT_EQ(sent.size(), 3U);
    ASSERT_EQ(sent[0].entries.size(), 1U);
    // Cues 1 and 3 of one address share a single entry with mask 0x000A.
    EXPECT_EQ(sent[0].entries[0].cues, (1U << 1) | (1U << 3));
}

TEST_F(pin_board_on_rig, nothing_goes_out_while_disarmed_or_with_the_board_off)
{
    // Setting the flag directly goes round the page's toggle, so the armed state of the system is
    // the one gate left to stop the press.
    page.pin_board_state()->set_enabled(true);  // left on, but the system is not armed
    tile.on_cue_button_pressed(2);
    EXPECT_TRUE(manual_entries().empty());
    arm();
    // The reverse case: the system is armed and the board is off. Both the direct press and group
    // fire have to respect it.
    page.on_pin_board_arm_toggled(false);
    tile.on_cue_button_pressed(2);
    page.on_pin_board_group_fire_button_pressed();
    EXPECT_TRUE(manual_entries().empty());
}

}  // namespace
}  // namespace Skorvan
