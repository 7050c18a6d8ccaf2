/*
 * Checks fire files from the bytes on disk up to the schedule built for them. The first group
 * saves shows to a temporary folder and loads them back, covering the layout, missing or cut audio
 * and what the writer refuses. The next group works on the records in memory: which changes are
 * announced, how cues are found and ordered, and how times and names are shown. The last group
 * builds design cues together with a wiring plan and checks how they are paired into a schedule,
 * where a mismatch gives no schedule at all.
 */
#include "model/fire_file_utils.h"

#include "build_settings.h"
#include "model/cue.h"
#include "model/data_file.h"
#include "model/firing_file_time_line_view_data.h"
#include "model/length_prefixed_string.h"
#include "model/sequence.h"
#include "model/wiring_connection.h"

#include "datafiles_fixtures.h"
#include "model_test_show.h"
#include "support/property_change_recorder.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::bytes_of;
using Skorvan::testing::keys_of;
using Skorvan::testing::populated_fire_file;
using Skorvan::testing::property_change_recorder;
using Skorvan::testing::stored_text;
using Skorvan::testing::temporary_folder;
using Skorvan::testing::write_bytes;

// The record inside a fire file's bytes, and where its samples start.
json record_of(const std::vector<std::uint8_t>& bytes, std::size_t& samples_start)
{
    // Reading the string moves this offset past it, which is exactly where the samples begin.
    samples_start = 0;
    const auto envelope = length_prefixed_string::read(bytes, samples_start);
    // value() throws when the string could not be read, so a broken file fails the test here and
    // is never decoded.
    return data_file::decode_envelope(envelope.value(), build_settings::fire_file_key);
}

class FireFile : public ::testing::Test {
protected:
    temporary_folder folder;
    // Built from folder, so it has to be declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path file = folder / "show.skf";
};

TEST_F(FireFile, PopulatedFileWithStereoAudioRoundTripsByteIdentical)
{
    const auto original = populated_fire_file(40, 1000, 2);
    ASSERT_EQ(fire_file_utils::save_fire_file(*original, file), 0);
    const auto first_bytes = bytes_of(file);

    const auto loaded = fire_file_utils::load_fire_file(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(stored_text(*loaded), stored_text(*original));
    // Compared apart from the stored text, because the samples are not in the record, where
    // audio_waveforms is null.
    EXPECT_EQ(loaded->audio_waveforms, original->audio_waveforms);
    EXPECT_EQ(loaded->ff_id, 0xBEEF);

    const auto again = folder / "again.skf";
    ASSERT_EQ(fire_file_utils::save_fire_file(*loaded, again), 0);
    // Saving what was loaded gives the same bytes, so nothing is lost, added or reordered by a
    // load.
    EXPECT_EQ(bytes_of(again), first_bytes);
}

TEST_F(FireFile, LayoutIsTheRecordThenMaskedLittleEndianFrames)
{
    auto ff = populated_fire_file(1, 2, 2);
    (*ff->audio_waveforms)[0] = {0x1234, -1};
    (*ff->audio_waveforms)[1] = {0, 0x7FFF};
    ASSERT_EQ(fire_file_utils::save_fire_file(*ff, file), 0);
    const auto bytes = bytes_of(file);

    std::size_t at = 0;
    const json record = record_of(bytes, at);
    // Compared as a list, so the order of the names counts as well as their presence.
    EXPECT_EQ(keys_of(record), (std::vector<std::string>{
                                   "file_version", "title", "location", "client", "show_date_time", "firing_pulse",
                                   "ff_id", "audio_cue_in", "audio_duration", "audio_frames_per_second",
                                   "audio_channels", "audio_frames", "audio_waveforms", "pause_points",
                                   "material_safety_groups", "position_safety_groups", "cues"}));
    // The key stays in the record with no value; the samples follow the record as raw bytes.
    EXPECT_TRUE(record["audio_waveforms"].is_null());
    EXPECT_EQ(record["file_version"], 1);
    EXPECT_EQ(keys_of(record["cues"][0]), (std::vector<std::string>{"original", "changes"}));
    EXPECT_EQ(keys_of(record["cues"][0]["changes"]),
              (std::vector<std::string>{
                  "cue_time", "material_guid", "material_part_number", "material_is_switch",
                  "material_label_description", "material_description", "material_type", "material_calibre",
                  "material_shots", "material_duration", "material_lift_time", "material_safety_group_assignments",
                  "position_safety_group_assignments", "angle", "position_name", "wiring_group", "hint",
                  "firing_address", "cue"}));
    EXPECT_EQ(keys_of(record["pause_points"][0]), (std::vector<std::string>{"hint", "pause_point", "pause_type"}));
    EXPECT_EQ(keys_of(record["material_safety_groups"][0]), (std::vector<std::string>{"group_name", "group_number"}));

    const std::uint16_t mask = build_settings::fire_file_audio_mask;
    // Frames are interleaved: sample 0 of both channels, then sample 1 of both. The -1 of the
    // first channel appears as 0xFFFF.
    const std::vector<std::uint16_t> frames_in_order = {0x1234, 0x0000, 0xFFFF, 0x7FFF};
    // Four samples of two bytes each and nothing after them, so 8 bytes follow the record.
    ASSERT_EQ(bytes.size(), at + frames_in_order.size() * 2);
    for (std::size_t i = 0; i < frames_in_order.size(); ++i) {
        // The mask is applied to the 16-bit value before it is split, low byte first; a silent
        // sample of 0 is thus stored as the mask itself. The cast undoes the widening to int.
        const auto stored = static_cast<std::uint16_t>(frames_in_order[i] ^ mask);
        EXPECT_EQ(bytes[at + 2 * i], stored & 0xFF) << i;
        EXPECT_EQ(bytes[at + 2 * i + 1], stored >> 8) << i;
    }
}

TEST_F(FireFile, WithoutAudioTheFileIsTheStringAloneAndLoadsEmptyChannels)
{
    auto ff = populated_fire_file(3, 0, 2);
    // With zero frames the writer accepts a show that has no waveforms, though the record still
    // says two channels.
    ff->audio_waveforms.reset();
    ASSERT_EQ(fire_file_utils::save_fire_file(*ff, file), 0);
    const auto bytes = bytes_of(file);
    std::size_t at = 0;
    ASSERT_TRUE(length_prefixed_string::read(bytes, at));
    // The string ends where the file does, so there is no sample section, not even an empty
    // marker.
    EXPECT_EQ(at, bytes.size());

    const auto loaded = fire_file_utils::load_fire_file(file);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->audio_waveforms);
    // The reader makes one empty waveform for each channel in the record, so the result is not the
    // missing value that was saved.
    EXPECT_EQ(loaded->audio_waveforms->size(), 2U);
    EXPECT_TRUE((*loaded->audio_waveforms)[0].empty());
}

