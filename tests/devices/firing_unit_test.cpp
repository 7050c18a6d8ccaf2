// The firing-unit rules both models share: state text and colour, the armed rule, addressing,
// in-place cue results, the battery and load-test summary, and the status parse order.
#include "devices/quellix.h"
#include "devices/vantor.h"

#include "support/manual_ui_dispatcher.h"
#include "support/property_change_recorder.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Skorvan {
namespace {

using DataModels::battery_quality_result;
using DataModels::firing_unit;
using DataModels::glyph_text;
using DataModels::quellix;
using DataModels::vantor;
using testing::property_change_recorder;

// Checks firing-unit models from the outside: a test sets properties or feeds a status payload,
// then reads back display values, addresses and the names of announced changes. The fixture's
// make() builds either model on the same log, protocol mux, dispatcher and hand-driven clock. A
// recorder attached to a unit collects property names in the order they are announced, so several
// tests pin that order as well as the values. The base-class test at the end does without the
// fixture and uses an empty subclass to see what the base answers alone.
class FiringUnitTest : public ::testing::Test {
protected:
    // The default address 4 is the zero-based wire address; tests that look units up or compare
    // addresses pass their own.
    template <class Model>
    std::shared_ptr<Model> make(std::uint16_t address = 4)
    {
        return std::make_shared<Model>(log, address, mux, ui, clock);
    }

