// The firing-unit pages on simulated units behind a control unit's radio: titles, arm lock,
// battery and radio signal from the status bytes.

#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::quellix_page_rig;
using testing::sim_firing_unit_status;
using testing::vantor_page_rig;
using unit_page_look::dark_green;

// The number is padded on the left to four characters, so address 0 gives "   1" and address 255
// gives " 256". The sort value stays the plain address, without the added one.
TEST(FiringUnitPage, TitlesAreTheAddressPlusOneInFourCharactersAndTheModel)
{
    vantor_page_rig first(0);
    EXPECT_EQ(first.page->get_display_name(), "   1: VANTOR");
    EXPECT_EQ(first.page->get_sort_value(), 0);
    quellix_page_rig last(255);
    EXPECT_EQ(last.page->get_display_name(), " 256: QUELLIX");
    EXPECT_EQ(last.page->get_sort_value(), 255);
    EXPECT_EQ(last.page->get_firing_unit().get(), last.unit.get());
}

// Runs on one rig from unlocked to locked, so the second poll has to replace both the glyph and
// the colour that the first one set. Being a template, it holds both models to the same result.
template <class Rig>
void check_arm_lock_both_ways()
{
    Rig r;
    r.sim->modify_status([](sim_firing_unit_status& s) { s.arm_lock = 0; });
    r.poll();
    const auto& unlocked = r.view[controls::arm_lock_state_text_block];
    EXPECT_EQ(unlocked.glyphs, unit_page_look::glyphs(U'\uE785'));
    EXPECT_EQ(unlocked.glyph_colour, unit_page_look::red);
    EXPECT_EQ(unlocked.glyph_size, 48.0);
    EXPECT_EQ(unlocked.glyph_font, "Segoe MDL2 Assets");

    r.sim->modify_status([](sim_firing_unit_status& s) { s.arm_lock = 1; });
    r.poll();
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyphs, unit_page_look::glyphs(U'\uE72E'));
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyph_colour, unit_page_look::black);
}

TEST(FiringUnitPage, ArmLockFromStatusByte21AtSize48)
{
    check_arm_lock_both_ways<vantor_page_rig>();
    check_arm_lock_both_ways<quellix_page_rig>();
}

// Sends ten statuses, each with a new counter value. The -72 window counts from 101 to 110, so it
// repeats none of the values 1 to 10 that an earlier window on the same rig has used.
template <class Rig>
void poll_signal_window(Rig& r, std::int8_t dbm)
{
    for (std::uint8_t counter = 1; counter <= 10; ++counter) {
        r.sim->modify_status([&](sim_firing_unit_status& s) {
            s.signal_counter = static_cast<std::uint8_t>(counter + (dbm == -72 ? 100 : 0));
            // The status carries the signed level as a raw byte: -65 is sent as 191 and -72 as
            // 184, and the receiving side has to turn it back into a negative number.
            s.signal_dbm = static_cast<std::uint8_t>(dbm);
        });
        r.poll();
    }
}

TEST(FiringUnitPage, RadioSignalGradeAndStrength)
{
    vantor_page_rig r;
    // One poll is too little for a grade, so the page shows the gathering text with 0 as its
    // strength.
    r.poll();
    EXPECT_EQ(r.view.text(controls::radio_signal_quality_text_block), "Gathering statistics... (0dBm)");

    poll_signal_window(r, -65);
    EXPECT_EQ(r.view.text(controls::radio_signal_quality_text_block), "Good (-65dBm)");
    EXPECT_EQ(r.view[controls::radio_signal_quality_text_block].colour, dark_green);

    // Ten new readings have to push out the ten old ones completely. An average over both windows
    // would be -68.5, not -72. The colour is the same for both grades, so only the text tells them
    // apart.
    poll_signal_window(r, -72);
    EXPECT_EQ(r.view.text(controls::radio_signal_quality_text_block), "Fair (-72dBm)");
    EXPECT_EQ(r.view[controls::radio_signal_quality_text_block].colour, dark_green);
}

TEST(FiringUnitPage, SupplyIsNotAvailableBeforeABatteryTest)
{
    vantor_page_rig vantor;
    vantor.poll();
    EXPECT_EQ(vantor.view.text(controls::power_supply_text_block), "N/A");
    quellix_page_rig quellix;
    quellix.poll();
    EXPECT_EQ(quellix.view.text(controls::power_supply_text_block), "N/A");
}

TEST(FiringUnitPage, SupplyInPercentOnVantorAndInVoltsOnQuellix)
{
    // Both models get this same status, with volts and percent filled in, so the difference in the
    // texts below comes from the page's model and not from the data.
    const auto tested = [](sim_firing_unit_status& s) {
        s.battery_test_counter = 1;
        s.battery_test_result = 3;
        s.supply_voltage_valid = 1;
        s.supply_voltage_tenths = 123;
        s.supply_voltage_percent = 87;
    };
    vantor_page_rig vantor;
    vantor.sim->modify_status(tested);
    vantor.poll();
    EXPECT_EQ(vantor.view.text(controls::power_supply_text_block), "87%");
    // Compared with the model's own result rather than a fixed colour: the page has to pass on
    // what the unit decides.
    EXPECT_EQ(vantor.view[controls::power_supply_text_block].colour, vantor.unit->battery_quality_result_get().battery_quality_colour);

    quellix_page_rig quellix;
    quellix.sim->modify_status(tested);
    quellix.poll();
    // 123 tenths, shown without a unit.
    EXPECT_EQ(quellix.view.text(controls::power_supply_text_block), "12.3");
}

}  // namespace
}  // namespace Skorvan
