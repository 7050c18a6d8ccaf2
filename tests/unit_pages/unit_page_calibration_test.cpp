// Calibration in service mode on every page kind, against the simulated units' records, and the
// strict reading of the fields: nothing that is not plainly a number is ever sent.

#include "unit_pages/calibration_text.h"
#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::brannock_page_rig;
using testing::byte_vector;
using testing::terrowin_page_rig;
using testing::vantor_page_rig;
namespace sim_packet = testing::sim_packet;
namespace sim_interface = testing::sim_interface;

// Checks how calibration text is parsed and how calibration records travel between a page's fields
// and a simulated unit. The two text tests call the parsers directly, while the page tests type
// into controls, click the get or set button and compare the shown texts or the unit's stored
// bytes. Expected bytes come from filling a calibration struct and calling its to_wire, so a
// change to that encoding moves both sides together. Reads and writes finish some time after the
// click, so the tests wait for a visible sign, or run a status update, before they look at the
// result.
struct double_case {
    const char* text;
    std::optional<double> value;
};

TEST(CalibrationText, OnlyPlainNumbersAreRead)
{
    // Surrounding spaces and a leading plus are accepted, spaces or commas inside the number are
    // not. "1e400" is beyond the largest double and has to be refused instead of turning into
    // infinity.
    const double_case cases[] = {
        {"12.5", 12.5},     {" -3 ", -3.0},        {"+4", 4.0},         {"1e3", 1000.0},     {"-0.125E-1", -0.0125},
        {"7.", 7.0},        {".5", 0.5},           {"", std::nullopt},  {"   ", std::nullopt}, {"NaN", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-Infinity", std::nullopt}, {"1,000", std::nullopt},
        {"1 000", std::nullopt}, {"1e400", std::nullopt}, {"0x10", std::nullopt}, {"12.5.1", std::nullopt},
        {".", std::nullopt}, {"1e", std::nullopt},  {"e5", std::nullopt}, {"--1", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_calibration_double(c.text);
        // The comparison is exact and covers the optional itself, so a refused text must give no
        // value at all, not a zero.
        EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
        // The error is empty exactly when there is a value, so a caller may test either one.
        EXPECT_EQ(parsed.error.empty(), c.value.has_value()) << '"' << c.text << '"';
    }
}

TEST(CalibrationText, TheSerialNumberIsAWholeNumberThatFitsIn32Bits)
{
    // 4294967295 is 2^32 - 1, the last value that fits; 4294967296 must be refused, since wrapping
    // would turn it into 0. The 23-digit case overflows 64 bits too, so parsing into a wider
    // integer and then comparing would not be enough by itself.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"0", 0U},          {"4294967295", 4294967295U}, {" +7 ", 7U},          {"4294967296", std::nullopt},
        {"-1", std::nullopt}, {"12a", std::nullopt},      {"1.0", std::nullopt}, {"", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = parse_calibration_serial(text);
        EXPECT_EQ(parsed.value, value) << '"' << text << '"';
    }
    // The message quotes the text and states the accepted range, which is what the operator later
    // sees in the dialog.
    EXPECT_EQ(parse_calibration_serial("4294967296").error, "\"4294967296\" is not a whole number from 0 to 4294967295");
}

template <class Rig>
std::size_t calibration_writes(Rig& r)
{
    return r.rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::calibration_set).size();
}

TEST(BrannockCalibration, ReadFillsTheFieldsAndAWriteRoundTrips)
{
    brannock_page_rig r;
    r.bench.calib_activation.set_activated(true);
    brannock_calibration_data stored;
    // This is 0x01020304, so its four bytes all differ and a wrong byte order would change the
    // text that is shown.
    stored.serial_number = 16909060;
    stored.supply_volts_adjustment = 1.2;
    stored.boost_output_vots_adjustment = -2.5;
    stored.boost_ext_output_vots_adjustment = 3.1;
    const auto wire = stored.to_wire();
    r.sim_unit().set_calibration(byte_vector(wire.begin(), wire.end()));

    r.view.click(controls::calib_get);
    // The serial field is empty until the reply is handled, which makes it the sign that the read
    // is over. The checks below rely on the other fields having been filled by then.
    r.run_until([&] { return !r.view.text(controls::calibrate_serial_number).empty(); });
    EXPECT_EQ(r.view.text(controls::calibrate_serial_number), "16909060");
    EXPECT_EQ(r.view.text(controls::calibrate_supply_volts_adjustment), "1.2");
    EXPECT_EQ(r.view.text(controls::calibrate_boost_volts_adjustment), "-2.5");
    EXPECT_EQ(r.view.text(controls::calibrate_boost_ext_volts_adjustment), "3.1");

    r.view.type(controls::calibrate_serial_number, "77");
    r.view.type(controls::calibrate_supply_volts_adjustment, "0.5");
    r.view.type(controls::calibrate_boost_volts_adjustment, "-1");
    r.view.type(controls::calibrate_boost_ext_volts_adjustment, "2.2");
    r.view.click(controls::calib_set);
    ASSERT_TRUE(r.wait_for_requests(sim_packet::calibration_set, 1));
    // Seeing the request arrive does not prove that the exchange is over. A status update run to
    // its end afterwards gives the write time to finish before the record and the dialogs are
    // checked.
    EXPECT_TRUE(r.rig.run(r.rig.unit->status_update()));

    brannock_calibration_data written;
    written.serial_number = 77;
    written.supply_volts_adjustment = 0.5;
    written.boost_output_vots_adjustment = -1;
    written.boost_ext_output_vots_adjustment = 2.2;
    const auto expected = written.to_wire();
    EXPECT_EQ(r.sim_unit().calibration(), byte_vector(expected.begin(), expected.end()));
    // A successful read and write are silent; dialogs are kept for failures.
    EXPECT_TRUE(r.bench.dialogs.shown().empty());
}

TEST(BrannockCalibration, ASilentUnitGivesTheFailureDialogs)
{
    brannock_page_rig r;
    r.silence();
    r.view.click(controls::calib_get);
    r.time_out_until([&] { return !r.bench.dialogs.shown().empty(); });
    EXPECT_EQ(r.bench.last_dialog(), "Get calibration failed / Unable to get calibration.");

    // The failed read left no numbers in the fields, and an empty field does not parse. They need
    // valid text here, or the click would end in an entry error and never reach the silent unit.
    for (const auto field : {controls::calibrate_serial_number, controls::calibrate_supply_volts_adjustment,
                             controls::calibrate_boost_volts_adjustment, controls::calibrate_boost_ext_volts_adjustment}) {
        r.view.type(field, "1");
    }
    r.view.click(controls::calib_set);
    // The dialog from the failed read is still in the list, so the failed write is recognised by
    // the second one.
    r.time_out_until([&] { return r.bench.dialogs.shown().size() >= 2; });
    EXPECT_EQ(r.bench.last_dialog(), "Set calibration failed / Comms failure");
}

TEST(TerrowinCalibration, AWriteRoundTrips)
{
    terrowin_page_rig r;
    r.view.type(controls::calibrate_serial_number, "4294967295");
    r.view.type(controls::calibrate_supply_volts_adjustment, "-0.7");
    r.view.click(controls::calib_set);
    // The read is clicked only after the unit has received the write, so it returns the new record
    // and not the one from before.
    ASSERT_TRUE(r.rig.wait_for_requests(sim_packet::calibration_set, 1));
    r.view.click(controls::calib_get);
    r.run_until([&] { return r.view.texts_of(controls::calibrate_serial_number).size() == 1; });

    terrowin_calibration_data written;
    written.serial_number = 4294967295U;
    written.supply_volts_adjustment = -0.7;
    const auto expected = written.to_wire();
    EXPECT_EQ(r.rig.sim_unit().calibration(), byte_vector(expected.begin(), expected.end()));
    EXPECT_EQ(r.view.text(controls::calibrate_supply_volts_adjustment), "-0.7");
}

// Gives the Vantor tests both ends of the exchange: stored_record and store prepare the unit's
// side, fill_fields the operator's side, and writes_sent tells what actually reached the unit.
class VantorCalibration : public ::testing::Test {
protected:
    vantor_calibration_data stored_record() const
    {
        vantor_calibration_data c;
        // The single values all differ from one another, so two of them crossed on the way to the
        // page would show up.
        c.serial_number = 123456;
        c.load_resistor_adjustment = 1.1;
        c.supply_volts_adjustment = 2.2;
        c.arm_volts_adjustment = 3.3;
        c.test_limiting_resistor_adjustment = 4.4;
        c.test_cue_gain_adjustment = 5.5;
        // Multiples of 0.125 are exact in binary: entry 0 is 0.125 and entry 15 is 0.125 * 16 = 2,
        // which the page shows as "2" without decimals.
        for (std::size_t i = 0; i < c.cue_zero_offset.size(); ++i) {
            c.cue_zero_offset[i] = 0.125 * static_cast<double>(i + 1);
        }
        c.low_ohms_limit = 0.75;
        c.high_ohms_limit = 9.5;
        return c;
    }

    // The battery resistance is not part of the calibration struct. It follows the struct's bytes
    // in the unit's record, so it is passed separately and appended here.
    void store(const vantor_calibration_data& c, std::uint32_t batt_milliohms)
    {
        const auto wire = c.to_wire();
        byte_vector record(wire.begin(), wire.end());
        // Most significant byte first, the cast keeping the low eight bits of each shift: 2500
        // becomes 00 00 09 C4.
        for (const int shift : {24, 16, 8, 0}) {
            record.push_back(static_cast<std::uint8_t>(batt_milliohms >> shift));
        }
        r.sim->set_calibration(record);
    }

    // Puts a readable number in each field a write needs, because a single bad one stops the whole
    // write. The round trip test repeats these values in its expected record, so change both
    // together.
    void fill_fields()
    {
        r.view.type(controls::calibrate_serial_number, "654321");
        r.view.type(controls::load_resistor_adjustment, "10.5");
        r.view.type(controls::supply_volts_adjustment, "-1.5");
        r.view.type(controls::arm_volts_adjustment, "0.2");
        r.view.type(controls::test_limiting_resistor_adjustment, "33");
        r.view.type(controls::test_cue_gain_adjustment, "1.25");
        // Field i gets "0.5", "1.5" and so on, a different value for each cue, so a shifted index
        // would be noticed.
        for (std::size_t i = 0; i < controls::cue_zoffsets.size(); ++i) {
            r.view.type(controls::cue_zoffsets[i], std::to_string(i) + ".5");
        }
        r.view.type(controls::low_ohms_limit, "0.5");
        r.view.type(controls::high_ohms_limit, "12");
    }

    // The count is taken only after the status update has finished, so a result of 0 means that
    // nothing was sent, not that it has not been sent yet.
    std::size_t writes_sent()
    {
        EXPECT_TRUE(r.rig.run(r.unit->status_update()));  // queues behind anything the page sent
        return r.rig.sim.unit_frames(sim_interface::wireless, sim_packet::calibration_set).size();
    }

    vantor_page_rig r;
};

TEST_F(VantorCalibration, AReadFillsEveryFieldAndShowsNotArmed)
{
    store(stored_record(), 2500);
    r.view.click(controls::calib_get);
    r.run_until([&] { return !r.view.text(controls::calibrate_serial_number).empty(); });

    EXPECT_EQ(r.view.text(controls::calibrate_serial_number), "123456");
    EXPECT_EQ(r.view.text(controls::load_resistor_adjustment), "1.1");
    // The record holds milliohms and the page shows ohms: 2500 / 1000 = 2.5.
    EXPECT_EQ(r.view.text(controls::batt_ohms_textblock), "2.5");
    EXPECT_EQ(r.view.text(controls::supply_volts_adjustment), "2.2");
    EXPECT_EQ(r.view.text(controls::arm_volts_adjustment), "3.3");
    EXPECT_EQ(r.view.text(controls::arm_volts_textblock), "NOT ARMED");
    EXPECT_EQ(r.view.text(controls::test_limiting_resistor_adjustment), "4.4");
    EXPECT_EQ(r.view.text(controls::test_cue_gain_adjustment), "5.5");
    EXPECT_EQ(r.view.text(controls::cue_zoffsets[0]), "0.125");
    EXPECT_EQ(r.view.text(controls::cue_zoffsets[15]), "2");
    EXPECT_EQ(r.view.text(controls::low_ohms_limit), "0.75");
    EXPECT_EQ(r.view.text(controls::high_ohms_limit), "9.5");
}

TEST_F(VantorCalibration, AReadWhileArmedShowsTheArmVoltage)
{
    // The arm voltage shown comes from the unit's status, not from the calibration record, and it
    // counts only with the valid flag set. 345 tenths are shown as 34.5.
    r.sim->modify_status([](auto& s) {
        s.arm_voltage_valid = 1;
        s.arm_voltage_tenths = 345;
    });
    // The page must have this status before the read is clicked, since the read fills in the arm
    // voltage text from it.
    r.poll();
    store(stored_record(), 0);
    r.view.click(controls::calib_get);
    r.run_until([&] { return !r.view.text(controls::arm_volts_textblock).empty(); });
    EXPECT_EQ(r.view.text(controls::arm_volts_textblock), "34.5");
}

TEST_F(VantorCalibration, AWriteRoundTripsToTheUnitsRecord)
{
    fill_fields();
    r.view.click(controls::calib_set);
    // This has to come before the record is read below, because writes_sent also waits for the
    // write to get through.
    EXPECT_EQ(writes_sent(), 1U);

    vantor_calibration_data expected;
    expected.serial_number = 654321;
    expected.load_resistor_adjustment = 10.5;
    expected.supply_volts_adjustment = -1.5;
    expected.arm_volts_adjustment = 0.2;
    expected.test_limiting_resistor_adjustment = 33;
    expected.test_cue_gain_adjustment = 1.25;
    for (std::size_t i = 0; i < expected.cue_zero_offset.size(); ++i) {
        expected.cue_zero_offset[i] = static_cast<double>(i) + 0.5;
    }
    expected.low_ohms_limit = 0.5;
    expected.high_ohms_limit = 12;
    const auto wire = expected.to_wire();
    const auto record = r.sim->calibration();
    // Only the first write_length bytes are compared: the unit's record can be longer than what a
    // write carries, as with the battery value that store appends.
    EXPECT_EQ(byte_vector(record.begin(), record.begin() + vantor_calibration_data::write_length), byte_vector(wire.begin(), wire.end()));
    EXPECT_TRUE(r.bench.dialogs.shown().empty());
}

TEST_F(VantorCalibration, TheFirstFieldThatIsNotANumberStopsTheWrite)
{
    struct bad_field {
        std::string_view control;
        const char* text;
        const char* message;
    };
    const bad_field cases[] = {
        {controls::cue_zoffsets[8], "0.5x", "Text input entry error: \"0.5x\" is not a number"},
        {controls::load_resistor_adjustment, "NaN", "Text input entry error: \"NaN\" is not a number"},
        {controls::high_ohms_limit, "", "Text input entry error: the field is empty"},
        {controls::test_cue_gain_adjustment, "1,5", "Text input entry error: \"1,5\" is not a number"},
        {controls::calibrate_serial_number, "-1", "Text input entry error: \"-1\" is not a whole number from 0 to 4294967295"},
    };
    for (const auto& c : cases) {
        // Restores the field spoiled by the previous case. Without this the "NaN" left in the load
        // resistor field would be reported in place of the empty high ohms limit.
        fill_fields();
        r.view.type(controls::high_ohms_limit, "bad too");  // later than most: never the one reported
        // When the high ohms limit is itself the case, its own text replaces the "bad too" typed
        // above; otherwise two fields are bad at once and the dialog must quote the earlier one.
        if (c.control == controls::high_ohms_limit) {
            r.view.type(controls::high_ohms_limit, c.text);
        } else {
            r.view.type(c.control, c.text);
        }
        r.view.click(controls::calib_set);
        // There is no wait after the click: the entry error is expected at once, as the fields are
        // read before anything goes to the unit.
        EXPECT_EQ(r.bench.last_dialog(), std::string("Set calibration failed / ") + c.message) << c.control;
    }
    EXPECT_EQ(writes_sent(), 0U) << "nothing is sent, the fields before the bad one neither";
}

}  // namespace
}  // namespace Skorvan