TEST_F(FireFile, FileCutInsideTheSamplesLoadsAsNone)
{
    ASSERT_EQ(fire_file_utils::save_fire_file(*populated_fire_file(2, 100, 2), file), 0);
    auto bytes = bytes_of(file);
    // 100 frames of two channels take 400 bytes; with 399 the load fails as a whole and does not
    // return a shortened waveform.
    bytes.pop_back();
    write_bytes(file, bytes);
    EXPECT_FALSE(fire_file_utils::load_fire_file(file));
}

TEST_F(FireFile, WriterRefusesAudioThatDisagreesWithTheRecord)
{
    const std::vector<std::uint8_t> earlier = {1, 2, 3};
    struct refusal {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(fire_file&);
    };
    const refusal cases[] = {
        {"fewer waveforms than channels", [](fire_file& ff) { ff.audio_waveforms->pop_back(); }},
        {"more waveforms than channels", [](fire_file& ff) { ff.audio_waveforms->push_back(ff.audio_waveforms->front()); }},
        {"a waveform shorter than the frames", [](fire_file& ff) { ff.audio_waveforms->back().pop_back(); }},
        {"no waveforms at all", [](fire_file& ff) { ff.audio_waveforms.reset(); }},
    };
    for (const auto& c : cases) {
        write_bytes(file, earlier);
        // Built anew for each case, so the damage done by one does not carry over to the next.
        auto ff = populated_fire_file(1, 10, 2);
        c.spoil(*ff);
        EXPECT_EQ(fire_file_utils::save_fire_file(*ff, file), -1) << c.what;
        // The refusal must come before the target is touched: the three bytes written beforehand
        // are still there.
        EXPECT_EQ(bytes_of(file), earlier) << c.what << ": the earlier file stays";
    }
}

