/*
 * Checks that a script survives the trip to disk and back, and what its stored form looks like in
 * between. Live positions, sequences, connections and safety groups are copied into plain script
 * records, save_script writes those records as one enveloped JSON value, and load_script_file
 * turns the file back into records from which live objects can be built again. Some tests compare
 * saved and loaded scripts, while others open the envelope themselves to see key order, nulls and
 * number formats that a round trip would hide. Tests that touch the disk share a fixture that
 * gives each one its own folder object and file path.
 */
#include "model/script_utils.h"

#include "build_settings.h"
#include "model/coverage_item_interface.h"
#include "model/data_file.h"
#include "model/position.h"
#include "model/position_safety_group_item.h"
#include "model/sequence.h"
#include "model/wiring_connection.h"

#include "datafiles_fixtures.h"
#include "model_test_show.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::keys_of;
using Skorvan::testing::populated_script;
using Skorvan::testing::stored_text;
using Skorvan::testing::temporary_folder;
using Skorvan::testing::text_of;

// Goes around load_script_file and its records, so a test sees the keys and nulls as they were
// written and not as the loader would fill them in.
json stored_json(const std::filesystem::path& file)
{
    return data_file::decode_envelope(text_of(file), build_settings::script_file_key);
}

class ScriptFile : public ::testing::Test {
protected:
    temporary_folder folder;
    // Must stay below folder: members are initialised in the order of declaration, and this path
    // is built from the folder.
    std::filesystem::path file = folder / "show.sks";
};

TEST_F(ScriptFile, PopulatedScriptRoundTripsAndSavesByteIdenticalAgain)
{
    const script original = populated_script();
    ASSERT_EQ(script_utils::save_script(original, file), 0);
    // Kept for the last check, which needs saving to be repeatable: a time stamp or a random value
    // anywhere in the file would make the second save differ.
    const auto first_bytes = text_of(file);

    const auto loaded = script_utils::load_script_file(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->file_version, 2);
    ASSERT_TRUE(loaded->script_content);
    EXPECT_EQ(stored_text(*loaded->script_content), stored_text(original));
    EXPECT_EQ(loaded->script_content->ff_id, 4660);
    // NaN never compares equal to itself, so this value needs its own test; it also shows that the
    // stored form can carry a length that is not a number.
    EXPECT_TRUE(std::isnan(loaded->script_content->site_plan_length));
    EXPECT_FALSE(loaded->script_content->client);

    const auto again = folder / "again.sks";
    ASSERT_EQ(script_utils::save_script(*loaded->script_content, again), 0);
    EXPECT_EQ(text_of(again), first_bytes);
}

