// Loading a script file into a new page: the header and settings, old files, dates, safety
// groups, positions, sequences that cannot be rebuilt (left out alone, listed, asked about before
// the first save), the wiring plan, the site plan with its pictures, the show audio, a save and
// load round trip, and the page destroyed at each await of the load.
#include "design/script_page.h"

#include "model/json_record.h"
#include "model/material_item.h"
#include "model/script_utils.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/image_placement_item_setup_dialog.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/position_placement_item.h"
#include "support/audio_test_files.h"
#include "support/script_page_bench.h"
#include "support/scripted_picture_reader.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::script;
using PlacementSurface::placement_item_state;
using testing::recording_script_page_view;
using testing::scripted_picture_reader;
using testing::temporary_folder;

constexpr auto confirm = content_dialog_result::primary;
constexpr auto close_or_dismiss = content_dialog_result::none;
// Has to match the length of cue_tops and the step count in stored_sequence(). The expected cue
// totals are multiples of it: four sequences give 12 cues, three give 9.
constexpr std::size_t cues_per_sequence = 3;

DataModels::script_position stored_position(std::string name, double height = 0.0)
{
    DataModels::script_position p;
    p.position_name = std::move(name);
    p.height = height;
    return p;
}

// Three cues half a second apart from `start`, one position, one material.
DataModels::script_sequence stored_sequence(std::int32_t number, std::string position, std::string guid, double start)
{
    DataModels::script_sequence s;
    s.sequence_number = number;
    s.position_names = {std::move(position)};
    s.material_guids = {std::move(guid)};
    s.placement_item_top = 0.25 * number;
    s.cue_tops = {0.5, 1.0, 1.5};
    // With a start of 10.0, a step of 0.5 and an acceleration of 1.0 the cues fall at 10.0, 10.5
    // and 11.0, so a sequence spans one second.
    s.positions_initial_time = start;
    s.positions_initial_angle = 90.0;
    s.positions_step_count = static_cast<std::int32_t>(cues_per_sequence);
    s.positions_time_step = 0.5;
    s.positions_time_step_accel = 1.0;
    s.positions_angle_step_accel = 1.2;
    s.positions_material_count = 1;
    s.position_step_count = 1;
    s.position_material_duplicate = 1;
    return s;
}

placement_item_state stored_item(PlacementSurface::placement_item_type type)
{
    placement_item_state r;
    r.type = type;
    // The site plan and missing picture tests read back the left of 10, the width of 30 and the z
    // order of 50, so these values cannot be changed here alone.
    r.left = 10.0;
    r.top = 20.0;
    r.width = 30.0;
    r.height = 15.0;
    r.z_order = 50.0;
    r.interaction_allowed = true;
    return r;
}

placement_item_state stored_picture(std::string file, double z_order)
{
    auto r = stored_item(PlacementSurface::placement_item_type_image);
    r.image_file = std::move(file);
    // Overrides the 50 from stored_item(): this value decides whether the load treats the picture
    // as the site's background or as an ordinary item.
    r.z_order = z_order;
    r.tooltip_text = "plan";
    return r;
}

placement_item_state stored_marker(std::string position)
{
    auto r = stored_item(PlacementSurface::placement_item_type_position);
    // The marker knows its position by name alone, and the load looks the name up among the
    // positions of the same record. A name not found there costs the marker and counts as one lost
    // site-plan item.
    r.position_name = std::move(position);
    r.show_position_name = true;
    return r;
}

// Two positions, four sequences numbered 1 to 4 (7 and 8 seconds apart), a stored site of
// 120 x 80 with a rectangle and a marker.
script show_record()
{
    script s;
    s.title = "Harbour 513";
    s.client = "Port authority";
    s.location = "North quay";
    s.show_date_time = "2026-12-31 21:30:45";
    s.ff_id = 513;
    s.firing_pulse = 0.5;
    s.timeline_marker_position = 12.5;
    s.using_descriptive_angles = true;
    s.adaptive_firing = true;
    s.site_plan_width = 120.0;
    s.site_plan_length = 80.0;
    s.positions = {stored_position("Left"), stored_position("Right", 12.5)};
    // The starts 2, 10, 18 and 26 lie 8 seconds apart, and the last cue of a sequence, one second
    // after its start, lies 7 seconds before the next. Each position fires both materials, and the
    // guids must be among those load_bench adds or the sequence is left out.
    s.sequences = {stored_sequence(1, "Left", "m1", 2.0), stored_sequence(2, "Right", "m2", 10.0),
                   stored_sequence(3, "Left", "m2", 18.0), stored_sequence(4, "Right", "m1", 26.0)};
    s.site_plan_items = {stored_item(PlacementSurface::placement_item_type_rectangle), stored_marker("Left")};
    return s;
}

