// The pin board: one tile per firing address in the stored order, which cues a tile lets the
// operator press, and what the presses send.

#include "firing/firing_page.h"
#include "firing/firing_page_brushes.h"
#include "firing/pin_board_firing_unit_item.h"
#include "model/adjustments_file.h"
#include "support/cue_remaps.h"
#include "support/firing_page_bench.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace Skorvan {
namespace {

using DataModels::pin_board_firing_unit_data;
using testing::firing_page_bench;
using item = pin_board_firing_unit_item;

// Keeps the latest value for each cue, not a history. A test that follows blinking must therefore
// copy the lamp after each tick.
class recording_tile_view final : public pin_board_firing_unit_item_view_interface {
public:
    void set_firing_address_text(std::string text) override { address = std::move(text); }
    void set_cue_button(std::int32_t cue, bool enabled, double opacity) override
    {
        // The parameter hides the member of the same name, so this-> is needed to reach the array.
        this->enabled[static_cast<std::size_t>(cue)] = enabled;
        opacities[static_cast<std::size_t>(cue)] = opacity;
    }
    void set_cue_lamp(std::int32_t cue, std::uint32_t argb) override { lamps[static_cast<std::size_t>(cue)] = argb; }

    std::string address;
    std::array<bool, 16> enabled{};
    std::array<double, 16> opacities{};
    std::array<std::uint32_t, 16> lamps{};
};

// Keeps the order of the rows, so a comparison checks where the tiles stand as well as which ones
// exist.
std::vector<std::uint16_t> addresses_of(const observable_collection<pin_board_firing_unit_data>& rows)
{
    std::vector<std::uint16_t> result;
    for (const auto& row : rows) {
        result.push_back(row->firing_address);
    }
    return result;
}

// Builds the smallest show that makes a cue count as scripted. Address and cue are 0-based, as on
// the tiles.
std::shared_ptr<DataModels::fire_file> show_using(std::uint16_t firing_address, std::int32_t cue)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    // The new file is given its cue list here, before cues() is used to add to it below.
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    auto content = std::make_shared<DataModels::fire_file_cue_content>();
    content->set_firing_address(firing_address);
    content->set_cue(cue);
    content->cue_time = 30.0;
    file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    return file;
}

using testing::make_cue_remap;

TEST(pin_board_tiles, one_tile_per_firing_address_following_the_units)
{
    firing_page_bench bench;
    auto& rows = bench.page->pin_board_firing_units_data();
    auto a = bench.add_unit(0, 4);
    bench.add_unit(1, 4);
    EXPECT_EQ(addresses_of(rows), std::vector<std::uint16_t>{4}) << "two units on one firing address share a tile";
    auto c = bench.add_unit(2, 2);
    // Its place in the stored order (2) is lowered to the number of tiles there are (1).
    EXPECT_EQ(addresses_of(rows), (std::vector<std::uint16_t>{4, 2}));
    // The unit was the last one on address 2, so that tile goes and one for 9 appears. Address 4
    // keeps its place in front.
    c->set_firing_address(9);
    EXPECT_EQ(addresses_of(rows), (std::vector<std::uint16_t>{4, 9}));
    // A tile lives as long as some unit answers on its address. Unit 1 is still on 4, whereas
    // removing the last unit on 9 takes that tile away.
    bench.firing_units.remove(a);
    EXPECT_EQ(addresses_of(rows).size(), 2U) << "another unit still answers on 4";
    bench.firing_units.remove(c);
    EXPECT_EQ(addresses_of(rows), std::vector<std::uint16_t>{4});
}

