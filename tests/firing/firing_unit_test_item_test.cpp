// The test tiles and the page's broadcast cue and load tests, on real unit models over the
// firing rig.

#include "devices/cue_test_helper.h"
#include "firing/firing_page.h"
#include "firing/firing_unit_test_item.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "support/firing_rig.h"
#include "support/firing_unit_test_data_for.h"
#include "support/recording_firing_page_view.h"
#include "support/scripted_logic_dialog_service.h"

#include <gtest/gtest.h>

#include <map>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::firing_rig;
using tile = firing_unit_test_item;
namespace sim_fu_packet = testing::sim_fu_packet;

// Keeps the last value the tile set for each element, one map per property, so a test can check
// what would be on screen. An element that was not set has no entry: `at` throws for it and fails
// the test, while `[]` quietly adds an empty, zero or false value. The table's checks take the
// view as const and so have to use `at`.
class recording_tile_view final : public firing_unit_test_item_view_interface {
public:
    void set_text(std::string_view element, std::string text) override { texts[std::string(element)] = std::move(text); }
    void set_foreground(std::string_view element, std::uint32_t argb) override { foregrounds[std::string(element)] = argb; }
    void set_background(std::string_view element, std::uint32_t argb) override { backgrounds[std::string(element)] = argb; }
    void set_visible(std::string_view element, bool value) override { visible[std::string(element)] = value; }
    void set_enabled(std::string_view element, bool value) override { enabled[std::string(element)] = value; }
    void set_font(std::string_view element, std::string family) override { fonts[std::string(element)] = std::move(family); }
    void set_bold(std::string_view element, bool value) override { bold[std::string(element)] = value; }
    void set_comms_lamp(comms_lamp value) override { lamp = value; }
    void set_cue_button_background(std::int32_t cue, std::uint32_t argb) override { cue_colours[cue] = argb; }

    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::uint32_t, std::less<>> foregrounds;
    std::map<std::string, std::uint32_t, std::less<>> backgrounds;
    std::map<std::string, bool, std::less<>> visible;
    std::map<std::string, bool, std::less<>> enabled;
    std::map<std::string, std::string, std::less<>> fonts;
    std::map<std::string, bool, std::less<>> bold;
    comms_lamp lamp = comms_lamp::grey;
    std::map<std::int32_t, std::uint32_t> cue_colours;
    int updates = 0;
};

using testing::firing_unit_test_data_for;

