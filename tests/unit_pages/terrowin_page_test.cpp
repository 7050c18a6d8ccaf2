// The timecode interface unit page's panels from the simulated unit's status: supply, both
// timecode inputs and their counters, and the arm lock.

#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::sim_terrowin_status;
using testing::terrowin_page_rig;
using unit_page_look::dark_green;
using unit_page_look::red;

// One rig goes through the cases in turn, so each poll has to replace the text and colour left by
// the case before.
TEST(TerrowinPage, SupplyTextAndColour)
{
    struct supply_case {
        std::uint8_t state;
        const char* text;
        std::uint32_t colour;
    };
    // The reading is the same 118 tenths in each case, so the differences come from the state
    // alone. States 1 and 2 print it as 11.8 V, while state 5 leaves the voltage out although the
    // unit reports one.
    const supply_case cases[] = {
        {1, "Supply Power OK (11.8 V)", dark_green},
        {2, "Supply Power TOO LOW (11.8 V)", red},
        {5, "Supply Power Has an UNKNOWN CONDITION", red},
    };
    terrowin_page_rig r;
    for (const auto& c : cases) {
        r.set_sim_status([&](sim_terrowin_status& s) {
            s.power_supply_state = c.state;
            s.supply_volts_present = 1;
            s.supply_volts_tenths = 118;
        });
        r.poll();
        EXPECT_EQ(r.view.text(controls::power_supply_text_block), c.text);
        EXPECT_EQ(r.view[controls::power_supply_text_block].colour, c.colour) << c.text;
    }
}

// Polls the rig's starting status unchanged, so the expectations describe a unit that has reported
// no signal on either input.
TEST(TerrowinPage, WithoutCarrierBothInputsReadNoAndAskToCheckTheSignal)
{
    terrowin_page_rig r;
    r.poll();
    for (const auto control : {controls::fsk_carrier_present_text_block, controls::smpte_carrier_present_text_block}) {
        EXPECT_EQ(r.view.text(control), "NO");
    }
    for (const auto control : {controls::fsk_timecode_quality_text_block, controls::smpte_timecode_quality_text_block}) {
        EXPECT_EQ(r.view.text(control), "Check signal quality (0%)");
        EXPECT_EQ(r.view[control].colour, red);
    }
    // Dashes stand in for a missing time and file ID, so a real zero cannot be mistaken for no
    // data.
    EXPECT_EQ(r.view.text(controls::fsk_time_text_block), "-----.---");
    EXPECT_EQ(r.view.text(controls::smpte_time_text_block), "-----.---");
    EXPECT_EQ(r.view.text(controls::fsk_timecode_firing_file_id_text_block), "-----");
}

TEST(TerrowinPage, ACarrierWithoutValidTimeIsGradedButShowsNoTime)
{
    terrowin_page_rig r;
    r.set_sim_status([](sim_terrowin_status& s) {
        s.fsk.carrier_present = 1;
        // Quality comes in tenths of a percent: 873 is shown as 87.3% and graded Good, even though
        // no valid time came with the carrier.
        s.fsk.quality_tenths = 873;
        // An ID is sent but time_valid is left unset, so the page must hold back the ID together
        // with the time and show dashes for both.
        s.fsk.ff_id = 77;
    });
    r.poll();
    EXPECT_EQ(r.view.text(controls::fsk_carrier_present_text_block), "YES");
    EXPECT_EQ(r.view.text(controls::fsk_timecode_quality_text_block), "Good (87.3%)");
    EXPECT_EQ(r.view[controls::fsk_timecode_quality_text_block].colour, dark_green);
    EXPECT_EQ(r.view.text(controls::fsk_time_text_block), "-----.---");
    EXPECT_EQ(r.view.text(controls::fsk_timecode_firing_file_id_text_block), "-----");
}

TEST(TerrowinPage, ValidTimeShowsTheSnapshotsTimeAndTheFireFileId)
{
    terrowin_page_rig r;
    r.set_sim_status([](sim_terrowin_status& s) {
        s.fsk.carrier_present = 1;
        s.fsk.time_valid = 1;
        // 12,345 ms is 12 s and 345 ms, shown as seconds padded to four digits: "0012.345".
        s.fsk.time_ms = 12'345;
        s.fsk.quality_tenths = 1000;
        s.fsk.ff_id = 77;
        s.smpte.valid = 1;
        // Taking off 3,600,000 ms for the hour and 120,000 for two minutes leaves 3,040 ms, hence
        // "03" and "040". With drop_frame set, a semicolon stands before the milliseconds.
        s.smpte.time_ms = 3'723'040;
        s.smpte.quality_tenths = 960;
        s.smpte.drop_frame = 1;
    });
    r.poll();
    EXPECT_EQ(r.view.text(controls::fsk_time_text_block), "0012.345");
    EXPECT_EQ(r.view.text(controls::fsk_timecode_firing_file_id_text_block), "77");
    EXPECT_EQ(r.view.text(controls::smpte_time_text_block), "01:02:03;040") << "1 h 2 min 3.04 s, drop frame";
    EXPECT_EQ(r.view.text(controls::smpte_drop_frame_text_block), "YES");
    // A whole percentage loses its decimal: 1000 tenths reads "100%", not "100.0%".
    EXPECT_EQ(r.view.text(controls::fsk_timecode_quality_text_block), "Excellent (100%)");
}