TEST_F(ScriptFile, MembersAreStoredInTheirOrder)
{
    // One entry in each list is enough, but the checks below read element 0 and so need that one.
    // The expected key orders are not alphabetical, so a JSON type that sorts its keys would fail
    // here.
    ASSERT_EQ(script_utils::save_script(populated_script(1, 1), file), 0);
    const json wrapper = stored_json(file);
    EXPECT_EQ(keys_of(wrapper), (std::vector<std::string>{"file_version", "script_content"}));
    const json& s = wrapper["script_content"];
    EXPECT_EQ(keys_of(s), (std::vector<std::string>{
                              "title", "location", "client", "show_date_time", "audio_file", "audio_cue_in",
                              "audio_cue_top", "timeline_marker_position", "using_descriptive_angles", "firing_pulse",
                              "adaptive_firing", "site_plan_width", "site_plan_length", "ff_id",
                              "position_safety_groups", "positions", "sequences", "wiring_connections",
                              "site_plan_items"}));
    // Script groups store the name first; the defaults files store the number first.
    EXPECT_EQ(keys_of(s["position_safety_groups"][0]), (std::vector<std::string>{"group_name", "group_number"}));
    EXPECT_EQ(keys_of(s["positions"][0]),
              (std::vector<std::string>{"position_name", "wiring_group_custom", "safety_group_assignments", "height"}));
    EXPECT_EQ(keys_of(s["sequences"][0]),
              (std::vector<std::string>{
                  "sequence_number", "sequence_hint", "position_names", "material_guids", "placement_item_top",
                  "cue_tops", "positions_initial_time", "positions_initial_angle", "positions_step_count",
                  "positions_step_function", "positions_angle_step", "positions_angle_step_accel",
                  "positions_time_step", "positions_time_step_accel", "positions_material_offset",
                  "positions_material_step", "positions_material_count", "positions_material_cycle_reset",
                  "positions_time_cycle_reset", "positions_angle_cycle_reset", "position_step_count",
                  "position_step_function", "position_angle_step", "position_angle_step_accel", "position_time_step",
                  "position_time_step_accel", "position_material_duplicate", "position_time_cycle_reset",
                  "position_angle_cycle_reset"}));
    EXPECT_EQ(keys_of(s["wiring_connections"][0]),
              (std::vector<std::string>{"wiring_group", "position_name", "angle", "material_guid",
                                        "material_part_number", "material_calibre", "material_shots", "material_type",
                                        "material_description", "material_label_description", "firing_address",
                                        "cue_terminal", "printed"}));
    EXPECT_EQ(keys_of(s["site_plan_items"][0]),
              (std::vector<std::string>{
                  "type", "left", "top", "width", "height", "z_order", "tooltip_text", "interaction_allowed",
                  "top_left_radius", "bottom_left_radius", "top_right_radius", "bottom_right_radius",
                  "border_thickness", "border_colour", "background_colour", "image_file", "width_tick",
                  "height_tick", "x1", "y1", "x2", "y2", "line_colour", "stroke_style_id", "stroke_thickness",
                  "cause", "zone", "position_name", "position_marker_colour", "show_position_name", "font_family",
                  "font_size", "font_colour", "font_weight", "font_style", "text_decoration", "text_alignment",
                  "text_wrapping", "text"}));
    EXPECT_EQ(keys_of(s["site_plan_items"][0]["border_colour"]), (std::vector<std::string>{"r", "g", "b", "a"}));
}

TEST_F(ScriptFile, StoredValuesFollowTheConventions)
{
    script s;
    DataModels::script_position unnamed_group;
    unnamed_group.position_name = "Front";
    s.positions.push_back(unnamed_group);
    DataModels::script_wiring_connection far_unit;
    // 300 does not fit in one byte, so an address narrowed to 8 bits anywhere on the way would
    // come back as 44.
    far_unit.firing_address = 300;
    s.wiring_connections.push_back(far_unit);
    DataModels::script_sequence reset_anyway;
    // Set to true on purpose: the stored value is expected to be false whatever the record holds.
    reset_anyway.positions_material_cycle_reset = true;
    reset_anyway.positions_initial_time = 2.0;
    s.sequences.push_back(reset_anyway);
    ASSERT_EQ(script_utils::save_script(s, file), 0);
    const json stored = stored_json(file)["script_content"];
    const std::string text = to_json_text(stored);

    // Unset values are not all stored alike: the audio file and the wiring group of a connection
    // become null, while the custom wiring group of a position becomes an empty string.
    EXPECT_TRUE(stored["audio_file"].is_null());
    EXPECT_EQ(stored["positions"][0]["wiring_group_custom"], "");
    EXPECT_EQ(stored["wiring_connections"][0]["firing_address"], 300);
    EXPECT_TRUE(stored["wiring_connections"][0]["wiring_group"].is_null());
    EXPECT_EQ(stored["sequences"][0]["positions_material_cycle_reset"], false);
    // A whole number held in a double keeps its decimal part in the text, so 2.0 must not shrink
    // to 2.
    EXPECT_NE(text.find("\"positions_initial_time\":2.0"), std::string::npos);
    EXPECT_TRUE(stored["site_plan_items"].is_array());
    // The text is written without padding. The check looks at the whole text, so a value with a
    // space in it, put into the script above, would fail it too.
    EXPECT_EQ(text.find(' '), std::string::npos);

    // A script with nothing in it still stores its lists as empty arrays and not as null, so a
    // reader can walk them without a check.
    ASSERT_EQ(script_utils::save_script(script{}, file), 0);
    EXPECT_TRUE(stored_json(file)["script_content"]["sequences"].is_array());
    EXPECT_TRUE(stored_json(file)["script_content"]["sequences"].empty());
}