TEST_F(FireFile, LoadedCueHoldsSeparateOriginalAndChanges)
{
    ASSERT_EQ(fire_file_utils::save_fire_file(*populated_fire_file(1, 0, 0), file), 0);
    const auto loaded = fire_file_utils::load_fire_file(file);
    // Checked step by step before the first cue is taken, so a failed load ends the test here
    // instead of using a null pointer.
    ASSERT_TRUE(loaded && loaded->cues() && loaded->cues()->size() == 1);
    const auto& c = (*loaded->cues())[0];
    // Compares pointers: loading makes two content objects, so an edit to the changes cannot reach
    // the design.
    ASSERT_NE(c->original(), c->changes());
    c->changes()->set_firing_address(9);
    EXPECT_EQ(c->original()->firing_address(), 0);
}

TEST(FireFileRecords, SetCuesHooksTheCollectionWithoutAnnouncingTheStore)
{
    fire_file ff;
    property_change_recorder changes(ff);
    auto first = std::make_shared<observable_collection<fire_file_cue>>();
    ff.set_cues(first);
    // Setting the same collection again must not hook it twice, or the add below would announce
    // "cues" twice.
    ff.set_cues(first);
    EXPECT_TRUE(changes.names.empty());

    first->add(std::make_shared<fire_file_cue>());
    EXPECT_EQ(changes.names, std::vector<std::string>{"cues"});

    // Replacing the collection has to unhook the former one, which the test still holds and adds
    // to afterwards.
    ff.set_cues(std::make_shared<observable_collection<fire_file_cue>>());
    first->add(std::make_shared<fire_file_cue>());
    EXPECT_EQ(changes.names.size(), 1U) << "the old collection is unhooked";

    // Compares pointers, so an item added through one of the two would be seen by both.
    const fire_file copy(ff);
    EXPECT_EQ(copy.cues(), ff.cues()) << "a copy shares the schedule";
}

TEST(FireFileRecords, CueFollowsItsChangesContent)
{
    auto content = std::make_shared<fire_file_cue_content>();
    fire_file_cue c(content);
    // The constructor uses the one content for both sides, which holds until a setter replaces
    // either.
    EXPECT_EQ(c.original(), c.changes());
    property_change_recorder changes(c);
    content->set_cue(3);
    // Setting the value it already has raises nothing, so a single "changes" is recorded for the
    // two calls.
    content->set_cue(3);
    EXPECT_EQ(changes.names, std::vector<std::string>{"changes"});

    c.set_changes(std::make_shared<fire_file_cue_content>());
    content->set_cue(4);
    EXPECT_EQ(changes.names.size(), 1U) << "the old content is unhooked";
    c.set_original(std::make_shared<fire_file_cue_content>());
    // The recorder still has its one entry after this, as the cue listens to its changes and not
    // to its original.
    c.original()->set_cue(7);
    EXPECT_EQ(changes.names.size(), 1U) << "the original is never followed";

    EXPECT_EQ(c.changes()->firing_address_display(), 1);
    EXPECT_EQ(c.changes()->cue_display(), 1);
}

std::shared_ptr<fire_file_cue> scheduled(std::uint16_t address, std::int32_t terminal)
{
    auto content = std::make_shared<fire_file_cue_content>();
    content->set_firing_address(address);
    content->set_cue(terminal);
    // Original and changes are the same object here, so a test that needs them to differ must set
    // new changes.
    return std::make_shared<fire_file_cue>(content);
}

TEST(FireFileRecords, FindAndOrderCuesByAddressAndTerminal)
{
    auto remapped = scheduled(2, 5);
    // New changes give this cue a second address and terminal, 7 and 0, while its original stays
    // at 2 and 5.
    remapped->set_changes(std::make_shared<fire_file_cue_content>());
    remapped->changes()->set_firing_address(7);
    remapped->changes()->set_cue(0);
    observable_collection<fire_file_cue> cues{scheduled(1, 1), remapped, scheduled(7, 0)};

    // The search looks at both sides of a cue: the remapped one matches through its changes, the
    // last one through either. The latter is still listed once.
    EXPECT_EQ(fire_file_cue::fire_file_cue_find(7, 0, &cues).size(), 2U);
    EXPECT_EQ(fire_file_cue::fire_file_cue_find(2, 5, &cues), std::vector<std::shared_ptr<fire_file_cue>>{remapped});
    EXPECT_TRUE(fire_file_cue::fire_file_cue_find(9, 9, &cues).empty());
    // A null collection is treated as one without cues.
    EXPECT_TRUE(fire_file_cue::fire_file_cue_find(1, 1, nullptr).empty());

    struct order {
        std::uint16_t a_address;
        std::int32_t a_cue;
        std::uint16_t b_address;
        std::int32_t b_cue;
        std::int32_t expected;
    };
    // The address decides first: 1 with terminal 9 comes before 2 with terminal 0. The terminal
    // counts when the addresses are equal, and two equal pairs give 0.
    for (const auto& o : {order{1, 9, 2, 0, -1}, order{2, 0, 1, 9, 1}, order{3, 4, 3, 5, -1}, order{3, 5, 3, 4, 1},
                          order{3, 5, 3, 5, 0}}) {
        EXPECT_EQ(fire_file_utils::firing_cues_ascending(*scheduled(o.a_address, o.a_cue), *scheduled(o.b_address, o.b_cue)),
                  o.expected);
    }
}