TEST(TerrowinPage, FrameRatesShowTwoDecimalsAndAtLeastTwoDigits)
{
    struct rate_case {
        std::uint32_t thousandths;
        const char* text;
    };
    // The whole part is padded to two digits (5.00 becomes "05.00") but never cut, so 100.00 keeps
    // three. 125 thousandths is 0.125, which binary holds exactly, so it is a true tie: it must
    // round up to 0.13, where rounding half to even would give 0.12.
    const rate_case cases[] = {{25000, "25.00"}, {29970, "29.97"}, {24000, "24.00"}, {5000, "05.00"}, {100000, "100.00"},
                                {125, "00.13"}};
    terrowin_page_rig r;
    for (const auto& c : cases) {
        r.set_sim_status([&](sim_terrowin_status& s) { s.smpte.frame_rate_thousandths = c.thousandths; });
        r.poll();
        EXPECT_EQ(r.view.text(controls::smpte_frame_rate_text_block), c.text);
    }
    // Called directly with a double. 29.97 has no exact binary form, so the text depends on
    // rounding to two decimals and not on cutting digits off.
    EXPECT_EQ(terrowin_page::frame_rate_text(29.97), "29.97");
}

TEST(TerrowinPage, CountersFillTheServiceArea)
{
    terrowin_page_rig r;
    // The values differ from one another, so a counter written to the wrong control shows up as a
    // wrong text.
    r.set_sim_status([](sim_terrowin_status& s) {
        s.fsk.uart_framing_errors = 3;
        s.fsk.uart_bytes = 4096;
        s.fsk.carrier_changes = 5;
        s.fsk.good_total = 900;
        s.fsk.updates_total = 901;
        // 1500 thousandths is expected as "1.5": unlike the frame rate, this rate has no fixed
        // number of decimals.
        s.fsk.rate_thousandths = 1500;
        s.smpte.uart_framing_errors = 6;
        s.smpte.uart_parity_errors = 7;
        s.smpte.good_total = 800;
        s.smpte.updates_total = 810;
        s.smpte.carrier_changes = 8;
        s.smpte.time_errors = 9;
    });
    r.poll();
    // No SMPTE rate is set above, so the "1" expected for it is what the page shows for the rig's
    // starting status.
    const std::pair<std::string_view, const char*> expected[] = {
        {controls::fsk_uart_framing_errors, "3"}, {controls::fsk_uart_bytes_received, "4096"},
        {controls::fsk_carrier_changes, "5"},     {controls::fsk_received_good, "900"},
        {controls::fsk_received_total, "901"},    {controls::fsk_time_rate, "1.5"},
        {controls::smpte_framing_errors, "6"},    {controls::smpte_parity_errors, "7"},
        {controls::smpte_received_good, "800"},   {controls::smpte_received_total, "810"},
        {controls::smpte_carrier_changes, "8"},   {controls::smpte_time_errors, "9"},
        {controls::smpte_time_rate, "1"},
    };
    for (const auto& [control, text] : expected) {
        EXPECT_EQ(r.view.text(control), text) << control;
    }
}

// Takes the lock through both states on one page, so the second half also proves that the glyph
// and its colour are rewritten when the status changes, not just set once.
TEST(TerrowinPage, ArmLockFromStatusByte20AndTheLampAfterAnAnswer)
{
    terrowin_page_rig r;
    r.set_sim_status([](sim_terrowin_status& s) { s.arm_lock = 1; });
    r.poll();
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyphs, unit_page_look::glyphs(U'\uE785'));
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyph_colour, red);
    r.run_until([&] { return r.view.lamp() == comms_quality::comms_lamp_green_image; });

    r.set_sim_status([](sim_terrowin_status& s) { s.arm_lock = 0; });
    r.poll();
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyphs, unit_page_look::glyphs(U'\uE72E'));
    EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyph_colour, unit_page_look::black);
    EXPECT_EQ(r.page->get_display_name(), "TERROWIN");
    EXPECT_EQ(r.page->get_sort_value(), 0);
}

}  // namespace
}  // namespace Skorvan