TEST(SitePlanRecords, StoredColourWithoutAlphaReadsAlmostTransparent)
{
    json stored = to_json_value(Skorvan::testing::some_site_plan_item(1));
    // The alpha member is left out, and the reader fills in 1 for it, not full opacity.
    stored["border_colour"] = json{{"r", 10}, {"g", 20}, {"b", 30}};
    // Copied under the upper-case name and then erased, so no exact match is left and the reader
    // has to fall back to comparing without case.
    stored["TEXT"] = stored["text"];
    stored.erase("text");
    const auto item = record_from_json<PlacementSurface::placement_item_state>(stored);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->border_colour, colour(10, 20, 30, 1));
    EXPECT_EQ(item->text, "[[TITLE]] \xC3\xBC") << "names match ignoring case when no exact match exists";
    EXPECT_FALSE(item->background_colour);
    EXPECT_EQ(PlacementSurface::placement_item_state{}.type, PlacementSurface::placement_item_type_audio_waveform);
}

TEST_F(ScriptFile, VersionOneFileLoadsWithItsVersionForTheEditorToDecide)
{
    // The wrapper is put together by hand because save_script writes version 2. The loader accepts
    // the older number and passes it on unchanged, with the zero ff_id, and leaves it to the
    // caller what to do about them.
    json content = to_json_value(populated_script(1, 1));
    content["ff_id"] = 0;
    json wrapper = json::object();
    wrapper["file_version"] = 1;
    wrapper["script_content"] = content;
    ASSERT_EQ(data_file::export_record(file, build_settings::script_file_key, wrapper), 0);

    const auto loaded = script_utils::load_script_file(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->file_version, 1);
    EXPECT_EQ(loaded->script_content->ff_id, 0);
}

TEST_F(ScriptFile, FailuresGiveTheirResultsWithoutThrowing)
{
    // Saving does not create the missing folder; it reports -1, where a successful save gives 0.
    EXPECT_EQ(script_utils::save_script(populated_script(), folder / "missing-folder" / "show.sks"), -1);
    EXPECT_FALSE(script_utils::load_script_file(folder / "never-written.sks"));

    json wrapper = json::object();
    wrapper["file_version"] = 2;
    // The envelope itself is valid here, so the loader gets as far as the wrapper and must notice
    // by itself that the script is absent.
    ASSERT_EQ(data_file::export_record(file, build_settings::script_file_key, wrapper), 0);
    EXPECT_FALSE(script_utils::load_script_file(file)) << "a wrapper without its script is no script";
}

// A timeline item the editor would own, at a fixed height.
struct placed_item : coverage_item_interface {
    explicit placed_item(double at) : at_(at) {}
    double top() const override { return at_; }
    double at_;
};