// Holds what a stored script refers to but does not contain: the pictures by path and the
// materials by guid. They are added before any page is made, since the load looks them up as it
// rebuilds the script.
struct load_bench : testing::script_page_bench {
    load_bench()
    {
        services.pictures = &pictures;
        pictures.add("/plans/field.png", 2000, 1000);
        pictures.add("/plans/square.png", 300, 300);
        // The loop variable is a std::string so that "PN-" can be joined to it; two plain
        // character pointers cannot be added.
        for (const std::string guid : {"m1", "m2"}) {
            auto m = std::make_shared<DataModels::material_item>();
            m->set_guid(guid);
            m->set_part_number("PN-" + guid);
            m->set_duration(2.0);
            m->set_lift_time(0.5);
            material.material_items.add(m);
        }
        area.becomes_active();
    }

    // Opens the stored script as the scripts list does, and lets the load run as far as it can.
    script_page& load(script s, std::int32_t version = DataModels::script_file::current_version)
    {
        factory.make_script_page(area.sp(), DataModels::script_file{version, std::move(s)});
        // An open dialog or picker does not keep settle() going, so a test that scripts no answer
        // gets the page back with its load still waiting there.
        settle();
        return *factory.pages.back().page;
    }

    // Follows the newest page: after a second load() it no longer gives the view of the first.
    recording_script_page_view& shown() { return *factory.pages.back().view; }

    // Runs the pool, the UI thread and the picture reads until none has anything left.
    void settle()
    {
        // The UI queue runs inside the condition, and only once the pool and the picture reads are
        // empty. If it ran anything, that may have started new background work or reads, so the
        // body goes round again; the loop ends on a pass where all three had nothing to do.
        while (background.pending() > 0 || pictures.waiting() > 0 || ui.run_until_idle() > 0) {
            background.run_all();
            pictures.answer_all();
        }
    }

    std::vector<std::string> dialog_titles() const
    {
        std::vector<std::string> titles;
        for (const auto& d : dialogs.shown()) {
            titles.push_back(d.title);
        }
        return titles;
    }

    // Saves the page into the folder and reads the record back.
    script saved_again(script_page& page, const std::string& name)
    {
        // Each call in a test takes a new name, so the record read back cannot come from an
        // earlier save.
        const auto file = folder.path() / name;
        pickers.script_save(file);
        page.save_script_pressed();
        settle();
        const auto stored = DataModels::script_utils::load_script_file(file);
        if (!stored || !stored->script_content) {
            ADD_FAILURE() << "nothing saved in " << file;
            return {};
        }
        return *stored->script_content;
    }

    scripted_picture_reader pictures;
    temporary_folder folder;
};