TEST(pin_board_tiles, a_stored_order_places_new_tiles_and_restoring_keeps_each_once)
{
    firing_page_bench bench;
    testing::temporary_folder folder;
    std::vector<std::uint16_t> order{7, 3, 5};
    // Fills the order up to 256 addresses, each exactly once: 7, 3, 5, then the rest ascending.
    for (std::uint16_t address = 0; address < 256; ++address) {
        if (address != 7 && address != 3 && address != 5) {
            order.push_back(address);
        }
    }
    const observable_collection<DataModels::cue_remap_entry> no_remaps;
    const observable_collection<DataModels::cue_ignore_entry> no_ignores;
    const auto path = folder / "order.saf";
    ASSERT_EQ(DataModels::adjustments_file::save_adjustments_file(no_remaps, no_ignores, order, path), 0);
    // The picker's answer must be scripted before the press that asks for it. The load then runs
    // in two stages, the background work first and its result on the UI queue after, and both have
    // to be drained before the order counts.
    bench.pickers.script_open(path);
    bench.page->load_adjustments_file_pressed();
    bench.background.run_all();
    bench.ui.run_until_idle();

    // Added as 3 and then 7, the tiles still come out as 7, 3, because the stored order decides
    // and not the time of arrival.
    bench.add_unit(0, 3);
    bench.add_unit(1, 7);
    auto& rows = bench.page->pin_board_firing_units_data();
    EXPECT_EQ(addresses_of(rows), (std::vector<std::uint16_t>{7, 3}));
    bench.add_unit(2, 0);
    // Rebuilding walks the stored order again. It must start from an empty list, or 7 and 3 would
    // appear twice. Address 5 stands third in the order but has no unit, so 0 follows 3 directly.
    bench.page->regenerate_pin_board_view();
    EXPECT_EQ(addresses_of(rows), (std::vector<std::uint16_t>{7, 3, 0})) << "each present tile once, absent addresses skipped";
}

TEST(pin_board_tiles, a_tile_moved_by_the_list_rewrites_the_stored_order)
{
    firing_page_bench bench;
    bench.add_unit(0, 1);
    bench.add_unit(1, 6);
    auto& rows = bench.page->pin_board_firing_units_data();
    rows.remove_at(1);  // the list view moves tile 6 to the front: a removal and an addition
    // The replacement is a new object with the same address, so the page has to recognise the tile
    // by its address and not by its pointer.
    auto six = std::make_shared<pin_board_firing_unit_data>(6, bench.page->tx_timer_sync_tick(), bench.page->pin_board_state(),
                                                            nullptr, bench.page->firing_units_shared(),
                                                            nullptr, nullptr);
    rows.insert(0, six);
    const auto& stored = bench.page->pin_board_firing_address_positions_list();
    // The stored order still covers all 256 addresses, although only two have tiles. The tiles
    // lead as 6, 1; address 0 follows them, and by index 7 address and index agree again.
    ASSERT_EQ(stored.size(), 256U);
    EXPECT_EQ(stored[0], 6);
    EXPECT_EQ(stored[1], 1);
    EXPECT_EQ(stored[2], 0);
    EXPECT_EQ(stored[7], 7);
}

// An armed page with units on firing addresses 0 and 1, the board switched on and one tile per
// address drawn.
struct armed_board : ::testing::Test {
    // The order matters: the units must exist before arming, the board is switched on after it,
    // and the tiles are bound last because the rows come from the units.
    armed_board()
    {
        bench.add_control_unit();
        first = bench.add_unit(0, 0);
        second = bench.add_unit(1, 1);
        bench.arm();
        bench.page->on_pin_board_arm_toggled(true);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            tiles[i] = std::make_unique<item>(bench.ui);
            tiles[i]->attach_view(&views[i]);
            tiles[i]->on_data_context_changed(bench.page->pin_board_firing_units_data()[i]);
        }
        // Taken at the end of the setup, so whatever arming put on the air is not counted as a
        // press.
        sent_before = schedule_adds().size();
    }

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

    // Returns copies of what was sent after the setup. It covers everything since then, so a
    // second call in one test includes the first press again.
    std::vector<testing::recorded_tx> sent_since()
    {
        auto all = schedule_adds();
        return {all.begin() + static_cast<std::ptrdiff_t>(sent_before), all.end()};
    }

    // Builds the expected bytes with the manual clock at 0. They match a real send when that send
    // is the one that starts the clock; a later fire would carry a later time.
    std::vector<std::uint8_t> payload_of(std::vector<manual_firing_command_entry> entries)
    {
        return manual_firing_payload_build(entries, 0.0).payload;
    }

    firing_page_bench bench;
    std::shared_ptr<testing::scripted_firing_unit> first;
    std::shared_ptr<testing::scripted_firing_unit> second;
    // Held by pointer because a tile needs the bench's UI queue at construction, and the array
    // exists before the constructor body runs.
    std::array<std::unique_ptr<item>, 2> tiles;
    std::array<recording_tile_view, 2> views;
    std::size_t sent_before = 0;
};