// One row of the table below. `arrange` changes the unit before the tile sees it, and `expect`
// compares the recorded view with that same unit afterwards.
struct tile_case {
    const char* name;
    bool quellix;
    std::function<void(DataModels::firing_unit&)> arrange;
    std::function<void(const recording_tile_view&, const DataModels::firing_unit&)> expect;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case name. Without it
// a failure would dump the raw bytes of the struct, because the function members cannot be
// printed.
void PrintTo(const tile_case& c, std::ostream* os) { *os << c.name; }

class tile_table : public ::testing::TestWithParam<tile_case> {};

// Runs each row through the same steps: build the unit, arrange it, bind a tile to it, then check
// the view. The rows therefore cover only what the tile shows on its first binding, not how it
// reacts to later changes.
TEST_P(tile_table, shows_the_unit)
{
    const auto& c = GetParam();
    firing_rig rig;
    std::shared_ptr<DataModels::firing_unit> unit;
    if (c.quellix) {
        unit = rig.add_quellix(4, 4);
    } else {
        unit = rig.add_vantor(4, 4);
    }
    // This has to come before the binding below, so that the arranged state is already in the
    // model when the tile first reads it.
    c.arrange(*unit);
    tile item(rig.ui(), {});
    recording_tile_view view;
    item.attach_view(&view);
    item.on_data_context_changed(firing_unit_test_data_for(unit));
    // The tile shows addresses counted from one: the unit was added with 4 and reads 5. The dialog
    // test further down adds its unit with 0 and expects 1.
    EXPECT_EQ(view.texts["unit_address_text_block"], "5");
    c.expect(view, *unit);
}

INSTANTIATE_TEST_SUITE_P(
    firing_unit_test_item, tile_table,
    ::testing::Values(
        tile_case{"vantor_hides_the_modes_and_shows_the_load_test_glyph", false, [](auto&) {},
                  [](const auto& v, const auto& unit) {
                      EXPECT_FALSE(v.visible.at("discreet_state_text_block"));
                      EXPECT_FALSE(v.visible.at("logging_state_text_block"));
                      EXPECT_TRUE(v.bold.at("load_test_amps_text_block"));
                      // The expected glyph and font are read from the unit itself, so this row
                      // checks that the tile passes the battery verdict on, not which glyph
                      // belongs to which battery.
                      const auto battery = unit.battery_quality_result_get();
                      EXPECT_EQ(v.texts.at("load_test_amps_text_block"), battery.load_test_quality_glyph);
                      EXPECT_EQ(v.fonts.at("load_test_amps_text_block"), battery.load_test_quality_glyph_font);
                  }},
        tile_case{"quellix_shows_the_modes_and_the_load_test_level", true, [](auto&) {},
                  [](const auto& v, const auto& unit) {
                      EXPECT_TRUE(v.visible.at("adaptive_state_text_block"));
                      EXPECT_EQ(v.texts.at("discreet_state_text_block"), "DSC");
                      EXPECT_EQ(v.texts.at("adaptive_state_text_block"), "ADP");
                      EXPECT_EQ(v.texts.at("logging_state_text_block"), "LOG");
                      EXPECT_FALSE(v.bold.at("load_test_amps_text_block"));
                      EXPECT_EQ(v.fonts.at("load_test_amps_text_block"), "") << "the automatic text font";
                      EXPECT_EQ(v.texts.at("load_test_amps_text_block"), unit.battery_quality_result_get().load_test_quality_level);
                  }},
        tile_case{"adaptive_before_a_load_test_is_black", true, [](auto& u) { u.set_adaptive_firing_mode(true); },
                  [](const auto& v, const auto&) { EXPECT_EQ(v.foregrounds.at("adaptive_state_text_block"), tile::black_brush); }},
        tile_case{"adaptive_after_a_load_test_is_dark_orange", true,
                  [](auto& u) {
                      // The colour of the adaptive text depends on two values. With the mode on
                      // and the load test counter untouched it is black, as in the row above, and
                      // with the counter at 1 it turns orange.
                      u.set_adaptive_firing_mode(true);
                      u.set_load_test_counter(1);
                  },
                  [](const auto& v, const auto&) { EXPECT_EQ(v.foregrounds.at("adaptive_state_text_block"), tile::orange_brush); }},
        tile_case{"discreet_on_is_black_logging_on_is_orange", true,
                  [](auto& u) {
                      // Both modes are switched on together to show that they are coloured
                      // differently: an active discreet mode stays black, while active logging is
                      // orange.
                      u.set_discreet_mode(true);
                      u.set_logging_mode(true);
                  },
                  [](const auto& v, const auto&) {
                      EXPECT_EQ(v.foregrounds.at("discreet_state_text_block"), tile::black_brush);
                      EXPECT_EQ(v.foregrounds.at("logging_state_text_block"), tile::orange_brush);
                  }},
        tile_case{"no_exchange_yet_is_a_grey_lamp", false, [](auto&) {},
                  [](const auto& v, const auto&) { EXPECT_EQ(v.lamp, comms_lamp::grey); }},
        tile_case{"a_failed_exchange_is_a_red_lamp", false, [](auto& u) { u.set_comms_activity_indicator(-1); },
                  [](const auto& v, const auto&) { EXPECT_EQ(v.lamp, comms_lamp::red); }},
        tile_case{"an_answer_is_a_green_lamp", false, [](auto& u) { u.set_comms_activity_indicator(1); },
                  [](const auto& v, const auto&) { EXPECT_EQ(v.lamp, comms_lamp::green); }},
        tile_case{"locked_is_a_black_lock", false, [](auto&) {},
                  [](const auto& v, const auto&) {
                      // Nothing is arranged in this row, so it also fixes the starting state: a
                      // fresh unit counts as locked.
                      EXPECT_EQ(v.texts.at("arm_lock_state_text_block"), DataModels::glyph_text(tile::lock_glyph));
                      EXPECT_EQ(v.foregrounds.at("arm_lock_state_text_block"), tile::black_brush);
                  }},
        tile_case{"unlocked_is_a_red_open_lock", false, [](auto& u) { u.set_arm_lock_state(true); },
                  [](const auto& v, const auto&) {
                      // Mind the sense of the flag: `set_arm_lock_state(true)` means unlocked, so
                      // true gives the open lock in red.
                      EXPECT_EQ(v.texts.at("arm_lock_state_text_block"), DataModels::glyph_text(tile::open_lock_glyph));
                      EXPECT_EQ(v.foregrounds.at("arm_lock_state_text_block"), tile::red_brush);
                  }},
        tile_case{"state_text_on_its_colour", false, [](auto&) {},
                  [](const auto& v, const auto& unit) {
                      // The unit supplies a state text and its colour together. The text goes to
                      // the text block and the colour to the panel behind it, so both must come
                      // from the same reading.
                      const auto state = unit.get_state_string_display();
                      EXPECT_EQ(v.texts.at("unit_state_text_block"), state.state);
                      EXPECT_EQ(v.backgrounds.at("unit_state_panel"), state.colour);
                      // Black, orange or red, the band is read in white.
                      EXPECT_EQ(v.foregrounds.at("unit_state_text_block"), tile::state_band_text_brush);
                      EXPECT_EQ(v.foregrounds.at("unit_address_text_block"), tile::state_band_text_brush);
                      EXPECT_TRUE(v.visible.at("signal_strength_icon")) << "a radio unit has bars";
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(firing_unit_test_item, signal_bars_by_quality_index)
{
    // Indexes 0 to 4 map to consecutive code points, for example 2 to U+E86E. Values outside that
    // range, here 7 and -1, get the same glyph as 4.
    const std::vector<std::pair<std::int32_t, char32_t>> cases{
        {0, U'\uE86C'}, {1, U'\uE86D'}, {2, U'\uE86E'}, {3, U'\uE86F'}, {4, U'\uE870'}, {7, U'\uE870'}, {-1, U'\uE870'}};
    for (const auto& [index, glyph] : cases) {
        EXPECT_EQ(tile::signal_glyph(index), DataModels::glyph_text(glyph)) << "index " << index;
    }
}

// Follows three cues through the colouring, then changes the ignore and remap lists while the tile
// is bound. The test never asks for a refresh, so the later colours prove that the tile listens to
// both lists.
TEST(firing_unit_test_item, cue_colours_are_the_verdicts_and_follow_the_adjustments)
{
    firing_rig rig;
    auto unit = rig.add_vantor(2, 2);
    // All 16 cues start out good, and the next line makes cue 1 faulty. Cues 0 and 2 thus have the
    // same result and can differ in colour only through the firing file.
    std::vector<cue_test_result> results(16, cue_test_result(CUE_TEST_RESULT_FLAG_OK, 4.7));
    results[1] = cue_test_result(CUE_TEST_RESULT_FLAG_STUCK_ON, 0.0);
    unit->set_cue_test_results(results);
    auto data = firing_unit_test_data_for(unit);
    auto show = std::make_shared<DataModels::fire_file>();
    // The cue collection must be set before the `add` below, which reaches it through
    // `show->cues()`.
    show->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    auto content = std::make_shared<DataModels::fire_file_cue_content>();
    // Firing addresses in the model count from zero, so 2 is the unit added above. The file uses
    // only its cue 0, which is why cue 0 gets the firing file brush and the equally good cue 2 the
    // additional one.
    content->set_firing_address(2);
    content->set_cue(0);
    show->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    data->set_firing_file(show);
    tile item(rig.ui(), {});
    recording_tile_view view;
    item.attach_view(&view);
    item.on_data_context_changed(data);
    EXPECT_EQ(view.cue_colours[0], cue_test_helper::good_ff_brush);
    EXPECT_EQ(view.cue_colours[1], cue_test_helper::faulty_brush);
    EXPECT_EQ(view.cue_colours[2], cue_test_helper::good_additional_brush);
    EXPECT_EQ(item.cue_result_descriptions()[0], cue_test_helper::result_get(*data, 0).description.value_or(""));

    // The entry names address 2 and cue 1, the faulty cue. Being ignored outranks the fault, so
    // its colour changes although its test result does not.
    data->cue_ignore_list->add(std::make_shared<DataModels::cue_ignore_entry>(2, 1));
    EXPECT_EQ(view.cue_colours[1], cue_test_helper::ignored_brush) << "the ignore list refreshes the tile";
    auto moved = std::make_shared<DataModels::cue_remap_entry>();
    // The entry is filled in before it joins the list, because the `add` is what refreshes the
    // tile and a half-filled entry would be read as it stands. The cue mapped from is left unset,
    // and the check on cue 0 relies on that meaning cue 0.
    moved->set_mapped_from_firing_address(2);
    moved->set_mapped_to_firing_address(2);
    moved->set_mapped_to_cue(5);
    data->cue_remap_list->add(moved);
    EXPECT_EQ(view.cue_colours[0], cue_test_helper::remapped_brush) << "so does the remap list";
}

TEST(firing_unit_test_item, the_tile_refreshes_after_the_dialog_unless_it_closed_through_its_primary_button)
{
    firing_rig rig;
    auto unit = rig.add_vantor(0, 0);
    testing::scripted_logic_dialog_service dialogs;
    tile item(rig.ui(), &dialogs);
    recording_tile_view view;
    item.attach_view(&view);
    item.on_data_context_changed(firing_unit_test_data_for(unit));
    // This marker makes a refresh visible: any refresh writes the address again and replaces it
    // with 1, so a surviving marker means that none took place.
    view.texts["unit_address_text_block"] = "stale";
    // The answer has to be scripted before the press, since the dialog is answered while `rig.run`
    // drives the task to its end.
    dialogs.script<firing_unit_test_cue_dialog>([](auto&) { return logic_dialog_result::primary; });
    rig.run(item.on_cue_button_pressed(3));
    EXPECT_EQ(view.texts["unit_address_text_block"], "stale");
    dialogs.script<firing_unit_test_cue_dialog>([](auto&) { return logic_dialog_result::dismissed; });
    rig.run(item.on_cue_button_pressed(3));
    EXPECT_EQ(view.texts["unit_address_text_block"], "1");
    // Confirms that both presses really opened a dialog. Otherwise the marker surviving the first
    // press could simply mean that nothing had happened.
    EXPECT_EQ(dialogs.shown().size(), 2U);
}

TEST(firing_unit_test_item, a_per_unit_command_disables_its_button_while_it_runs)
{
    firing_rig rig;
    auto unit = rig.add_vantor(0, 0);
    tile item(rig.ui(), {});
    recording_tile_view view;
    item.attach_view(&view);
    item.on_data_context_changed(firing_unit_test_data_for(unit));
    // The command is started but not yet driven, so the next check sees the button in the middle
    // of the exchange. Disabling it must therefore happen before the command first waits.
    auto running = item.do_firing_unit_state_get_pressed();
    EXPECT_FALSE(view.enabled["firing_unit_state_get_button"]);
    // Drives the pending command to its end, after which the button must be enabled again.
    rig.run(std::move(running));
    EXPECT_TRUE(view.enabled["firing_unit_state_get_button"]);
    EXPECT_EQ(view.lamp, comms_lamp::green) << "the answer came back as a property change";
}

// The firing page on the rig: three units, the first of which tests for longer than the others.
struct broadcast_tests : ::testing::Test {
    // The members are constructed before this body runs, so the page already exists and has its
    // view when the three units are added.
    broadcast_tests()
    {
        page.attach_view(&view);
        for (std::uint16_t address = 0; address < 3; ++address) {
            auto unit = rig.add_vantor(address, address);
            // The 60 s is the upper limit of the wait for a test. The first test below advances
            // the clock by the same amount to bring its stuck unit to the deadline, so the two
            // values must be changed together.
            unit->set_test_wait_limits({0ms, 60s});
            units.push_back(unit);
        }
    }

    // Counts the recorded frames of one type sent to one address. Passing the broadcast address
    // counts only broadcasts, which lets a test tell them from frames addressed to a single unit.
    std::size_t count(std::uint8_t packet_type, std::uint16_t address)
    {
        return rig.frames().count(
            [=](const testing::firing_frame& f) { return f.packet_type == packet_type && f.address == address; });
    }

    firing_rig rig;
    testing::manual_wait_clock tick_clock;
    observable_collection<DataModels::interface_unit> interface_units;
    fsk_timecode_mux fsk{rig.log};
    smpte_timecode_mux smpte{rig.log};
    testing::recording_firing_page_view view;
    // The page is given references to the members above it, so it must stay declared after them:
    // members are built in declaration order and destroyed in reverse.
    FiringPage page{{rig.log, rig.mux, rig.firing_units, interface_units, fsk, smpte, rig.ui(), rig.dialogs, tick_clock,
                     rig.monotonic, rig.wall, &rig.audio, nullptr, {}, &rig.pickers, nullptr}};
    std::vector<std::shared_ptr<DataModels::vantor>> units;
};

TEST_F(broadcast_tests, one_broadcast_then_each_unit_polled_and_the_button_back_when_the_last_wait_ends)
{
    testing::sim_test_script slow;
    slow.never_finishes = true;
    // The script must be in place before the button is pressed. Only unit 0 gets it; units 1 and 2
    // finish normally.
    rig.sim_unit(0).set_cue_test_script(slow);
    page.do_cue_test_pressed();
    EXPECT_FALSE(view.enabled("do_cue_test"));
    ASSERT_TRUE(rig.ui().run_until([&] { return view.enabled("do_cue_test"); }));
    // The button is back although unit 0 is still testing, so the page does not hold it for that
    // unit. The counters show the difference: unit 2 has finished one test and unit 0 none.
    EXPECT_EQ(units[2]->cue_test_counter(), 1);
    EXPECT_EQ(units[0]->cue_test_counter(), 0) << "the first unit still tests";
    ASSERT_TRUE(rig.barrier());
    EXPECT_EQ(count(sim_fu_packet::cue_test_start, comms_constants::COMMS_ADDRESS_BROADCAST), 3U);
    // This total covers all addresses. Since it equals the broadcast count just above, no start
    // went to a single unit.
    EXPECT_EQ(rig.frames().count(sim_fu_packet::cue_test_start), 3U) << "no addressed start";
    for (const auto& start : rig.frames().select(sim_fu_packet::cue_test_start)) {
        EXPECT_EQ(start.urgent, false) << "a test start takes its turn behind what was queued before it";
    }
    for (std::uint16_t address = 0; address < 3; ++address) {
        // Polling repeats for as long as a unit tests, so the number of polls is not fixed and
        // only a lower bound is checked.
        EXPECT_GE(count(static_cast<std::uint8_t>(COMMS_PACKET_TYPE_STATUS_GET), address), 1U) << "unit " << address;
    }
    // A unit that never finishes ends at its deadline.
    rig.ciu.ui_clock.advance(60s);
    // An indicator of -1 marks a failed exchange, the value that turns a tile's lamp red in the
    // table above.
    ASSERT_TRUE(rig.ui().run_until([&] { return units[0]->comms_activity_indicator() == -1; }));
}

TEST_F(broadcast_tests, a_load_test_broadcasts_its_own_start)
{
    page.do_load_test_pressed();
    ASSERT_TRUE(rig.ui().run_until([&] { return view.enabled("do_load_test"); }));
    ASSERT_TRUE(rig.barrier());
    // The same three broadcasts as for a cue test, but with the load test's own packet type.
    EXPECT_EQ(count(sim_fu_packet::load_test_start, comms_constants::COMMS_ADDRESS_BROADCAST), 3U);
    EXPECT_EQ(units[1]->load_test_counter(), 1);
}

// Builds its own page instead of using the fixture, because the fixture always adds three units.
TEST(broadcast_tests_without_units, the_broadcast_goes_out_and_the_button_is_back_at_once)
{
    firing_rig rig;
    testing::manual_wait_clock tick_clock;
    observable_collection<DataModels::interface_unit> interface_units;
    fsk_timecode_mux fsk{rig.log};
    smpte_timecode_mux smpte{rig.log};
    testing::recording_firing_page_view view;
    FiringPage page({rig.log, rig.mux, rig.firing_units, interface_units, fsk, smpte, rig.ui(), rig.dialogs, tick_clock,
                     rig.monotonic, rig.wall, &rig.audio, nullptr, {}, &rig.pickers, nullptr});
    page.attach_view(&view);
    page.do_cue_test_pressed();
    // Checked straight after the press, without running the UI loop: with no unit to wait for, the
    // button must already be enabled when the call returns.
    EXPECT_TRUE(view.enabled("do_cue_test"));
    ASSERT_TRUE(rig.barrier());
    // Three frames go out even with no units, so the count belongs to the button press and is not
    // one frame per unit.
    EXPECT_EQ(rig.frames().count(sim_fu_packet::cue_test_start), 3U);
}

}  // namespace
}  // namespace Skorvan