TEST(script_page_load_test, the_header_and_settings_come_back_as_stored)
{
    load_bench bench;
    // This test goes through the open command and a real file, while the others hand the record
    // straight to the page. Both the picker's answer and the file must be there before the command
    // is pressed.
    bench.pickers.script_open(bench.folder.path() / "Harbour 513.sks");
    ASSERT_EQ(DataModels::script_utils::save_script(show_record(), bench.folder.path() / "Harbour 513.sks"), 0);
    bench.area.sp().open_script_pressed();
    bench.settle();
    auto& page = bench.page(0);
    auto& shown = bench.shown();

    EXPECT_EQ(page.title(), "Harbour 513");
    EXPECT_EQ(bench.scripts_menu.host().items().at(bench.entry_of(page)).text, "Harbour 513") << "the list shows the title";
    EXPECT_EQ(shown.texts["script_title_text_block"], "Harbour 513");
    EXPECT_EQ(shown.texts["client_text_block"], "Port authority");
    EXPECT_EQ(shown.texts["location_text_block"], "North quay");
    EXPECT_EQ(shown.texts["show_date_picker"], "2026-12-31");
    EXPECT_EQ(shown.texts["show_time_picker"], "21:30:45") << "seconds kept";
    EXPECT_EQ(page.ff_id(), 513);
    EXPECT_EQ(shown.texts["ff_id_text_block"], "513");
    EXPECT_EQ(page.timeline_marker_position_item()->left_get(), 12.5);
    EXPECT_TRUE(shown.is_checked("wiring_descriptive_angles_checkbox"));
    EXPECT_TRUE(shown.is_checked("adaptive_firing_checkbox"));
    EXPECT_EQ(page.firing_pulse()->time(), 0.5);
    EXPECT_EQ(shown.texts["firing_pulse_textbox"], "0.5");
    EXPECT_EQ(page.site_plan_placement_surface().width_get(), 120.0);
    EXPECT_EQ(page.site_plan_placement_surface().height_get(), 80.0);
    ASSERT_EQ(page.positions_list().size(), 2U);
    EXPECT_EQ(page.positions_list()[1]->height(), 12.5);
    ASSERT_EQ(page.sequences_list().size(), 4U);
    EXPECT_EQ(page.sequences_list()[0]->positions_angle_step_accel(), 1.2);
    EXPECT_EQ(page.script_cue_list().size(), 4 * cues_per_sequence);
    EXPECT_EQ(page.script_cue_list_view().count(), 4 * cues_per_sequence) << "the grid rebuilt after the load";
    EXPECT_EQ(page.sequence_next(), 5);
    EXPECT_EQ(page.site_plan_placement_items().size(), 2U) << "the default grid gave way to the stored site";
    EXPECT_FALSE(page.changes_made());
    EXPECT_TRUE(page.load_losses().empty());
    EXPECT_TRUE(bench.dialogs.shown().empty());
    EXPECT_TRUE(shown.enabled("save_script"));
}

TEST(script_page_load_test, an_old_file_keeps_the_new_id_and_opens_changed)
{
    load_bench bench;
    auto& page = bench.load(show_record(), 1);
    // The record holds 513, but with version 1 that id is passed over. 0x1234 is 4660 in decimal,
    // the form the text block shows.
    EXPECT_EQ(page.ff_id(), 0x1234) << "the random id made with the page";
    EXPECT_EQ(bench.shown().texts["ff_id_text_block"], "4660");
    EXPECT_TRUE(page.changes_made());
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST(script_page_load_test, show_dates_read_year_first_or_in_the_culture_and_garbage_leaves_the_pickers)
{
    struct row {
        std::string stored;
        std::string date;
        std::string time;
    };
    // The first two rows differ only in the separator, a space or a T. The third puts the month
    // first, and the last fits no form, so its empty texts mean that the pickers were not filled.
    const std::vector<row> rows{
        {"2026-12-31 21:30:45", "2026-12-31", "21:30:45"},
        {"2026-12-31T21:30:45", "2026-12-31", "21:30:45"},
        {"12/31/2026 21:30:45", "2026-12-31", "21:30:45"},
        {"not a date", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        load_bench bench;
        auto s = show_record();
        s.show_date_time = r.stored;
        bench.dialogs.script(close_or_dismiss);
        auto& page = bench.load(s);
        EXPECT_EQ(bench.shown().texts["show_date_picker"], r.date);
        EXPECT_EQ(bench.shown().texts["show_time_picker"], r.time);
        if (!r.date.empty()) {
            EXPECT_TRUE(bench.dialogs.shown().empty());
            continue;
        }
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, "Script not fully restored.");
        EXPECT_NE(bench.dialogs.shown()[0].content.find("not a date"), std::string::npos);
        EXPECT_EQ(page.load_losses().summary(), "the show date and time");
    }
}

TEST(script_page_load_test, stored_safety_groups_name_the_defaults_by_group_number)
{
    load_bench bench;
    // Adds 28 groups, numbered 4 to 31, to the defaults the bench already has, so that the page
    // has 32 groups to match against.
    for (std::int32_t number = 4; number < 32; ++number) {
        bench.position_groups.add(std::make_shared<DataModels::position_safety_group_item>(number));
    }
    auto s = show_record();
    // Three records meet 32 groups. Those with the numbers 0 to 2 take the stored names, and the
    // other 29 keep an empty name of their own and go on showing the default.
    s.position_safety_groups.resize(3);
    const std::vector<std::string> names{"Stage", "Barge", "Roof"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        s.position_safety_groups[i].group_name = names[i];
        s.position_safety_groups[i].group_number = static_cast<std::int32_t>(i);
    }
    auto& page = bench.load(s);
    auto& groups = page.position_script_safety_groups();
    ASSERT_EQ(groups.size(), 32U);
    EXPECT_EQ(groups[0]->group_name(), "Stage");
    EXPECT_EQ(groups[2]->group_name(), "Roof");
    for (std::size_t i = 3; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i]->group_number(), static_cast<std::int32_t>(i));
        EXPECT_EQ(groups[i]->own_group_name(), "") << "group " << i << " follows its default";
    }
}