TEST_F(armed_board, a_direct_press_sends_one_manual_broadcast_and_the_lamp_turns_steady_red)
{
    tiles[0]->on_cue_button_pressed(3);
    const auto sent = sent_since();
    ASSERT_EQ(sent.size(), 3U) << "one broadcast, three transmissions";
    EXPECT_EQ(sent[0].address, comms_constants::COMMS_ADDRESS_BROADCAST);
    // Comparing the whole payload also pins the time field, so this checks that the first press
    // starts the manual clock at zero.
    EXPECT_EQ(sent[0].payload, payload_of({{0, 1U << 3, CUEFIRE_ACTION_FIRE, 0, 50}}));
    EXPECT_EQ(views[0].lamps[3], item::red_brush);
    // Firing address 0 is shown to the operator as 1.
    EXPECT_EQ(views[0].address, "1");
    bench.tick();
    EXPECT_EQ(views[0].lamps[3], item::red_brush) << "nothing pending: no blink";
    // A tile listens to the tick only while something is pending. A handler left in place would
    // keep idle tiles working on each tick.
    EXPECT_FALSE(tiles[0]->tick_sync_handler_added());
}

TEST_F(armed_board, group_presses_blink_every_100_ms_and_group_fire_sends_them_in_one_command)
{
    bench.page->on_pin_board_group_mode_button_pressed();
    tiles[0]->on_cue_button_pressed(0);
    tiles[0]->on_cue_button_pressed(2);
    tiles[1]->on_cue_button_pressed(5);
    EXPECT_TRUE(sent_since().empty());
    std::vector<std::uint32_t> seen;
    // Cue 5 of the second tile stands for all pending lamps; its colour is copied after each tick
    // because the view keeps just the latest.
    for (int i = 0; i < 4; ++i) {
        bench.tick();
        seen.push_back(views[1].lamps[5]);
    }
    // The lamp follows the parity of the page's tick counter, red on odd and transparent on even.
    // The expected colour is taken from the counter, since the setup may already have moved it.
    // Samples two ticks apart agree and neighbours differ.
    const auto odd = bench.page->timer_sync_ticks() % 2 != 0;
    EXPECT_EQ(seen[3], odd ? item::red_brush : item::transparent_brush);
    EXPECT_NE(seen[2], seen[3]) << "on and off on alternate ticks";
    EXPECT_EQ(seen[1], seen[3]);

    bench.page->on_pin_board_group_fire_button_pressed();
    const auto sent = sent_since();
    ASSERT_EQ(sent.size(), 3U);
    // Cues 0 and 2 of address 0 combine to 0x0005, and address 1 gets its own entry in the same
    // payload, so both units receive one common time.
    EXPECT_EQ(sent[0].payload, payload_of({{0, 0x0005, CUEFIRE_ACTION_FIRE, 0, 50}, {1, 1U << 5, CUEFIRE_ACTION_FIRE, 0, 50}}));
    bench.tick();
    EXPECT_EQ(views[1].lamps[5], item::red_brush) << "sent: steady";
    EXPECT_FALSE(tiles[1]->tick_sync_handler_added());
}

TEST_F(armed_board, switching_group_mode_off_drops_the_collected_presses)
{
    bench.page->on_pin_board_group_mode_button_pressed();
    tiles[0]->on_cue_button_pressed(1);
    // The group button is a toggle, so the second press leaves group mode. Group fire afterwards
    // must find nothing, or cues the operator had dropped would go out.
    bench.page->on_pin_board_group_mode_button_pressed();
    bench.page->on_pin_board_group_fire_button_pressed();
    EXPECT_TRUE(sent_since().empty());
    // Two ticks cover both halves of a blink, so a lamp still blinking would be caught.
    bench.tick(2);
    EXPECT_EQ(views[0].lamps[1], item::transparent_brush);
}

