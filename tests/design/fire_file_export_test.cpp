// The fire file a script exports: the header as the page shows it, cues paired with their own
// connections, pause points in time order, the show audio without its merged channel, and the
// safety groups by their shown names.

#include "design/fire_file_export.h"
#include "model/debug_log.h"
#include "model/sequence_step_function.h"
#include "model/model_test_show.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;

// GoogleTest builds a new fixture for each test, so the lists start empty. The show has two
// positions and one material, which lets a test differ in position while the material stays the
// same. As with the log and audio pair, audio is built from log and has to come after it.
struct export_fixture : ::testing::Test {
    testing::model_test_show show{2, 1};
    std::vector<std::shared_ptr<cue>> cues;
    std::vector<std::shared_ptr<wiring_connection>> connections;
    std::vector<std::shared_ptr<sequence>> sequences;
    std::vector<std::shared_ptr<material_safety_group_item>> material_groups;
    std::vector<std::shared_ptr<position_safety_group_item>> position_groups;
    debug_log log;
    audio_waveform audio{log};

    // Adds a cue and the connection that belongs to it. Tests that need a mismatch add or change a
    // connection themselves afterwards.
    void add_wired_cue(int position, double time, std::uint16_t address)
    {
        auto c = std::make_shared<cue>();
        c->set_angle(90.0);
        c->set_cue_time(time);
        c->set_position(show.positions[static_cast<std::size_t>(position)]);
        c->set_material(show.materials[0]);
        cues.push_back(c);
        // Material guid, wiring group, position name and angle are taken from the same sources as
        // the cue's, since these are what the two are paired by. The group is read now, so a
        // custom group has to be set on the position before this call.
        auto w = std::make_shared<wiring_connection>();
        w->set_material_guid(show.materials[0]->guid());
        w->set_wiring_group(show.positions[static_cast<std::size_t>(position)]->wiring_group());
        w->set_position_name(show.positions[static_cast<std::size_t>(position)]->position_name());
        w->set_angle(90.0);
        w->set_firing_address(address);
        connections.push_back(w);
    }

    // The step function turns an ordinary sequence into a pause point. Its time is the initial
    // time for positions, and its hint is the text expected in the fire file.
    void add_pause_point(double time, std::string hint)
    {
        auto s = show.make_sequence();
        s->set_positions_step_function(SEQUENCE_STEP_FUNCTION_PAUSE_POINT);
        s->set_positions_initial_time(time);
        s->set_sequence_hint(std::move(hint));
        sequences.push_back(s);
    }

    // Gathers the lists as they stand at the call, so tests call it after their changes. Audio is
    // left unset, and a test that wants it adds it to the result.
    fire_file_export_inputs inputs() const
    {
        fire_file_export_inputs in;
        in.title = "Harbour";
        in.client = "Town";
        in.location = "Pier";
        in.show_date_time = "2026-12-31 21:30:45";
        in.firing_pulse = 0.05;
        in.ff_id = 513;
        in.cues = cues;
        in.current_connections = connections;
        in.sequences = sequences;
        in.material_safety_groups = material_groups;
        in.position_safety_groups = position_groups;
        return in;
    }
};

TEST_F(export_fixture, cues_and_connections_must_pair_one_to_one)
{
    EXPECT_FALSE(fire_file_build(inputs()).has_value()) << "no cues";
    add_wired_cue(0, 1.0, 4);
    // A blank connection matches no cue. The cue itself is correctly wired, so the refusal comes
    // from the connection that is left over.
    connections.push_back(std::make_shared<wiring_connection>());
    EXPECT_FALSE(fire_file_build(inputs()).has_value()) << "a connection no cue uses";
    // With the extra connection gone the same cue exports, which shows that the refusal above had
    // no other cause.
    connections.pop_back();
    const auto ff = fire_file_build(inputs());
    ASSERT_TRUE(ff.has_value());
    EXPECT_EQ(ff->title, "Harbour");
    EXPECT_EQ(ff->show_date_time, "2026-12-31 21:30:45");
    EXPECT_EQ(ff->ff_id, 513);
    EXPECT_EQ(ff->firing_pulse, 0.05);
    ASSERT_EQ(ff->cues()->size(), 1U);
}