TEST(script_page_load_test, a_sequence_that_cannot_be_rebuilt_is_left_out_alone_and_listed)
{
    struct row {
        std::string name;
        std::string position;
        std::string guid;
        std::string reason;
    };
    // Each row breaks one of the two lookups a sequence depends on: the position by name or the
    // material by guid. The other one stays valid, so the reason in the report can come from one
    // cause only.
    const std::vector<row> rows{
        {"unknown position", "Gone", "m2", "Position unknown: Gone"},
        {"unknown material", "Right", "m9", "Material guid unknown: m9"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        load_bench bench;
        auto s = show_record();
        s.sequences[1] = stored_sequence(2, r.position, r.guid, 10.0);
        // The connections name positions, and both Left and Right are still in the record, so
        // losing a sequence gives no reason to drop them.
        s.wiring_connections.resize(2);
        s.wiring_connections[0].position_name = "Left";
        s.wiring_connections[0].firing_address = 1;
        s.wiring_connections[1].position_name = "Right";
        s.wiring_connections[1].firing_address = 1;
        s.wiring_connections[1].cue_terminal = 1;
        bench.dialogs.script(close_or_dismiss);
        auto& page = bench.load(s);

        std::vector<std::int32_t> numbers;
        for (const auto& restored : page.sequences_list()) {
            numbers.push_back(restored->sequence_number());
        }
        EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 3, 4})) << "the later sequences are still restored";
        EXPECT_EQ(page.script_cue_list().size(), 3 * cues_per_sequence);
        EXPECT_EQ(page.script_wiring().current_connections.size(), 2U) << "the wiring plan is still restored";
        // Not counted from the three restored sequences: that would give 4, a number already
        // taken.
        EXPECT_EQ(page.sequence_next(), 5);
        ASSERT_EQ(bench.dialogs.shown().size(), 1U);
        const auto& report = bench.dialogs.shown()[0];
        // A lost sequence gives the report this title; where only a date, picture or audio file is
        // lost, it is headed "Script not fully restored."
        EXPECT_EQ(report.title, "Sequence restore failure.");
        // Searching backwards from position 0 can match at the very start and nowhere else, so a
        // result of 0 means the report begins with the reason, for instance "Position unknown:
        // Gone (sequence 2)".
        EXPECT_EQ(report.content.rfind(r.reason + " (sequence 2)", 0), 0U) << report.content;
        EXPECT_NE(report.content.find("\nScript has not been fully restored as some sequences could not be loaded"),
                  std::string::npos);
        EXPECT_EQ(report.close_button_text, "Dismiss");
    }
}