    // Declaration order matters here: ui is built from clock, and mux from log and clock, so those
    // two must be constructed first. Units made in a test body are locals and are gone before
    // these members are destroyed.
    debug_log log;
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui{clock};
    unit_protocol_mux mux{log, clock};  // no transmit path: nothing leaves
};

TEST_F(FiringUnitTest, AFreshUnitIsUnknownUntilItsFirstStatus)
{
    const auto unit = make<vantor>();
    EXPECT_EQ(unit->state_string_display().state, "UNKNOWN");
    EXPECT_EQ(unit->state_string_display().colour, firing_unit::red_brush);
    EXPECT_FALSE(unit->is_armed());
    // The unknown version is the largest 16-bit value. No image can carry a higher one, so
    // firmware validation cannot find an image newer until a status has brought the real version.
    EXPECT_EQ(unit->firmware_version(), 0xFFFF);
    EXPECT_EQ(unit->serial_number(), 0xFFFFFFFFU);
    EXPECT_EQ(unit->app_state(), -1);
    EXPECT_EQ(unit->unit_address(), 4);
    // The display address counts from one: wire address 4 is shown as 5.
    EXPECT_EQ(unit->unit_address_display(), 5);
    EXPECT_EQ(unit->cue_count(), 16);
    ASSERT_EQ(unit->cue_test_results().size(), 16U);
    EXPECT_EQ(unit->firing_unit_model(), "VANTOR");
    EXPECT_FALSE(unit->supports_switch_operations());
    // The log object does not exist before the first complete status, so callers must expect null
    // here.
    EXPECT_EQ(unit->log(), nullptr);

    const auto other = make<quellix>();
    EXPECT_EQ(other->firing_unit_model(), "QUELLIX");
    EXPECT_TRUE(other->supports_switch_operations());
}

TEST_F(FiringUnitTest, StateTextColourAndArmedRule)
{
    using f = firing_unit;
    // The rows sit on the edges of each state range. The text and the armed rule are separate
    // decisions: 5 and 6 read NOT DISARMED and count as armed like 15, while TESTING shares their
    // orange colour but is not armed. From 24 on there is no name, so the number itself is the
    // text, as in "24" and "255".
    const struct {
        std::int32_t app_state;
        const char* text;
        std::uint32_t colour;
        bool armed;
    } rows[] = {
        {-1, "UNKNOWN", f::red_brush, false},
        {0, "STARTUP", f::black_brush, false},
        {4, "STARTUP", f::black_brush, false},
        {5, "NOT DISARMED", f::orange_brush, true},
        {6, "NOT DISARMED", f::orange_brush, true},
        {7, "DISARMED", f::black_brush, false},
        {8, "TESTING", f::orange_brush, false},
        {9, "TESTING", f::orange_brush, false},
        {10, "JOINING", f::black_brush, false},
        {12, "JOINING", f::black_brush, false},
        {13, "TESTING", f::orange_brush, false},
        {14, "TESTING", f::orange_brush, false},
        {15, "ARMED", f::red_brush, true},
        {16, "APP_STATE_POST_FAIL", f::red_brush, false},
        {22, "APP_STATE_POST_FAIL_SUPPLY_TOO_LOW", f::red_brush, false},
        {23, "APP_STATE_POST_FAIL_SUPPLY_CUE_STUCK_ON", f::red_brush, false},
        {24, "24", f::red_brush, false},
        {255, "255", f::red_brush, false},
    };
    // Both models run the same rows on one unit each, so a result must depend on the current state
    // alone and not on the one set before it.
    for (const auto& unit : std::vector<std::shared_ptr<firing_unit>>{make<vantor>(), make<quellix>()}) {
        for (const auto& row : rows) {
            unit->set_app_state(row.app_state);
            const auto shown = unit->state_string_display();
            EXPECT_EQ(shown.state, row.text) << unit->firing_unit_model() << " state " << row.app_state;
            EXPECT_EQ(shown.colour, row.colour) << unit->firing_unit_model() << " state " << row.app_state;
            EXPECT_EQ(unit->is_armed(), row.armed) << unit->firing_unit_model() << " state " << row.app_state;
        }
    }
}

TEST_F(FiringUnitTest, UnitOnlyAddressingAnnouncesTheFiringAddressToo)
{
    const auto unit = make<vantor>(4);
    unit->set_firing_address(9);
    // The recorder is attached after the firing address is set, so that first change does not
    // appear in the names compared below.
    property_change_recorder changes(*unit);

    unit->set_unit_only_addressing(true);
    // The firing address was not set here, but its effective value moves from the stored 9 to the
    // unit address 4, so observers have to be told about both properties.
    EXPECT_EQ(changes.names, (std::vector<std::string>{"unit_only_addressing", "firing_address"}));
    EXPECT_EQ(unit->firing_address(), 4);
    EXPECT_EQ(unit->firing_address_display(), 5);

    changes.clear();
    // Neither call changes anything, so neither may announce. The second one shows that the setter
    // compares with the stored 9 and not with the effective 4.
    unit->set_unit_only_addressing(true);
    unit->set_firing_address(9);
    EXPECT_TRUE(changes.names.empty());
    // The stored firing address survives while unit-only addressing hides it, so 9 comes back
    // without being set again.
    unit->set_unit_only_addressing(false);
    EXPECT_EQ(unit->firing_address(), 9);

    changes.clear();
    unit->set_adaptive_firing_mode(true);
    // The dependent property is announced along with the mode even though its value is still
    // false; a listener must read it again and not assume that it flipped.
    EXPECT_EQ(changes.names, (std::vector<std::string>{"adaptive_firing_mode", "adaptive_firing_active"}));
    EXPECT_FALSE(unit->adaptive_firing_active());  // no load test counted yet
    // Adaptive firing is active when the mode is on and a load test has been counted, so raising
    // the counter from 0 to 1 is enough.
    unit->set_load_test_counter(1);
    EXPECT_TRUE(unit->adaptive_firing_active());
}

TEST_F(FiringUnitTest, UnitsAreFoundByUnitAddressAndByEffectiveFiringAddress)
{
    observable_collection<firing_unit> units;
    const auto a = make<vantor>(1);
    const auto b = make<quellix>(2);
    const auto c = make<vantor>(3);
    a->set_firing_address(7);
    b->set_firing_address(9);
    // The firing address of c equals the unit address of b on purpose: looking up 2 must give b by
    // unit address and c by firing address, which a mix-up of the two would not.
    c->set_firing_address(2);
    units.add(a);
    units.add(b);
    units.add(c);

    EXPECT_EQ(firing_unit::find_firing_unit(units, 2), b);
    // A lookup without a match gives null for the single search and an empty list for the
    // firing-address search.
    EXPECT_EQ(firing_unit::find_firing_unit(units, 5), nullptr);
    EXPECT_TRUE(firing_unit::find_firing_units_by_firing_address(units, 5).empty());
    EXPECT_EQ(firing_unit::find_firing_units_by_firing_address(units, 2), (std::vector<std::shared_ptr<firing_unit>>{c}));
    b->set_unit_only_addressing(true);  // b now answers on 2, as c does
    // Several units may share an effective firing address, and they come back in collection order,
    // b before c.
    EXPECT_EQ(firing_unit::find_firing_units_by_firing_address(units, 2), (std::vector<std::shared_ptr<firing_unit>>{b, c}));
}

TEST_F(FiringUnitTest, CueResultsUpdateTheHeldObjectsInPlace)
{
    const auto unit = make<quellix>();
    // Holding the cue object itself lets the test tell an update in place from a replacement by an
    // equal object.
    const auto cue3 = unit->cue_test_results()[3];
    property_change_recorder unit_changes(*unit);
    property_change_recorder cue_changes(*cue3);

    std::vector<cue_test_result> values(16);
    // Sixteen default results equal what a fresh unit holds, so nothing is announced.
    unit->set_cue_test_results(values);
    EXPECT_TRUE(unit_changes.names.empty());

    values[3].set_ohms(4.7);
    unit->set_cue_test_results(values);
    // One changed cue gives one announcement on the unit for the whole collection, while the cue
    // object announces the field that changed.
    EXPECT_EQ(unit_changes.names, (std::vector<std::string>{"cue_test_results"}));
    EXPECT_EQ(cue_changes.names, (std::vector<std::string>{"ohms"}));
    // The identity must stay the same: whoever holds a cue object goes on seeing new readings
    // without fetching the collection again.
    EXPECT_EQ(unit->cue_test_results()[3], cue3);
    EXPECT_DOUBLE_EQ(cue3->ohms(), 4.7);

    values[3].set_flags(CUE_TEST_RESULT_FLAG_OK);
    values[5].set_flags(CUE_TEST_RESULT_FLAG_STUCK_ON);
    unit_changes.clear();
    unit->set_cue_test_results(values);
    // Two cues differ this time, yet the collection is announced once per call and not once per
    // cue.
    EXPECT_EQ(unit_changes.names, (std::vector<std::string>{"cue_test_results"}));
}

// One row of the summary table: the inputs set on both units, then the expected texts, glyphs and
// colours. Rows are filled by position, so a field added or moved here shifts the values in each
// row of the table.
struct battery_case {
    const char* name;
    bool supply_valid;
    // Zero means that no battery test has run, and then the result beside it is not shown.
    std::uint8_t battery_counter;
    comms_battery_test_results battery_result;
    double supply_volts;
    double supply_percent;
    std::uint8_t load_counter;
    comms_battery_test_results load_result;
    std::int32_t amps;
    // expected, quellix (the base summary)
    const char* battery_text;
    // Held as a code point and turned into text by glyph_text at the comparison.
    char32_t battery_glyph;
    std::uint32_t battery_colour;
    const char* battery_level;
    const char* load_text;
    char32_t load_glyph;
    std::uint32_t load_colour;
    const char* load_level;
    // what the vantor shows differently
    const char* vantor_battery_level;
};

TEST_F(FiringUnitTest, BatteryAndLoadTestSummaries)
{
    using f = firing_unit;
    // Volts are shown with one rounded decimal: 12.345 becomes "12.3" and 10.96 becomes "11.0". An
    // invalid supply voltage hides a good result just as a zero counter does, and a zero load
    // counter makes the load half "N/A". The value 9 lies outside the named results and must fall
    // back to the same display as an unavailable one.
    const battery_case cases[] = {
        {"no battery test yet", true, 0, COMMS_BATTERY_TEST_RESULT_GOOD, 12.345, 80, 0, COMMS_BATTERY_TEST_RESULT_UNAVAILABLE, 0,
         "Calculating...", U'\uE9CE', f::black_brush, "N/A", "N/A", U'\uE9CE', f::black_brush, "N/A", "N/A"},
        {"supply invalid", false, 2, COMMS_BATTERY_TEST_RESULT_GOOD, 12.345, 80, 0, COMMS_BATTERY_TEST_RESULT_UNAVAILABLE, 0,
         "Calculating...", U'\uE9CE', f::black_brush, "N/A", "N/A", U'\uE9CE', f::black_brush, "N/A", "N/A"},
        {"good", true, 2, COMMS_BATTERY_TEST_RESULT_GOOD, 12.345, 80, 0, COMMS_BATTERY_TEST_RESULT_UNAVAILABLE, 0, "Good",
         U'\uF5FA', f::green_brush, "12.3", "N/A", U'\uE9CE', f::black_brush, "N/A", "80%"},
        {"bad, load poor", true, 1, COMMS_BATTERY_TEST_RESULT_BAD, 10.96, 12.5, 3, COMMS_BATTERY_TEST_RESULT_POOR, 8, "Bad",
         U'\uF608', f::red_brush, "11.0", "Poor", U'\uF5F5', f::orange_brush, "8", "12.5%"},
        {"excellent, load excellent", true, 1, COMMS_BATTERY_TEST_RESULT_EXCELLENT, 25.0, 100, 1,
         COMMS_BATTERY_TEST_RESULT_EXCELLENT, 30, "Excellent", U'\uF5FC', f::dark_green_brush, "25.0", "Excellent", U'\uF5FC',
         f::dark_green_brush, "30", "100%"},
        {"unavailable, load unknown", true, 1, COMMS_BATTERY_TEST_RESULT_UNAVAILABLE, 12.0, 50, 1,
         COMMS_BATTERY_TEST_RESULT_UNAVAILABLE, 5, "Unavalable...", U'\uE9CE', f::black_brush, "12.0", "Unknown", U'\uE9CE',
         f::black_brush, "5", "50%"},
        {"out of range result", true, 1, static_cast<comms_battery_test_results>(9), 12.0, 50, 1,
         COMMS_BATTERY_TEST_RESULT_GOOD, 5, "Unavalable...", U'\uE9CE', f::black_brush, "12.0", "Good", U'\uF5FA',
         f::green_brush, "5", "50%"},
    };
    // The two units live through the whole table, so the loop sets each input for each row; one
    // left out would carry over from the row before.
    const auto q = make<quellix>();
    const auto v = make<vantor>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pointers are converted to the base type explicitly because the elements of a braced
        // list need one common type.
        for (const std::shared_ptr<firing_unit>& unit : {std::shared_ptr<firing_unit>(q), std::shared_ptr<firing_unit>(v)}) {
            unit->set_supply_voltage_valid(c.supply_valid);
            unit->set_battery_test_counter(c.battery_counter);
            unit->set_battery_test_result(c.battery_result);
            unit->set_supply_voltage(c.supply_volts);
            unit->set_supply_voltage_percent(c.supply_percent);
            unit->set_load_test_counter(c.load_counter);
            unit->set_load_test_result(c.load_result);
            unit->set_load_test_amps(c.amps);
        }
        const battery_quality_result base = q->battery_quality_result_get();
        EXPECT_EQ(base.battery_quality_string, c.battery_text);
        EXPECT_EQ(base.battery_quality_glyph, glyph_text(c.battery_glyph));
        EXPECT_EQ(base.battery_quality_colour, c.battery_colour);
        EXPECT_EQ(base.battery_quality_level, c.battery_level);
        EXPECT_EQ(base.load_test_quality_string, c.load_text);
        EXPECT_EQ(base.load_test_quality_glyph, glyph_text(c.load_glyph));
        EXPECT_EQ(base.load_test_quality_colour, c.load_colour);
        EXPECT_EQ(base.load_test_quality_level, c.load_level);
        EXPECT_EQ(base.battery_quality_glyph_font, "Segoe MDL2 Assets");
        EXPECT_EQ(base.load_test_quality_glyph_font, "Segoe MDL2 Assets");

        const battery_quality_result vantor_view = v->battery_quality_result_get();
        EXPECT_EQ(vantor_view.battery_quality_string, c.battery_text);
        // The vantor gives the supply percentage as its battery level where the base gives volts:
        // the "bad" row shows "12.5%" against "11.0".
        EXPECT_EQ(vantor_view.battery_quality_level, c.vantor_battery_level);
        EXPECT_EQ(vantor_view.load_test_quality_string, c.load_text);
        // Once a load test is counted the vantor shows one fixed glyph whatever the result; before
        // that it keeps the base glyph.
        EXPECT_EQ(vantor_view.load_test_quality_glyph, glyph_text(c.load_counter != 0 ? U'\uE95E' : c.load_glyph));
    }
}