TEST(FireFileRecords, PausePointText)
{
    struct shown {
        double at;
        const char* text;
    };
    // At least four digits before the point and three after it. 12345.6789 keeps its five digits
    // and rounds to .679, a minus sign stands outside the padding, and 0.0004 rounds down to zero.
    for (const auto& s : {shown{12.5, "0012.500"}, shown{0.0, "0000.000"}, shown{12345.6789, "12345.679"},
                          shown{-12.5, "-0012.500"}, shown{0.0004, "0000.000"}}) {
        fire_file_pause_point p;
        p.pause_point = s.at;
        EXPECT_EQ(p.pause_point_str(), s.text) << s.at;
    }
}

TEST(FireFileRecords, TimeLineItemTimesNamesAndSwitches)
{
    auto ff = std::make_shared<fire_file>();
    ff->firing_pulse = 0.05;
    auto content = std::make_shared<fire_file_cue_content>();
    content->cue_time = 1.0;
    content->material_lift_time = 2.5;
    content->material_duration = 4.0;
    content->material_safety_group_assignments = 0b101;
    content->position_safety_group_assignments = 0b10;
    auto groups = std::make_shared<observable_collection<material_safety_group_item>>();
    groups->add(std::make_shared<material_safety_group_item>(0));
    groups->add(std::make_shared<material_safety_group_item>(1));
    groups->add(std::make_shared<material_safety_group_item>(2, "Big shells"));

    firing_file_time_line_view_data item;
    item.firing_file = ff;
    item.ffc = std::make_shared<fire_file_cue>(content);
    item.material_safety_groups = groups;
    EXPECT_EQ(item.firing_time, -1.0);
    // The command must go out earlier by lift time and pulse: 1.0 - 2.5 - 0.05 is -1.55, which is
    // held at 0.
    EXPECT_EQ(item.fire_time(), 0.0) << "never before the show starts";
    content->cue_time = 10.0;
    // 10.0 - 2.5 - 0.05. Compared with a tolerance, since 0.05 has no exact binary form.
    EXPECT_DOUBLE_EQ(item.fire_time(), 7.45);
    content->material_is_switch = true;
    // A switch has no lift or pulse to allow for, so it fires at the cue time itself.
    EXPECT_EQ(item.fire_time(), 10.0);
    // The end counts from the cue time and not from the firing time: 10.0 + 4.0.
    EXPECT_EQ(item.end_time(), 14.0);
    // The assignments 0b101 pick groups 0 and 2 and leave out group 1. Group 0 was made without a
    // name and shows a default one.
    EXPECT_EQ(item.material_safety_group_assignments(), "Wheels ALL | Big shells");
    // Bit 1 is set, but the item was given no position groups to take a name from, so the text is
    // empty.
    EXPECT_EQ(item.position_safety_group_assignments(), "");

    EXPECT_FALSE(item.safety_disabled());
    property_change_recorder changes(item);
    // The masks hold the groups that are enabled. Clearing material group 2 is enough to disable
    // the cue, although its group 0 and its position group are still on.
    item.active_firing_update(3.0, ~0b100U, ~0U);
    EXPECT_TRUE(item.safety_disabled());
    EXPECT_EQ(changes.names, std::vector<std::string>{"active_firing_state"});

    firing_file_time_line_view_data pause;
    pause.ffpp = fire_file_pause_point{"stop", 12.5, fire_file_pause_reason_script, std::nullopt};
    EXPECT_EQ(pause.time(), 12.5);
    // A pause item has no cue, so no safety group can apply to it.
    EXPECT_FALSE(pause.safety_disabled());
}