TEST(script_page_load_test, the_first_save_after_a_partial_load_asks_before_dropping_what_was_left_out)
{
    load_bench bench;
    auto s = show_record();
    s.sequences[1].position_names = {"Gone"};
    s.site_plan_items.push_back(stored_marker("Gone"));
    bench.dialogs.script(close_or_dismiss);
    auto& page = bench.load(s);
    ASSERT_EQ(page.load_losses().summary(), "1 sequence, 1 site-plan item");

    bench.dialogs.script(close_or_dismiss);
    page.save_script_pressed();
    bench.settle();
    ASSERT_EQ(bench.dialogs.shown().size(), 2U);
    const auto& asked = bench.dialogs.shown()[1];
    EXPECT_EQ(asked.title, "Script not fully restored.");
    EXPECT_EQ(asked.content, "Saving drops what could not be restored: 1 sequence, 1 site-plan item.");
    EXPECT_EQ(asked.primary_button_text, "Save anyway");
    EXPECT_EQ(asked.close_button_text, "Cancel");
    EXPECT_TRUE(bench.pickers.save_requests().empty()) << "Cancel saves nothing";

    // Cancelling did not settle the question, so the next save asks it again. The three dialogs
    // are then the report, the cancelled question and the confirmed one, and the save after that
    // adds none.
    bench.dialogs.script(confirm);
    const auto saved = bench.saved_again(page, "partial.sks");
    EXPECT_EQ(saved.sequences.size(), 3U);
    EXPECT_FALSE(page.changes_made());
    const auto again = bench.saved_again(page, "again.sks");
    EXPECT_EQ(bench.dialogs.shown().size(), 3U) << "asked once";
    EXPECT_EQ(again.sequences.size(), 3U);
}

TEST(script_page_load_test, site_plan_records_come_back_by_kind_and_pictures_by_layer)
{
    load_bench bench;
    auto s = show_record();
    auto zone = stored_item(PlacementSurface::placement_item_type_trajectory_zone);
    // Five records give four items: field.png at index 0, square.png at 1, the ellipse at 2 and
    // the marker at 3. The marker says "right" while the position is called "Right".
    s.site_plan_items = {stored_picture("/plans/field.png", PlacementSurface::placement_item_z_order::background),
                         stored_picture("/plans/square.png", 50.0), zone,
                         stored_item(PlacementSurface::placement_item_type_ellipse), stored_marker("right")};
    auto& page = bench.load(s);
    const auto& items = page.site_plan_placement_items();
    ASSERT_EQ(items.size(), 4U) << "the zone is skipped silently";
    auto background = std::dynamic_pointer_cast<PlacementSurface::image_placement_item>(items[0]);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->z_order_get(), PlacementSurface::placement_item_z_order::background);
    // The stored left of 10, top of 20 and size of 30 x 15 are ignored for a background picture;
    // it is stretched over the site from its corner.
    EXPECT_EQ(background->left_get(), 0.0);
    EXPECT_EQ(background->top_get(), 0.0);
    EXPECT_EQ(background->width_get(), 120.0) << "covers the stored site";
    EXPECT_EQ(background->height_get(), 80.0);
    // Taken from the picture's 2000 x 1000 pixels; the site itself, 120 x 80, would give 1.5.
    EXPECT_EQ(page.site_plan_image_aspect_ratio(), 2.0);
    auto picture = std::dynamic_pointer_cast<PlacementSurface::image_placement_item>(items[1]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->z_order_get(), 50.0);
    EXPECT_EQ(picture->left_get(), 10.0);
    EXPECT_EQ(picture->width_get(), 30.0);
    auto marker = std::dynamic_pointer_cast<PlacementSurface::position_placement_item>(items[3]);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->position_get(), page.positions_list()[1]) << "found ignoring case";
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST(script_page_load_test, a_missing_picture_is_chosen_again_or_left_out_and_listed)
{
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        load_bench bench;
        auto s = show_record();
        s.site_plan_items = {stored_picture("/plans/moved.png", 50.0)};
        bench.dialogs.script(close_or_dismiss);
        // The setup dialog comes after the error message and opens with the stored placement
        // filled in, so a new file can take over the old place. Closing it leaves the picture out.
        bench.logic_dialogs.script<image_placement_item_setup_dialog>([&](image_placement_item_setup_dialog& d) {
            EXPECT_EQ(d.left, 10.0);
            EXPECT_EQ(d.z_order, 50.0);
            if (!chosen) {
                return logic_dialog_result::close;
            }
            d.image_file = "/plans/square.png";
            return logic_dialog_result::primary;
        });
        // Answers the report, which is shown just when no other file was chosen.
        bench.dialogs.script(close_or_dismiss);
        auto& page = bench.load(s);
        ASSERT_GE(bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(bench.dialogs.shown()[0].title, "Image file load error.");
        EXPECT_EQ(bench.dialogs.shown()[0].content, "Site plan image file could not be loaded:\n/plans/moved.png");
        if (chosen) {
            ASSERT_EQ(page.site_plan_placement_items().size(), 1U);
            auto picture = std::dynamic_pointer_cast<PlacementSurface::image_placement_item>(page.site_plan_placement_items()[0]);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->get_image_file(), std::optional<std::filesystem::path>("/plans/square.png"));
            EXPECT_EQ(bench.dialogs.shown().size(), 1U);
            continue;
        }
        EXPECT_TRUE(page.site_plan_placement_items().empty());
        EXPECT_EQ(bench.dialog_titles(), (std::vector<std::string>{"Image file load error.", "Script not fully restored."}));
        EXPECT_EQ(page.load_losses().summary(), "1 site-plan item");
    }
}