TEST_F(armed_board, a_second_press_on_a_pending_cue_cancels_it)
{
    bench.page->on_pin_board_group_mode_button_pressed();
    tiles[0]->on_cue_button_pressed(4);
    tiles[0]->on_cue_button_pressed(4);
    // The second press resets the pending action to NONE rather than queueing another one, so a
    // mistaken press can be undone before group fire.
    EXPECT_EQ(bench.page->pin_board_firing_units_data()[0]->cue_action_pending()[4], CUEFIRE_ACTION_NONE);
    bench.tick(3);
    EXPECT_EQ(views[0].lamps[4], item::transparent_brush) << "no last action to show";
}

TEST_F(armed_board, the_board_switched_off_dims_every_cue_and_drops_pending_presses)
{
    bench.page->on_pin_board_group_mode_button_pressed();
    tiles[0]->on_cue_button_pressed(2);
    bench.page->on_pin_board_arm_toggled(false);
    // No tick is run here: switching the board off redraws the tile and clears the pending cue
    // immediately. Otherwise the lamp could go on showing a press that group fire will no longer
    // send.
    EXPECT_FALSE(views[0].enabled[2]);
    EXPECT_EQ(views[0].opacities[2], item::disabled_opacity);
    EXPECT_EQ(views[0].lamps[2], item::transparent_brush);
    EXPECT_FALSE(bench.page->pin_board_firing_units_data()[0]->cue_action_is_pending());
    bench.page->on_pin_board_group_fire_button_pressed();
    EXPECT_TRUE(sent_since().empty());
}

TEST_F(armed_board, fire_without_a_valid_pulse_sends_nothing_drops_the_press_and_marks_the_box)
{
    // "0" gives a pulse of 0, which means invalid, so FIRE has nothing to send.
    bench.view.set_text("firing_pulse_textbox", "0");
    tiles[0]->on_cue_button_pressed(3);
    EXPECT_TRUE(sent_since().empty());
    EXPECT_EQ(bench.view.highlights["firing_pulse_textbox"], std::optional<std::uint32_t>(firing_page_brushes::red));
    // The last action must stay NONE, because the steady lamp is drawn from it and red would claim
    // a cue had fired.
    EXPECT_EQ(bench.page->pin_board_firing_units_data()[0]->cue_action_last()[3], CUEFIRE_ACTION_NONE);
    EXPECT_EQ(views[0].lamps[3], item::transparent_brush);

    // The pulse box still reads "0", so the send below shows that the pulse is checked for FIRE
    // and not for ON.
    bench.page->on_pin_board_action_button_pressed("pin_board_action_on_button");
    tiles[0]->on_cue_button_pressed(3);
    EXPECT_EQ(sent_since().size(), 3U) << "ON needs no pulse";
    EXPECT_EQ(views[0].lamps[3], item::yellow_brush);
    EXPECT_EQ(bench.view.borders["pin_board_action_on_button"], firing_page_brushes::red);
}

TEST_F(armed_board, group_fire_with_nothing_pending_sends_nothing_and_starts_no_clock)
{
    bench.page->on_pin_board_group_mode_button_pressed();
    // The manual clock starts with the first command that is really sent, so a group fire with
    // nothing collected must leave it stopped.
    bench.page->on_pin_board_group_fire_button_pressed();
    EXPECT_TRUE(sent_since().empty());
    // Three seconds pass between the empty fire and the real one. Had the empty one started the
    // clock, the text read below would be three seconds on instead of beginning with zeros.
    bench.monotonic.advance(std::chrono::seconds(3));
    tiles[0]->on_cue_button_pressed(0);
    bench.page->on_pin_board_group_fire_button_pressed();
    // The clock text is refreshed by the timer handler through the UI queue, so both have to run
    // before it is read.
    bench.page->tx_timer_handler();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.view.texts["manual_firing_start_clock_textbox"].substr(0, 4), "0000") << "the clock began at this fire";
}