// The design editor's side: live cues and a wiring plan.
struct wired_show {
    Skorvan::testing::model_test_show show{2, 2};
    // Made by show, so it must be declared after it.
    std::shared_ptr<sequence> owner = show.make_sequence();
    std::vector<std::shared_ptr<cue>> cues;
    std::vector<std::shared_ptr<wiring_connection>> plan;

    wired_show()
    {
        owner->set_sequence_hint("finale");
        // Position 1 gets a custom wiring group, while position 0 keeps its default until a test
        // changes it.
        show.positions[1]->set_wiring_group_custom("Left");
    }

    std::shared_ptr<cue> add_cue(int material, int position, double angle, double time)
    {
        auto c = std::make_shared<cue>();
        c->set_angle(angle);
        c->set_cue_time(time);
        c->set_position(show.positions[static_cast<std::size_t>(position)]);
        c->set_sequence(owner);
        c->set_material(show.materials[static_cast<std::size_t>(material)]);
        cues.push_back(c);
        return c;
    }

    // The connection takes copies of the material's guid and the position's names as they are now;
    // a later change to the position does not reach it. The plan keeps the order of the calls,
    // which decides between equal connections.
    std::shared_ptr<wiring_connection> add_connection(int material, int position, double angle, std::uint16_t address,
                                                      std::int32_t terminal)
    {
        auto w = std::make_shared<wiring_connection>();
        w->set_material_guid(show.materials[static_cast<std::size_t>(material)]->guid());
        w->set_wiring_group(show.positions[static_cast<std::size_t>(position)]->wiring_group());
        w->set_position_name(show.positions[static_cast<std::size_t>(position)]->position_name());
        w->set_angle(angle);
        w->set_firing_address(address);
        w->set_cue_terminal(terminal);
        plan.push_back(w);
        return w;
    }

    std::shared_ptr<observable_collection<fire_file_cue>> generate() const
    {
        return fire_file_utils::generate_cues(cues, plan);
    }
};

// The test framework builds a new object for each test, so shows, cues and plans are not shared
// between them.
class GenerateCues : public ::testing::Test, protected wired_show {};

TEST_F(GenerateCues, EqualCuesTakeTheirConnectionsInPlanOrder)
{
    add_cue(0, 1, 90.0, 3.0);
    add_cue(0, 1, 90.0, 3.0);
    // The higher address is wired first, so the result tells plan order from address order: the
    // first cue gets 4, the second 2.
    add_connection(0, 1, 90.0, 4, 1);
    add_connection(0, 1, 90.0, 2, 7);
    const auto schedule = generate();
    ASSERT_EQ(schedule->size(), 2U);
    EXPECT_EQ((*schedule)[0]->original()->firing_address(), 4);
    EXPECT_EQ((*schedule)[1]->original()->firing_address(), 2);
    EXPECT_EQ((*schedule)[1]->original()->cue(), 7);
}

TEST_F(GenerateCues, ContentCopiesTheCueMaterialPositionAndSequence)
{
    // These values differ from one another, so a field filled from the wrong source would show.
    show.materials[1]->set_lift_time(1.5);
    show.materials[1]->set_is_switch(true);
    show.materials[1]->set_safety_group_assignments(6);
    show.positions[1]->set_safety_group_assignments(9);
    add_cue(1, 1, 45.0, 8.25);
    add_connection(1, 1, 45.0, 300, 15);
    const auto schedule = generate();
    ASSERT_EQ(schedule->size(), 1U);
    const auto& entry = (*schedule)[0];
    // Compares pointers. A schedule made here shares one content, in contrast to a loaded one,
    // which has two.
    EXPECT_EQ(entry->original(), entry->changes()) << "one content object as designed and as used";
    const auto& c = *entry->original();
    EXPECT_EQ(c.cue_time, 8.25);
    EXPECT_EQ(c.angle, 45.0);
    EXPECT_EQ(c.material_guid, "m1");
    EXPECT_EQ(c.material_part_number, "PN1");
    EXPECT_TRUE(c.material_is_switch);
    EXPECT_EQ(c.material_lift_time, 1.5);
    EXPECT_EQ(c.material_safety_group_assignments, 6U);
    EXPECT_EQ(c.position_name, "P1");
    EXPECT_EQ(c.wiring_group, "Left");
    EXPECT_EQ(c.position_safety_group_assignments, 9U);
    EXPECT_EQ(c.hint, "finale");
    EXPECT_EQ(c.firing_address(), 300);
    EXPECT_EQ(c.cue(), 15);
}

