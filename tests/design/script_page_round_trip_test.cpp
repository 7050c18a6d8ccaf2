// A show designed with the page's own commands, through both of the files it leaves: the script
// it saves holds what was designed, and the fire file it exports, opened on the firing page and
// armed over simulated firing units, puts every designed cue on its own unit and terminal at its
// own fire time.
#include "design/script_page.h"

#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "devices/wire_milliseconds.h"
#include "firing/firing_page.h"
#include "model/fire_file.h"
#include "model/json_record.h"
#include "model/placement_item_type.h"
#include "model/script.h"
#include "model/script_utils.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/text_placement_item_setup_dialog.h"
#include "sequence_editor_fixture.h"
#include "support/firing_rig.h"
#include "support/manual_executor.h"
#include "support/recording_firing_page_view.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Skorvan {
namespace {

using testing::firing_rig;
using testing::sequence_editor_fixture;
using testing::sim_sched_entry;
using testing::temporary_folder;
namespace sim_fu_packet = testing::sim_fu_packet;

constexpr auto close_or_dismiss = content_dialog_result::none;

// The rows of `view` that show these items.
template <class T>
std::vector<std::size_t> rows_of(const collection_view<T>& view, const std::vector<std::shared_ptr<T>>& wanted)
{
    std::vector<std::size_t> rows;
    for (const auto& item : wanted) {
        for (std::size_t row = 0; row < view.count(); ++row) {
            if (view[row] == item) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// A script page the test designs a show on, as a user would: the header, positions through the
// position form, sequences through the sequence editor with positions and materials picked from
// their grids, a pause point, a text on the site plan, and a wire-up.
struct design_side {
    sequence_editor_fixture f;
    temporary_folder folder;

    script_page& page() { return f.page; }
    // Runs the pool and the UI thread until neither has anything left.
    void settle()
    {
        while (f.bench.background.pending() > 0 || f.bench.ui.run_until_idle() > 0) {
            f.bench.background.run_all();
        }
    }

    void type_header()
    {
        f.view.texts["script_title_text_block"] = "Harbour 513";
        f.view.texts["client_text_block"] = "Port authority";
        f.view.texts["location_text_block"] = "North quay";
        f.view.texts["show_date_picker"] = "2026-12-31";
        f.view.texts["show_time_picker"] = "21:30:45";
    }

    void add_position(const std::string& name, const std::string& wiring_group, const std::string& height)
    {
        f.view.texts["script_position_name_text_block"] = name;
        f.view.texts["script_position_wiring_group_suggest_box"] = wiring_group;
        f.view.texts["script_position_height_text_block"] = height;
        f.page.script_position_add_change_button_pressed();
    }

    std::shared_ptr<DataModels::position> position_named(const std::string& name)
    {
        for (const auto& p : f.page.positions_list()) {
            if (p->position_name() == name) {
                return p;
            }
        }
        ADD_FAILURE() << "no position " << name;
        return nullptr;
    }

    // Picks the positions and materials into the sequence editor through their grids.
    void pick(const std::vector<std::shared_ptr<DataModels::position>>& positions,
              const std::vector<std::shared_ptr<DataModels::material_item>>& materials)
    {
        f.page.sequence_positions_list().clear();
        f.page.sequence_materials_list().clear();
        f.view.selections["positions_data_grid"] = rows_of(f.page.positions_list_view(), positions);
        f.page.sequence_position_add_button_pressed();
        f.view.selections["materials_data_grid"] = rows_of(f.page.material_items_view(), materials);
        f.page.material_add_button_pressed();
    }

    void apply(int number)
    {
        f.page.sequence_apply_pressed();
        ASSERT_NE(f.page.sequence_find(number), nullptr) << "sequence " << number << " was not applied";
    }

    void add_site_plan_text(const std::string& text)
    {
        f.bench.logic_dialogs.script<text_placement_item_setup_dialog>([text](text_placement_item_setup_dialog& d) {
            d.set_text("text_edit_box", text);
            d.set_text("left_textbox", "5");
            return logic_dialog_result::primary;
        });
        f.page.site_plan_add_text_pressed();
        settle();
    }

    // Three positions in two wiring groups; Front and Left share a group, a material and an angle,
    // so only the position tells their connections apart.
    void design_the_show()
    {
        type_header();
        add_position("Front", "North", "1.5");
        add_position("Left", "North", "2");
        add_position("Back", "South", "12.5");
        const auto comet = f.database_material("comet", 2.0, 0.5);
        const auto mine = f.database_material("mine", 1.0, 1.25);

        pick({position_named("Front"), position_named("Left"), position_named("Back")}, {comet});
        f.type_loop("1", 3, 0.5);
        apply(1);

        pick({position_named("Back"), position_named("Front")}, {mine});
        f.type_loop("2", 2, 0.25);
        f.view.texts["sequence_positions_initial_time_textbox"] = "30.125";
        apply(2);

        f.type_pause_point("3", "20");
        apply(3);

        add_site_plan_text("Crowd line");
        f.page.wire_up_cues_button_pressed();
        settle();
    }

    // Saves the script through the page's save command into the folder and reads back the record
    // the file holds.
    std::optional<DataModels::script> saved_record(script_page& page, const std::string& name)
    {
        const auto file = folder.path() / name;
        f.bench.pickers.script_save(file);
        page.save_script_pressed();
        settle();
        auto stored = DataModels::script_utils::load_script_file(file);
        if (!stored || !stored->script_content) {
            ADD_FAILURE() << "no script in " << file;
            return std::nullopt;
        }
        return *stored->script_content;
    }

    // Closes the page (saved, so without a question) and opens the file as the scripts list
    // does, into a new page.
    script_page& reopened(const std::string& name)
    {
        auto closing = f.page.close_script_pressed();
        settle();
        f.bench.pickers.script_open(folder.path() / name);
        auto opening = f.bench.area.sp().open_script_pressed();
        settle();
        return *f.bench.factory.pages.back().page;
    }

    // Exports the fire file through the page's command into the folder.
    std::filesystem::path exported_fire_file()
    {
        const auto file = folder.path() / "Harbour 513.skf";
        f.bench.pickers.script_save(file);
        f.page.save_firing_file_button_pressed();
        settle();
        return file;
    }
};

// A firing page over the firing rig, opening files through a scripted picker, its control unit
// allowing arming.
struct firing_side {
    firing_side()
    {
        // The rig owns its control interface unit; the list only points at it.
        interface_units.add(std::shared_ptr<DataModels::interface_unit>(rig.ciu.unit.get(), [](DataModels::interface_unit*) {}));
        auto ciu_status = rig.ciu.sim_unit().status();
        ciu_status.arm_lock = 1;  // the control unit's key is turned
        rig.ciu.sim_unit().set_status(ciu_status);
        page.attach_view(&view);
    }

    // Picks `file` and lets the read in the background end and the page resume.
    void open(const std::filesystem::path& file)
    {
        rig.pickers.script_open(file);
        auto opening = page.open_firing_file_pressed();
        background.run_all();
        rig.ui().run_until_idle();
    }

    // Arms the units (their untested cues are ignored), then sets up and starts the script clock.
    void arm_and_start_the_script()
    {
        rig.dialogs.script(close_or_dismiss);  // "Failed Cues": "Ignore"
        page.on_arm_disarm_button_pressed();
        ASSERT_TRUE(rig.ui().run_until([&] { return page.system_armed() || rig.dialogs.open_count() > 0; }));
        ASSERT_TRUE(page.system_armed()) << "a dialog is open: " << rig.dialogs.shown().back().title;
        auto setting_up = page.on_script_arm_disarm_button_pressed();
        rig.ui().run_until_idle();
        ASSERT_TRUE(page.script_armed());
        page.script_pause_resume_button_pressed();  // starts it from its first pause point
        EXPECT_EQ(view.tooltips["script_pause_resume_button"], "Pause script firing") << "the script runs";
        page.tx_timer_handler();
        ASSERT_TRUE(rig.barrier());
        rig.ui().run_until_idle();
    }

    firing_rig rig;
    testing::manual_wait_clock tick_clock;
    testing::manual_executor background;
    observable_collection<DataModels::interface_unit> interface_units;
    fsk_timecode_mux fsk{rig.log};
    smpte_timecode_mux smpte{rig.log};
    testing::recording_firing_page_view view;
    // A computer clock dated far ahead, so it waits for the operator's start.
    script_arm_setup setup{.start_at = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60))};
    FiringPage page{{rig.log, rig.mux, rig.firing_units, interface_units, fsk, smpte, rig.ui(), rig.dialogs, tick_clock,
                     rig.monotonic, rig.wall, &rig.audio, nullptr,
                     [this] { return completion<std::optional<script_arm_setup>>::from_value(setup); }, &rig.pickers,
                     &background, nullptr}};
};

// What the timeline and the wiring show of each cue, in cue-list order.
std::vector<std::string> cue_lines(script_page& page)
{
    std::vector<std::string> lines;
    for (const auto& c : page.script_cue_list()) {
        lines.push_back(c->position()->position_name() + " " + c->material()->guid().value_or("-") + " at " +
                        std::to_string(c->cue_time()) + " angle " + std::to_string(c->angle()));
    }
    return lines;
}

std::vector<std::string> wiring_lines(script_page& page)
{
    std::vector<std::string> lines;
    for (const auto& w : page.script_wiring().current_connections) {
        lines.push_back(w->position_name() + " " + w->wiring_group() + " " + std::to_string(w->firing_address()) + "/" +
                        std::to_string(w->cue_terminal()));
    }
    return lines;
}

std::vector<std::string> site_plan_texts(script_page& page)
{
    std::vector<std::string> texts;
    for (const auto& item : page.site_plan_placement_items()) {
        if (const auto text = std::dynamic_pointer_cast<PlacementSurface::text_placement_item>(item)) {
            texts.push_back(text->get_text());
        }
    }
    return texts;
}

// The record as the file stores it, so two records compare whole.
std::string record_text(const DataModels::script& record)
{
    return json_text_of(record);
}

// The entry each designed cue should reach its unit as: its own connection's address and terminal,
// at its cue time less its material's lift time and the firing pulse.
std::vector<sim_sched_entry> designed_entries(script_page& page)
{
    const double pulse = page.firing_pulse()->time();
    std::vector<sim_sched_entry> expected;
    for (const auto& c : page.script_cue_list()) {
        std::vector<std::shared_ptr<DataModels::wiring_connection>> own;
        for (const auto& connection : page.script_wiring().current_connections) {
            if (connection->matches(*c)) {
                own.push_back(connection);
            }
        }
        if (own.size() != 1) {
            ADD_FAILURE() << "the cue at " << c->cue_time() << " has " << own.size() << " matching connections";
            continue;
        }
        sim_sched_entry entry;
        entry.firing_address = own[0]->firing_address();
        entry.cues = static_cast<std::uint16_t>(1U << own[0]->cue_terminal());
        entry.time_ms = wire_milliseconds(c->cue_time() - c->material()->lift_time() - pulse);
        entry.action = static_cast<std::uint8_t>(CUEFIRE_ACTION_FIRE);
        entry.firing_pulse = wire_firing_pulse_milliseconds(pulse);
        expected.push_back(entry);
    }
    return expected;
}

auto entry_order(const sim_sched_entry& e)
{
    return std::tie(e.firing_address, e.cues, e.time_ms, e.manual, e.action, e.action_interval, e.firing_pulse);
}

void sort_entries(std::vector<sim_sched_entry>& entries)
{
    std::ranges::sort(entries, [](const auto& a, const auto& b) { return entry_order(a) < entry_order(b); });
}

TEST(script_page_round_trip_test, the_saved_script_holds_the_designed_show)
{
    design_side design;
    design.design_the_show();
    auto& page = design.page();
    ASSERT_EQ(page.positions_list().size(), 3U);
    ASSERT_GE(page.sequences_list().size(), 3U);
    ASSERT_FALSE(page.script_cue_list().empty());
    ASSERT_EQ(page.script_wiring().current_connections.size(), page.script_cue_list().size());
    ASSERT_TRUE(page.changes_made());

    const auto record = design.saved_record(page, "Harbour 513.sks");
    ASSERT_TRUE(record);
    EXPECT_TRUE(design.f.bench.dialogs.shown().empty());
    EXPECT_FALSE(page.changes_made());
    EXPECT_EQ(record->title, "Harbour 513");
    EXPECT_EQ(record->show_date_time, "2026-12-31 21:30:45");
    EXPECT_EQ(record->ff_id, page.ff_id());

    ASSERT_EQ(record->positions.size(), page.positions_list().size());
    for (std::size_t i = 0; i < record->positions.size(); ++i) {
        EXPECT_EQ(record->positions[i].position_name, page.positions_list()[i]->position_name());
    }
    ASSERT_EQ(record->sequences.size(), page.sequences_list().size());
    std::size_t saved_cues = 0;
    for (std::size_t i = 0; i < record->sequences.size(); ++i) {
        const auto& live = *page.sequences_list()[i];
        EXPECT_EQ(record->sequences[i].sequence_number, live.sequence_number());
        EXPECT_EQ(record->sequences[i].cue_tops.size(), live.generated_cues().size()) << "sequence " << live.sequence_number();
        saved_cues += record->sequences[i].cue_tops.size();
    }
    EXPECT_EQ(saved_cues, page.script_cue_list().size()) << "every cue is saved with its sequence";

    const auto& live_wiring = page.script_wiring().current_connections;
    ASSERT_EQ(record->wiring_connections.size(), live_wiring.size());
    for (std::size_t i = 0; i < live_wiring.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record->wiring_connections[i].firing_address, live_wiring[i]->firing_address());
        EXPECT_EQ(record->wiring_connections[i].cue_terminal, live_wiring[i]->cue_terminal());
        EXPECT_EQ(record->wiring_connections[i].position_name, live_wiring[i]->position_name());
        EXPECT_EQ(record->wiring_connections[i].angle, live_wiring[i]->angle());
    }
    const auto texts = std::ranges::count_if(record->site_plan_items, [](const auto& item) {
        return item.type == PlacementSurface::placement_item_type_text && item.text == "Crowd line";
    });
    EXPECT_EQ(texts, 1) << "the site-plan text is saved";
    EXPECT_EQ(record_text(*record), record_text(page.current_script_record())) << "the file keeps the record whole";
}

TEST(script_page_round_trip_test, the_exported_show_reaches_each_unit_as_designed)
{
    design_side design;
    design.design_the_show();
    auto& page = design.page();
    const auto expected = [&] {
        auto entries = designed_entries(page);
        sort_entries(entries);
        return entries;
    }();
    ASSERT_EQ(expected.size(), page.script_cue_list().size());
    std::set<std::uint16_t> addresses;
    for (const auto& e : expected) {
        addresses.insert(e.firing_address);
    }
    ASSERT_EQ(addresses.size(), 2U) << "one unit for each wiring group";

    const auto file = design.exported_fire_file();
    EXPECT_TRUE(design.f.bench.dialogs.shown().empty());
    ASSERT_TRUE(std::filesystem::exists(file));

    firing_side firing;
    for (const auto address : addresses) {
        firing.rig.add_vantor(address, address);
    }
    firing.open(file);
    ASSERT_NE(firing.page.firing_file(), nullptr);
    EXPECT_EQ(firing.page.firing_file()->ff_id, page.ff_id());
    ASSERT_EQ(firing.page.firing_file()->pause_points->size(), 1U);
    EXPECT_EQ(firing.page.firing_file()->pause_points->front().pause_point, 20.0);
    firing.arm_and_start_the_script();

    std::vector<sim_sched_entry> received;
    for (const auto& frame : firing.rig.frames().select(sim_fu_packet::schedule_add)) {
        for (const auto& entry : frame.entries) {
            EXPECT_EQ(entry.firing_address, frame.address) << "an entry went to another unit";
            received.push_back(entry);
        }
    }
    sort_entries(received);
    EXPECT_EQ(received, expected);
    for (const auto address : addresses) {
        auto held = firing.rig.sim_unit(address).schedule();
        sort_entries(held);
        std::vector<sim_sched_entry> own;
        std::ranges::copy_if(expected, std::back_inserter(own), [&](const auto& e) { return e.firing_address == address; });
        EXPECT_EQ(held, own) << "unit " << address << " holds its own cues only";
    }
    firing.page.system_disarm();
    ASSERT_TRUE(firing.rig.barrier());
    firing.rig.ui().run_until_idle();
}

TEST(script_page_round_trip_test, a_reopened_script_shows_the_design_and_saves_the_same_record)
{
    design_side design;
    design.design_the_show();
    auto& first = design.page();
    const auto cues = cue_lines(first);
    const auto wiring = wiring_lines(first);
    ASSERT_EQ(cues.size(), 5U);
    ASSERT_EQ(wiring.size(), cues.size());
    const auto saved = design.saved_record(first, "Harbour 513.sks");
    ASSERT_TRUE(saved);

    auto& second = design.reopened("Harbour 513.sks");
    ASSERT_NE(&second, &first) << "the script opened into a page of its own";
    EXPECT_TRUE(design.f.bench.dialogs.shown().empty()) << "nothing asked or lost on the way";
    auto& shown = *design.f.bench.factory.pages.back().view;
    EXPECT_EQ(shown.texts["script_title_text_block"], "Harbour 513");
    EXPECT_EQ(shown.texts["client_text_block"], "Port authority");
    EXPECT_EQ(shown.texts["location_text_block"], "North quay");
    EXPECT_EQ(shown.texts["show_date_picker"], "2026-12-31");
    EXPECT_EQ(shown.texts["show_time_picker"], "21:30:45") << "seconds kept";
    EXPECT_EQ(second.ff_id(), first.ff_id());
    EXPECT_EQ(cue_lines(second), cues);
    EXPECT_EQ(wiring_lines(second), wiring);
    EXPECT_EQ(site_plan_texts(second), std::vector<std::string>{"Crowd line"});
    EXPECT_FALSE(second.changes_made());

    const auto again = design.saved_record(second, "again.sks");
    ASSERT_TRUE(again);
    EXPECT_EQ(record_text(*again), record_text(*saved));
}

}  // namespace
}  // namespace Skorvan