// The radio buttons show the mode the board is in: unscripted cues only from the start, before
// anything is armed, and whichever the operator picked after that.
TEST(pin_board_modes, the_enable_radio_buttons_and_group_button_show_the_mode_at_start_and_after_each_change)
{
    firing_page_bench bench;
    // Read straight after construction with no event raised, so the page itself has to put its
    // starting mode on the view.
    EXPECT_TRUE(bench.view.is_checked("pin_board_enable_unscripted_radio_button"));
    EXPECT_FALSE(bench.view.is_checked("pin_board_enable_all_radio_button"));
    EXPECT_FALSE(bench.view.is_checked("pin_board_group_mode_button"));

    // The mode is changed before arming on purpose: arming must not put it back to its starting
    // value.
    bench.page->on_pin_board_enable_radio_checked("all");
    EXPECT_TRUE(bench.view.is_checked("pin_board_enable_all_radio_button"));
    EXPECT_FALSE(bench.view.is_checked("pin_board_enable_unscripted_radio_button"));
    bench.add_unit(0, 0);
    bench.add_control_unit();
    bench.arm();
    EXPECT_TRUE(bench.view.is_checked("pin_board_enable_all_radio_button")) << "arming keeps the mode shown";
    bench.page->on_pin_board_arm_toggled(true);
    bench.page->on_pin_board_group_mode_button_pressed();
    EXPECT_TRUE(bench.view.is_checked("pin_board_group_mode_button"));
    bench.page->on_pin_board_enable_radio_checked("unscripted");
    EXPECT_TRUE(bench.view.is_checked("pin_board_enable_unscripted_radio_button"));
    EXPECT_FALSE(bench.view.is_checked("pin_board_enable_all_radio_button"));
    // The buttons and the stored mode are checked together, since the tiles decide by the mode
    // while the operator sees the buttons.
    EXPECT_EQ(bench.page->pin_board_state()->cue_enable_mode(), DataModels::PIN_BOARD_CUE_ENABLE_MODE_UNSCRIPTED);
    bench.page->on_pin_board_group_mode_button_pressed();
    EXPECT_FALSE(bench.view.is_checked("pin_board_group_mode_button"));
}

TEST(pin_board_disarmed, a_press_while_disarmed_sends_nothing_and_shows_no_fired_colour)
{
    firing_page_bench bench;
    bench.add_unit(0, 0);
    // With the flag set this way the tile still draws its cues as pressable, as the table below
    // shows without arming. The refusal therefore has to come when the press is acted on, not from
    // a greyed button.
    bench.page->pin_board_state()->set_enabled(true);  // as if left on
    item tile(bench.ui);
    recording_tile_view view;
    tile.attach_view(&view);
    tile.on_data_context_changed(bench.page->pin_board_firing_units_data()[0]);
    tile.on_cue_button_pressed(2);
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_SCHEDULE_ADD), 0U);
    // A refused press must leave no trace in the data either; a stored FIRE would turn the lamp
    // red at the next redraw.
    EXPECT_EQ(bench.page->pin_board_firing_units_data()[0]->cue_action_last()[2], CUEFIRE_ACTION_NONE);
    EXPECT_EQ(view.lamps[2], item::transparent_brush);
}

// One row of the table. arrange receives the bench and the two units that share firing address 0,
// and cue is the 0-based button checked on that address's tile.
struct pressable_case {
    const char* name;
    std::function<void(firing_page_bench&, testing::scripted_firing_unit&, testing::scripted_firing_unit&)> arrange;
    std::int32_t cue;
    bool pressable;
};

// GoogleTest finds this by name and prints the case name in its messages instead of the raw bytes
// of the struct.
void PrintTo(const pressable_case& c, std::ostream* os) { *os << c.name; }

class pressable_table : public ::testing::TestWithParam<pressable_case> {};