TEST(script_page_load_test, moved_audio_is_asked_for_again_and_found_audio_is_placed)
{
    {
        load_bench bench;
        auto s = show_record();
        s.audio_file = (bench.folder.path() / "moved.wav").string();
        bench.dialogs.script(close_or_dismiss);  // the load error
        bench.pickers.script_open(std::nullopt);
        bench.dialogs.script(close_or_dismiss);  // nothing chosen
        bench.dialogs.script(close_or_dismiss);  // the report
        auto& page = bench.load(s);
        EXPECT_EQ(bench.dialog_titles(),
                  (std::vector<std::string>{"Audio file load error.", "File open error.", "Script not fully restored."}));
        EXPECT_EQ(bench.dialogs.shown()[0].content,
                  "Audio file could not be loaded.\nAttempting to load:\n" + *s.audio_file);
        EXPECT_EQ(bench.dialogs.shown()[1].content, "No file selected or could not be opened");
        EXPECT_EQ(bench.pickers.open_requests().size(), 1U);
        EXPECT_FALSE(page.audio_file());
        EXPECT_EQ(page.load_losses().summary(), "the audio file");
        EXPECT_EQ(page.sequences_list().size(), 4U) << "the rest still loads";
    }
    {
        load_bench bench;
        const auto music = bench.folder.path() / "music.wav";
        // At 48000 samples a second, 4800 samples make a tenth of a second of sound.
        const std::vector<std::int16_t> samples(4800, 1000);
        testing::write_pcm16_wav(music, 48000, 1, samples);
        auto s = show_record();
        s.audio_file = music.string();
        // The cue-in becomes the left of the waveform item and the cue top its top, so two
        // different values show that they are not exchanged.
        s.audio_cue_in = 3.0;
        s.audio_cue_top = 0.5;
        auto& page = bench.load(s);
        EXPECT_TRUE(bench.dialogs.shown().empty());
        ASSERT_TRUE(page.audio_file());
        EXPECT_EQ(*page.audio_file(), music);
        ASSERT_TRUE(page.waveform_placement_item());
        EXPECT_EQ(page.waveform_placement_item()->left_get(), 3.0);
        EXPECT_EQ(page.waveform_placement_item()->top_get(), 0.5);
        EXPECT_TRUE(page.changes_made()) << "loading audio counts as a change";
    }
}

TEST(script_page_load_test, the_file_commands_stay_off_while_the_load_waits)
{
    load_bench bench;
    auto s = show_record();
    s.audio_file = (bench.folder.path() / "moved.wav").string();
    auto& page = bench.load(s);  // the audio dialog stays open
    ASSERT_EQ(bench.dialogs.open_count(), 1U);
    for (const auto button : {"save_script", "save_firing_file_button", "save_timecode_file_button"}) {
        EXPECT_FALSE(bench.shown().enabled(button)) << button;
    }
    // The call goes past the disabled button, so the page itself has to turn the save away while
    // its load is unfinished.
    page.save_script_pressed();
    bench.settle();
    EXPECT_TRUE(bench.pickers.save_requests().empty());
    // All later answers are queued before the open dialog is answered, because that answer lets
    // the load run on through the picker, the message that nothing was chosen and the report.
    bench.pickers.script_open(std::nullopt);
    bench.dialogs.script(close_or_dismiss);
    bench.dialogs.script(close_or_dismiss);
    bench.dialogs.answer_open(close_or_dismiss);
    bench.settle();
    EXPECT_TRUE(bench.shown().enabled("save_script"));
    EXPECT_EQ(page.sequences_list().size(), 4U);
}