// Two positions of one wiring group, the same material and angle: each cue keeps the connection
// wired for its own position, whatever the plan's order.
TEST_F(GenerateCues, TwoPositionsOfOneWiringGroupKeepTheirOwnConnections)
{
    // Both positions are now in "Left", so material, angle and wiring group agree and the position
    // name is left to tell the two connections apart.
    show.positions[0]->set_wiring_group_custom("Left");
    add_cue(0, 0, 90.0, 1.0);
    add_cue(0, 1, 90.0, 2.0);
    // The connection of the second cue comes first in the plan; pairing by order alone would swap
    // the addresses 5 and 7.
    add_connection(0, 1, 90.0, 7, 3);
    add_connection(0, 0, 90.0, 5, 1);
    const auto schedule = generate();
    ASSERT_EQ(schedule->size(), 2U);
    EXPECT_EQ((*schedule)[0]->original()->position_name, "P0");
    EXPECT_EQ((*schedule)[0]->original()->firing_address(), 5);
    EXPECT_EQ((*schedule)[1]->original()->position_name, "P1");
    EXPECT_EQ((*schedule)[1]->original()->firing_address(), 7);
}

TEST_F(GenerateCues, MismatchesGiveAnEmptySchedule)
{
    struct mismatch {
        const char* what;
        void (*arrange)(wired_show&);
    };
    const mismatch cases[] = {
        {"one connection more than cues",
         [](wired_show& t) {
             t.add_cue(0, 0, 90.0, 1.0);
             t.add_connection(0, 0, 90.0, 0, 0);
             t.add_connection(0, 0, 90.0, 0, 1);
         }},
        {"an angle off by a ten-thousandth",
         [](wired_show& t) {
             t.add_cue(0, 0, 90.0, 1.0);
             // The angles may not differ even by 0.0001, so a connection wired for an almost equal
             // angle is not taken for this cue.
             t.add_connection(0, 0, 90.0001, 0, 0);
         }},
        {"another material",
         [](wired_show& t) {
             t.add_cue(0, 0, 90.0, 1.0);
             t.add_connection(1, 0, 90.0, 0, 0);
         }},
        {"a custom wiring group changed after wiring",
         [](wired_show& t) {
             t.add_cue(0, 1, 90.0, 1.0);
             t.add_connection(0, 1, 90.0, 0, 0);
             // The connection still holds "Left", copied when it was wired, so it no longer
             // matches the position's "Right".
             t.show.positions[1]->set_wiring_group_custom("Right");
         }},
        {"a cue without a connection", [](wired_show& t) { t.add_cue(0, 0, 90.0, 1.0); }},
    };
    for (const auto& c : cases) {
        // Each case works on its own show and not on the one in the fixture, which would gather
        // cues from case to case.
        wired_show t;
        c.arrange(t);
        // The result is a collection without cues, not a null pointer and not the part that did
        // match.
        EXPECT_TRUE(t.generate()->empty()) << c.what;
    }
}

TEST_F(GenerateCues, ScheduleIsInStableTimeOrder)
{
    add_cue(0, 0, 90.0, 5.0);
    // This cue and the next share the time 2.0; they must keep the order in which they were added,
    // m0 before m1.
    add_cue(0, 0, 90.0, 2.0);
    add_cue(1, 0, 90.0, 2.0);
    add_connection(0, 0, 90.0, 0, 0);
    add_connection(0, 0, 90.0, 0, 1);
    add_connection(1, 0, 90.0, 0, 2);
    const auto schedule = generate();
    ASSERT_EQ(schedule->size(), 3U);
    EXPECT_EQ((*schedule)[0]->original()->cue_time, 2.0);
    EXPECT_EQ((*schedule)[0]->original()->material_guid, "m0");
    EXPECT_EQ((*schedule)[1]->original()->material_guid, "m1");
    EXPECT_EQ((*schedule)[2]->original()->cue_time, 5.0);
    // The cue at 5.0 was added first and so took the first m0 connection, terminal 0, although it
    // ends up last. Connections are therefore handed out in the order of the cues, before the
    // schedule is sorted by time.
    EXPECT_EQ((*schedule)[2]->original()->cue(), 0);
}

}  // namespace
}  // namespace Skorvan::DataModels