// Firing address 0 is answered by units 0 and 1; firing address 1 by unit 2.
TEST_P(pressable_table, decides_which_cues_can_be_pressed)
{
    const auto& c = GetParam();
    firing_page_bench bench;
    auto a = bench.add_unit(0, 0);
    auto b = bench.add_unit(1, 0);
    bench.add_unit(2, 1);
    bench.page->pin_board_state()->set_enabled(true);
    // Runs before the tile is bound, so the table judges the first drawing of a tile; the refresh
    // of a bound tile has its own test below.
    c.arrange(bench, *a, *b);
    item tile(bench.ui);
    recording_tile_view view;
    tile.attach_view(&view);
    tile.on_data_context_changed(bench.page->pin_board_firing_units_data()[0]);
    EXPECT_EQ(view.enabled[static_cast<std::size_t>(c.cue)], c.pressable);
    // The dimming has to agree with the enabled state, so that a blocked cue also looks blocked.
    EXPECT_EQ(view.opacities[static_cast<std::size_t>(c.cue)], c.pressable ? 1.0 : item::disabled_opacity);
}

// Sets the test result of one cue on one unit. The other cues keep what the bench gave them.
void flags(testing::scripted_firing_unit& unit, std::int32_t cue, cue_test_result_flags value)
{
    unit.cue_test_results()[static_cast<std::size_t>(cue)]->set_flags(value);
}

void good_continuity(firing_page_bench& bench) { bench.page->on_pin_board_good_continuity_checked_change(true); }