TEST(script_page_load_test, saving_a_loaded_script_gives_the_same_record)
{
    load_bench bench;
    auto s = show_record();
    s.site_plan_items.push_back(stored_picture("/plans/field.png", PlacementSurface::placement_item_z_order::background));
    auto& first = bench.load(s);
    // Makes one connection for each cue, 4 x 3 = 12, so the round trip has a wiring plan to carry.
    first.wire_up_cues_button_pressed();
    bench.settle();
    ASSERT_EQ(first.script_wiring().current_connections.size(), 4 * cues_per_sequence);
    const auto saved = bench.saved_again(first, "first.sks");

    auto& second = bench.load(saved);
    EXPECT_EQ(second.script_wiring().current_connections.size(), 4 * cues_per_sequence);
    EXPECT_EQ(second.script_cue_list().size(), 4 * cues_per_sequence);
    const auto again = bench.saved_again(second, "second.sks");
    // The second save is compared with the first and not with show_record(): the load itself
    // changes the record, for one by stretching the background picture from 30 x 15 to 120 x 80,
    // and the wiring was added here too.
    EXPECT_EQ(json_text_of(again), json_text_of(saved));
    EXPECT_EQ(again.show_date_time, "2026-12-31 21:30:45");
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST(script_page_load_test, destroying_the_page_at_each_await_of_the_load_ends_it_without_effect)
{
    enum class await_point { audio_dialog, audio_picker, picture_read, picture_dialog, picture_chooser, report };
    for (const auto point : {await_point::audio_dialog, await_point::audio_picker, await_point::picture_read,
                             await_point::picture_dialog, await_point::picture_chooser, await_point::report}) {
        SCOPED_TRACE(static_cast<int>(point));
        load_bench bench;
        auto s = show_record();
        const bool audio = point == await_point::audio_dialog || point == await_point::audio_picker;
        if (audio) {
            s.audio_file = (bench.folder.path() / "moved.wav").string();
        }
        if (point == await_point::audio_picker) {
            bench.dialogs.script(close_or_dismiss);
        }
        // field.png is known to the reader, so its read can be left pending, while moved.png is
        // not and leads to the error dialog.
        s.site_plan_items = {stored_picture(point == await_point::picture_read ? "/plans/field.png" : "/plans/moved.png", 50.0)};
        if (point == await_point::picture_chooser || point == await_point::report) {
            // These two points lie beyond the error dialog, so it gets its answer; the chooser
            // that follows is left open for the first and closed for the report.
            bench.dialogs.script(close_or_dismiss);
        }
        if (point == await_point::report) {
            bench.logic_dialogs.script([](logic_dialog&) { return logic_dialog_result::close; });
        }
        // load() is not used because its settle() would also answer the picture read, which has to
        // be still waiting at that point. The queues are run by hand instead.
        bench.factory.make_script_page(bench.area.sp(), DataModels::script_file{2, s});
        bench.ui.run_until_idle();
        bench.background.run_all();
        bench.ui.run_until_idle();
        auto& page = bench.page(0);
        const std::size_t dialogs_before = bench.dialogs.shown().size();
        page.destroy();
        // The answer comes after destroy(), to whatever was still open, as when a user closes a
        // dialog that outlived its page.
        if (bench.dialogs.open_count() > 0) {
            bench.dialogs.answer_open(close_or_dismiss);
        }
        if (bench.logic_dialogs.open_count() > 0) {
            bench.logic_dialogs.press_open(logic_dialog_result::close);
        }
        if (bench.pickers.open_count() > 0) {
            bench.pickers.answer_open(std::nullopt);
        }
        // For the picture read this is the late answer, since settle() also answers the waiting
        // reads.
        bench.settle();
        EXPECT_EQ(bench.dialogs.shown().size(), dialogs_before) << "nothing more is shown";
        // The page object can still be asked after destroy(), and no item may have been added to
        // it.
        EXPECT_TRUE(page.site_plan_placement_items().empty());
    }
}

}  // namespace
}  // namespace Skorvan