TEST(ScriptRecordsFromLiveObjects, CopyWhatTheScriptRebuildsFrom)
{
    Skorvan::testing::model_test_show show(3, 2);
    show.positions[1]->set_wiring_group_custom("Left");
    show.positions[1]->set_height(2.5);
    // 5 has bits 0 and 2 set, which selects safety groups 0 and 2.
    show.positions[1]->set_safety_group_assignments(5);
    auto seq = show.make_sequence();
    seq->set_sequence_number(7);
    seq->set_sequence_hint("opening");
    seq->set_positions_step_count(3);
    seq->set_positions_time_step(1.5);
    // Must come before the loop below, which gives an item to each generated cue; the record takes
    // its cue tops from those items.
    seq->generate_cues();
    // The test keeps its own pointers to the placed items, here and in cue_items, so they are
    // alive when the record reads their tops, whatever kind of pointer coverage_item is.
    auto item = std::make_shared<placed_item>(40.0);
    seq->coverage_item = item;
    std::vector<std::shared_ptr<coverage_item_interface>> cue_items;
    for (std::size_t i = 0; i < seq->generated_cues().size(); ++i) {
        cue_items.push_back(std::make_shared<placed_item>(10.0 * static_cast<double>(i)));
        seq->generated_cues()[i]->coverage_item = cue_items.back();
    }

    const script_sequence saved(*seq);
    EXPECT_EQ(saved.sequence_number, 7);
    EXPECT_EQ(saved.sequence_hint, "opening");
    EXPECT_EQ(saved.position_names, (std::vector<std::string>{"P0", "P1", "P2"}));
    EXPECT_EQ(saved.material_guids, (std::vector<std::optional<std::string>>{"m0", "m1"}));
    EXPECT_EQ(saved.placement_item_top, 40.0);
    // One top for each generated cue, in the order of generated_cues: three steps make three cues,
    // placed at 0, 10 and 20.
    EXPECT_EQ(saved.cue_tops, (std::vector<double>{0.0, 10.0, 20.0}));
    EXPECT_EQ(saved.positions_time_step, 1.5);
    EXPECT_FALSE(saved.positions_material_cycle_reset);

    // The saved sequence regenerates the same cues from the same positions and materials.
    auto restored = std::make_shared<sequence>(show.materials, show.positions, saved, show.pulse);
    // The record holds no cues, just the settings and the names to look up, so equal times and
    // positions show that the settings alone are enough to make the cues again.
    const auto again = restored->visualise_cues();
    ASSERT_EQ(again.size(), seq->generated_cues().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i]->cue_time(), seq->generated_cues()[i]->cue_time());
        EXPECT_EQ(again[i]->position_name(), seq->generated_cues()[i]->position_name());
    }

    const script_position saved_position(*show.positions[1]);
    EXPECT_EQ(saved_position.wiring_group_custom, "Left");
    const position restored_position(saved_position);
    // Height and group bits come back through a position built from the record alone, with no link
    // to the live one.
    EXPECT_EQ(restored_position.height(), 2.5);
    EXPECT_EQ(restored_position.safety_group_assignments(), 5U);
    EXPECT_EQ(script_position(*show.positions[0]).wiring_group_custom, "") << "not the derived wiring group";

    wiring_connection w;
    w.set_position_name("P1");
    w.set_wiring_group("Left");
    w.set_angle(120.0);
    w.set_material_guid("m1");
    w.set_firing_address(300);
    w.set_cue_terminal(15);
    w.set_printed(true);
    const script_wiring_connection saved_connection(w);
    EXPECT_EQ(saved_connection.firing_address, 300);
    // The second argument sets the descriptive angles. The connection record has no such member;
    // the script stores it once for the whole file, so whoever restores connections has to hand it
    // in.
    const wiring_connection restored_connection(saved_connection, true);
    EXPECT_EQ(restored_connection.firing_address(), 300);
    EXPECT_EQ(restored_connection.material_guid(), "m1");
    EXPECT_TRUE(restored_connection.using_descriptive_angles());

    auto defaults = std::make_shared<position_safety_group_item>(23);
    // Linked to a default and without a name of its own. The record keeps a name and a number but
    // no link, so the name must be worked out when the record is made.
    const position_safety_group_item linked(defaults, "");
    EXPECT_EQ(script_safety_group_item(linked).group_name, "Stage") << "stored under the name it shows";
    EXPECT_EQ(script_safety_group_item(linked).group_number, 23);
}

}  // namespace
}  // namespace Skorvan::DataModels