INSTANTIATE_TEST_SUITE_P(
    pin_board, pressable_table,
    ::testing::Values(
        pressable_case{"any_cue_without_a_show", [](auto&, auto&, auto&) {}, 5, true},
        pressable_case{"unscripted_mode_blocks_a_show_cue",
                       [](auto& bench, auto&, auto&) { ASSERT_TRUE(bench.page->firing_file_install(show_using(0, 5))); }, 5,
                       false},
        pressable_case{"all_mode_frees_a_show_cue",
                       [](auto& bench, auto&, auto&) {
                           // The same show and cue as the case before; only the mode differs, so
                           // the mode alone has to free it.
                           ASSERT_TRUE(bench.page->firing_file_install(show_using(0, 5)));
                           bench.page->on_pin_board_enable_radio_checked("all");
                       },
                       5, true},
        pressable_case{"unscripted_mode_blocks_the_target_of_a_scripted_source",
                       [](auto& bench, auto&, auto&) {
                           // The show fires address 1, cue 2, and the remap carries that to
                           // address 0, cue 9. A manual press on cue 9 would set off a scripted
                           // effect, so it counts as scripted although the show file does not name
                           // it.
                           ASSERT_TRUE(bench.page->firing_file_install(show_using(1, 2)));
                           bench.page->cue_remap_list().add(make_cue_remap(1, 2, 0, 9));
                       },
                       9, false},
        pressable_case{"unscripted_mode_frees_the_target_of_an_unscripted_source",
                       [](auto& bench, auto&, auto&) {
                           // The remap is the same as above, but the show uses cue 3 of address 1.
                           // Its source is unscripted, so the remap alone does not block cue 9.
                           ASSERT_TRUE(bench.page->firing_file_install(show_using(1, 3)));
                           bench.page->cue_remap_list().add(make_cue_remap(1, 2, 0, 9));
                       },
                       9, true},
        pressable_case{"good_continuity_low_then_ok",
                       [](auto& bench, auto& a, auto& b) {
                           // Both units on address 0 are asked in turn. LOW on the first does not
                           // settle the matter, so the second unit's OK decides.
                           good_continuity(bench);
                           flags(a, 4, CUE_TEST_RESULT_FLAG_LOW);
                           flags(b, 4, CUE_TEST_RESULT_FLAG_OK);
                       },
                       4, true},
        pressable_case{"good_continuity_stuck_on_first",
                       [](auto& bench, auto& a, auto& b) {
                           // STUCK_ON does settle it: the first unit blocks the cue, and the OK
                           // from the second can't overrule it.
                           good_continuity(bench);
                           flags(a, 4, CUE_TEST_RESULT_FLAG_STUCK_ON);
                           flags(b, 4, CUE_TEST_RESULT_FLAG_OK);
                       },
                       4, false},
        pressable_case{"good_continuity_none_decides",
                       [](auto& bench, auto& a, auto& b) {
                           // Neither HIGH nor LOW settles the matter, and when no unit does, the
                           // cue is blocked. Good continuity has to be shown, not assumed.
                           good_continuity(bench);
                           flags(a, 4, CUE_TEST_RESULT_FLAG_HIGH);
                           flags(b, 4, CUE_TEST_RESULT_FLAG_LOW);
                       },
                       4, false},
        pressable_case{"good_continuity_ignored_cue",
                       [](auto& bench, auto& a, auto&) {
                           // An entry in the ignore list exempts the cue from the continuity
                           // check, even though STUCK_OFF is reported for it.
                           good_continuity(bench);
                           flags(a, 4, CUE_TEST_RESULT_FLAG_STUCK_OFF);
                           bench.page->cue_ignore_list().add(std::make_shared<DataModels::cue_ignore_entry>(0, 4));
                       },
                       4, true},
        pressable_case{"good_continuity_judges_the_remap_target",
                       [](auto& bench, auto& a, auto& b) {
                           // OK on both units of the pressed address does not help, because the
                           // press would go to address 1, cue 7. The check must follow the remap
                           // to the place that really fires.
                           good_continuity(bench);
                           flags(a, 4, CUE_TEST_RESULT_FLAG_OK);
                           flags(b, 4, CUE_TEST_RESULT_FLAG_OK);
                           bench.page->cue_remap_list().add(make_cue_remap(0, 4, 1, 7));  // unit 2's cue 7 is LOW
                       },
                       4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(pin_board_refresh, every_change_of_either_adjustments_list_refreshes_the_tile)
{
    firing_page_bench bench;
    bench.add_unit(0, 0);
    bench.add_unit(2, 1);
    // The show uses address 1, cue 2, so cue 9 of the tile on address 0 is free until a remap
    // links the two.
    ASSERT_TRUE(bench.page->firing_file_install(show_using(1, 2)));
    bench.page->pin_board_state()->set_enabled(true);
    item tile(bench.ui);
    recording_tile_view view;
    tile.attach_view(&view);
    tile.on_data_context_changed(bench.page->pin_board_firing_units_data()[0]);
    EXPECT_TRUE(view.enabled[9]);
    // The tile is already bound and no UI queue is run, so the list's own change notice has to
    // redraw it at once. The remap makes cue 9 the target of a scripted cue, which unscripted mode
    // blocks.
    bench.page->cue_remap_list().add(make_cue_remap(1, 2, 0, 9));
    EXPECT_FALSE(view.enabled[9]) << "an added remap, not only a replaced one";
    // Clearing is a different kind of change from adding, and it must free the cue again without
    // the tile being bound anew.
    bench.page->cue_remap_list().clear();
    EXPECT_TRUE(view.enabled[9]);
}

TEST(pin_board_blink, a_posted_blink_does_nothing_once_the_tile_follows_other_data)
{
    firing_page_bench bench;
    bench.add_unit(0, 0);
    bench.add_unit(1, 1);
    bench.page->pin_board_state()->set_enabled(true);
    bench.page->on_pin_board_group_mode_button_pressed();
    item tile(bench.ui);
    recording_tile_view view;
    tile.attach_view(&view);
    tile.on_data_context_changed(bench.page->pin_board_firing_units_data()[0]);
    // Group mode leaves this press pending, which is what makes the tile listen to the tick.
    tile.on_cue_button_pressed(6);
    bench.page->tx_timer_sync_tick()->set_timer_sync_ticks(1);  // announced; the blink is posted
    // The tile changes its data between the posting of the blink and its execution. The posted
    // work must notice this, or it would draw the old address's pending cue on the new one.
    tile.on_data_context_changed(bench.page->pin_board_firing_units_data()[1]);
    // A marker colour written straight into the view after the rebinding has drawn. If the late
    // blink wrote anything to this lamp, the marker would be gone.
    view.lamps[6] = 0x12345678;
    bench.ui.run_until_idle();
    EXPECT_EQ(view.lamps[6], 0x12345678U);
}

}  // namespace
}  // namespace Skorvan