TEST_F(export_fixture, two_positions_of_one_wiring_group_each_fire_their_own_connection)
{
    // With the same group, material and angle on both connections, only the position name is left
    // to tell them apart.
    show.positions[0]->set_wiring_group_custom("Barge");
    show.positions[1]->set_wiring_group_custom("Barge");
    // Added in reverse order of time: P1 at 2.0 comes first in the list, but the schedule must
    // start with P0 at 1.0. Pairing by list order or by group alone could give the addresses 3 and
    // 9 to the wrong cue.
    add_wired_cue(1, 2.0, 9);
    add_wired_cue(0, 1.0, 3);
    const auto ff = fire_file_build(inputs());
    ASSERT_TRUE(ff.has_value());
    const auto& schedule = *ff->cues();
    ASSERT_EQ(schedule.size(), 2U);
    EXPECT_EQ(schedule[0]->original()->position_name, "P0");
    EXPECT_EQ(schedule[0]->original()->firing_address(), 3);
    EXPECT_EQ(schedule[1]->original()->position_name, "P1");
    EXPECT_EQ(schedule[1]->original()->firing_address(), 9);
}

TEST_F(export_fixture, pause_points_are_sorted_by_time_with_the_script_as_their_reason)
{
    // A script without cues gives no fire file at all, so even a test about pause points needs one
    // wired cue.
    add_wired_cue(0, 1.0, 0);
    add_pause_point(30.0, "late");
    add_pause_point(10.0, "early");
    const auto ff = fire_file_build(inputs());
    // The optional pause points are checked here because the lines below dereference them.
    ASSERT_TRUE(ff.has_value() && ff->pause_points.has_value());
    ASSERT_EQ(ff->pause_points->size(), 2U);
    EXPECT_EQ((*ff->pause_points)[0].hint, "early");
    EXPECT_EQ((*ff->pause_points)[0].pause_point, 10.0);
    EXPECT_EQ((*ff->pause_points)[1].pause_point, 30.0);
    EXPECT_EQ((*ff->pause_points)[1].pause_type, fire_file_pause_reason_script);
}

TEST_F(export_fixture, the_show_audio_travels_without_its_merged_channel_and_no_audio_gives_none)
{
    add_wired_cue(0, 1.0, 0);
    const auto without = fire_file_build(inputs());
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(without->audio_duration, 0.0);
    EXPECT_FALSE(without->audio_waveforms.has_value());

    // Four frames, all with the same value, so the first sample is enough to tell which channel
    // has arrived.
    const auto samples = [](std::int16_t v) { return std::make_shared<const std::vector<std::int16_t>>(4, v); };
    audio.frames_per_second = 48000;
    audio.audio_duration = 4.0 / 48000;
    audio.waveforms = {samples(1), samples(2), samples(3)};
    // Marks the third channel as the merged one. Channels 1 and 2 remain, which gives two
    // channels; the frames are counted per channel, so the result is 4 and not 8.
    audio.waveform_merged_index = 2;
    auto in = inputs();
    // The input holds a plain pointer to the fixture's audio, which has to live until the build is
    // done.
    in.audio = &audio;
    in.audio_cue_in = 2.5;
    const auto with = fire_file_build(in);
    ASSERT_TRUE(with.has_value() && with->audio_waveforms.has_value());
    EXPECT_EQ(with->audio_channels, 2);
    EXPECT_EQ(with->audio_frames, 4U);
    EXPECT_EQ(with->audio_cue_in, 2.5);
    EXPECT_EQ(with->audio_frames_per_second, 48000);
    ASSERT_EQ(with->audio_waveforms->size(), 2U);
    EXPECT_EQ((*with->audio_waveforms)[0][0], 1);
    EXPECT_EQ((*with->audio_waveforms)[1][0], 2);
}

TEST_F(export_fixture, safety_groups_go_by_the_names_they_show)
{
    add_wired_cue(0, 1.0, 0);
    // This group has a number but no name of its own. The expected value comes from
    // get_group_name, so the test asks for the shown name without fixing its wording.
    material_groups.push_back(std::make_shared<material_safety_group_item>(0));
    auto named = std::make_shared<position_safety_group_item>(3, "Front");
    position_groups.push_back(named);
    const auto ff = fire_file_build(inputs());
    ASSERT_TRUE(ff.has_value());
    ASSERT_EQ(ff->material_safety_groups->size(), 1U);
    EXPECT_EQ((*ff->material_safety_groups)[0].group_name, material_groups[0]->get_group_name());
    ASSERT_EQ(ff->position_safety_groups->size(), 1U);
    EXPECT_EQ((*ff->position_safety_groups)[0].group_name, "Front");
    EXPECT_EQ((*ff->position_safety_groups)[0].group_number, 3);
}

}  // namespace
}  // namespace Skorvan