TEST_F(FiringUnitTest, AStatusIsAppliedInPayloadOrderAndOnlyWhenComplete)
{
    testing::simulated_firing_unit_model sim(4, testing::sim_vantor, 0x01020304, 7);
    // The values differ from a fresh unit's defaults so that their changes are announced. The
    // supply voltage travels in tenths: 0x007B is 123, or 12.3 volts.
    sim.modify_status([](auto& s) {
        s.app_state = 7;
        s.unit_only_addressing = 1;
        s.adaptive_firing_mode = 1;
        s.supply_voltage_tenths = 0x007B;
        s.cue_test_counter = 2;
        s.cues[0] = {1, 47};
    });
    const auto payload = sim.status_payload();
    const auto unit = make<vantor>();
    property_change_recorder changes(*unit);

    // A payload cut short is refused as a whole: the call returns false and no field before the
    // cut has been applied.
    EXPECT_FALSE(unit->status_update(std::span(payload).first(91)));
    EXPECT_TRUE(changes.names.empty());

    ASSERT_TRUE(unit->status_update(std::span<const std::uint8_t>(payload)));
    // The names come out in the order the fields are applied, so reordering the parse breaks this
    // list. Dependent properties follow their cause: firing_address comes straight after
    // unit_only_addressing, and adaptive_firing_active after its mode.
    EXPECT_EQ(changes.names,
              (std::vector<std::string>{"firmware_version", "serial_number", "app_state", "arm_lock_state", "unit_only_addressing",
                                        "firing_address", "adaptive_firing_mode", "adaptive_firing_active",
                                        "supply_voltage_valid", "supply_voltage", "cue_test_counter", "cue_test_results"}));
    EXPECT_EQ(unit->firing_address(), 4);  // unit-only addressing
    // The first complete status creates the log, described with the unit's own type and display
    // name.
    ASSERT_NE(unit->log(), nullptr);
    EXPECT_EQ(unit->log()->unit_type(), 4);
    EXPECT_EQ(unit->log()->unit_display_name(), "VANTOR");

    changes.clear();
    // Applying the same payload again succeeds but announces nothing, since each setter finds its
    // value unchanged; repeated polls therefore do not disturb listeners.
    ASSERT_TRUE(unit->status_update(std::span<const std::uint8_t>(payload)));
    EXPECT_TRUE(changes.names.empty());
}

TEST_F(FiringUnitTest, LogAndFirmwareEntryPointsRefuseBeforeTheFirstStatusAndAfterDestroy)
{
    const auto unit = make<quellix>();
    struct recorder final : unit_log_retrieve_event_handler {
        void retrieve_update(std::int32_t status) override { updates.push_back(status); }
        std::vector<std::int32_t> updates;
    } handler;
    auto retrieval = unit->retrieve_log(handler);
    // The retrieval is finished on return and the handler is not called, so a caller cannot rely
    // on a callback to learn that nothing was started.
    EXPECT_TRUE(retrieval.ready());
    EXPECT_TRUE(handler.updates.empty());  // no status yet: nothing to retrieve into
    EXPECT_FALSE(unit->log_retrieval_running());
    auto cleared = unit->clear_log();
    // Readiness is asserted first so that wait() is not reached on an operation still pending.
    ASSERT_TRUE(cleared.ready());
    EXPECT_FALSE(cleared.wait());

    // The length is judged before the version: this unit's version is still the unknown 0xFFFF,
    // which would otherwise give image_not_newer.
    EXPECT_EQ(unit->firmware_validate_image(std::vector<std::uint8_t>(16, 0)), reprogram::image_too_short);
    struct stages final : reprogram_events {
        void stage_update(reprogram_stages stage, std::int32_t, const std::string&) override { seen.push_back(stage); }
        std::vector<reprogram_stages> seen;
    } events;
    unit->destroy();
    // After destroy() the update is refused through the return value, and the events object
    // receives no stage at all.
    EXPECT_FALSE(unit->firmware_reprogram(events, {}));
    EXPECT_TRUE(events.seen.empty());
}

TEST(FiringUnitBaseTest, OperationsOnlyAModelCanAnswerRaiseAndTheRestHaveDefaults)
{
    // An empty subclass can be instantiated only because the base gives each virtual function a
    // body. A model that forgets an override therefore still compiles, and the omission shows up
    // as a logic_error when the call is made.
    struct bare final : firing_unit {};
    bare unit;
    EXPECT_THROW(unit.get_firing_unit_model(), std::logic_error);
    EXPECT_THROW(unit.get_cue_count(), std::logic_error);
    EXPECT_THROW(unit.get_is_armed(), std::logic_error);
    EXPECT_THROW(unit.status_update(), std::logic_error);
    EXPECT_THROW(unit.do_cue_test(), std::logic_error);
    EXPECT_FALSE(unit.supports_switch_operations());
    // The base accepts safety groups without keeping them: both getters still answer with all bits
    // set.
    unit.set_cue_safety_groups(0, 1, 2);
    EXPECT_EQ(unit.get_cue_material_safety_groups(0), 0xFFFFFFFFU);
    EXPECT_EQ(unit.get_cue_position_safety_groups(0), 0xFFFFFFFFU);
    EXPECT_EQ(unit.battery_quality_result_get().battery_quality_string, "Calculating...");
    // The base knows no cue count, so its result list is empty, where a vantor starts with sixteen
    // entries.
    EXPECT_TRUE(unit.cue_test_results().empty());
}

}  // namespace
}  // namespace Skorvan
