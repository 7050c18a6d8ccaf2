/*
 * Builds records filled with fixed or index-derived values, and moves whole files in and out of
 * memory as bytes or text. The same arguments give the same record on each call, since nothing
 * here reads a clock or a random source. populated_script assembles a whole script from the
 * smaller builders, while populated_fire_file fills its cues and audio in place. The text helpers
 * turn a record or a JSON object into plain strings that are easy to compare.
 */
#pragma once

// Populated records and byte helpers shared by the data-file tests and benchmark.

#include "model/data_file.h"
#include "model/fire_file.h"
#include "model/json_record.h"
#include "model/script.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Skorvan::testing {

inline std::vector<std::uint8_t> bytes_of(const std::filesystem::path& path)
{
    // Binary mode keeps line endings and control bytes as stored. A file that can't be opened
    // reads as empty, just like a file of length zero.
    std::ifstream in(path, std::ios::binary);
    // Each char is converted to an unsigned byte, so a stored 0xFF arrives as 255 whether or not
    // char is signed.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string text_of(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file. A caller can therefore read it back at once. Truncation drops the tail of a longer
    // earlier file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void write_text(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The member names of a JSON object, in stored order.
inline std::vector<std::string> keys_of(const json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

// Comparing records by this text avoids comparing doubles directly, which matters for
// populated_script: its site_plan_length is NaN, and NaN is unequal even to itself.
template <class Record>
std::string stored_text(const Record& record)
{
    return to_json_text(to_json_value(record));
}

// prefix followed by n, built by appending (GCC 12 warns falsely on "text" + std::to_string).
inline std::string numbered(std::string_view prefix, int n)
{
    std::string text(prefix);
    text.append(std::to_string(n));
    return text;
}

inline DataModels::colour some_colour(int seed)
{
    // Three neighbouring but different values make swapped channels visible: seed 7 gives 7, 8, 9
    // and 255. Seeds from 0 to 253 keep each value within a byte.
    return DataModels::colour(seed, seed + 1, seed + 2, 255);
}

inline PlacementSurface::placement_item_state some_site_plan_item(int seed)
{
    PlacementSurface::placement_item_state s;
    s.type = PlacementSurface::placement_item_type_text;
    s.left = 1.5 + seed;
    s.top = 2.0;
    s.width = 0.1;
    // A magnitude this small is commonly written with an exponent, so it exercises that form of
    // number text.
    s.height = 1e-7;
    s.z_order = 20.0;
    s.tooltip_text = numbered("tip ", seed);
    s.interaction_allowed = true;
    s.top_left_radius = 0.25;
    s.border_colour = some_colour(seed);
    // The offset of 10 keeps the first three values of this colour apart from those of
    // border_colour, so a mix-up of the two members shows.
    s.line_colour = some_colour(seed + 10);
    s.stroke_style_id = 4;
    s.zone = PlacementSurface::trajectory_zone_type_near_blind;
    s.position_name = "Front";
    s.show_position_name = true;
    s.font_family = "Segoe UI";
    s.font_size = 0.5;
    s.font_colour = some_colour(7);
    s.font_weight = 700;
    s.text_wrapping = 3;
    // The escaped bytes are the UTF-8 form of U+00FC, independent of the source file's encoding. A
    // hex escape swallows any hex digits that follow it, so text added after it needs a separate
    // literal.
    s.text = "[[TITLE]] \xC3\xBC";
    return s;
}

inline DataModels::script_sequence some_saved_sequence(int number, int cues)
{
    DataModels::script_sequence s;
    s.sequence_number = number;
    s.sequence_hint = numbered("hint ", number);
    s.position_names = {"P0", "P1"};
    // Two entries, matching position_names in length; the second has no value, so a list with a
    // gap is covered.
    s.material_guids = {std::string("m0"), std::nullopt};
    s.placement_item_top = 12.0 + number;
    for (int i = 0; i < cues; ++i) {
        s.cue_tops.push_back(0.5 * i);
    }
    s.positions_initial_time = 10.0 * number;
    s.positions_initial_angle = 45.0;
    // Kept equal to the number of cue_tops added above; zero cues leave that list empty and this
    // count at 0.
    s.positions_step_count = cues;
    s.positions_step_function = DataModels::SEQUENCE_STEP_FUNCTION_W_IN;
    s.positions_angle_step = 2.5;
    s.positions_angle_step_accel = 1.0;
    s.positions_time_step = 0.1;
    s.positions_time_step_accel = 1.0;
    s.positions_material_count = 1;
    s.position_step_count = 1;
    s.position_step_function = DataModels::SEQUENCE_STEP_FUNCTION_Z;
    s.position_material_duplicate = 1;
    return s;
}

inline DataModels::script_wiring_connection some_saved_connection(int index)
{
    DataModels::script_wiring_connection w;
    // Groups and positions repeat every 50 connections and materials every 100, so index 0 and
    // index 50 share G0 and P0 but use m0 and m50.
    w.wiring_group = numbered("G", index % 50);
    w.position_name = numbered("P", index % 50);
    w.angle = 90.0 + (index % 7);
    w.material_guid = numbered("m", index % 100);
    w.material_part_number = numbered("PN-", index % 100);
    w.material_calibre = 30.0;
    w.material_shots = 1.0;
    w.material_type = "Shell 75mm/3in";
    w.material_description = std::nullopt;
    w.material_label_description = "label";
    // Sixteen terminals fill one address before the next begins: index 37 gets address 302 and
    // terminal 5. No two indexes share the same address and terminal.
    w.firing_address = 300 + index / 16;
    w.cue_terminal = index % 16;
    w.printed = index % 2 == 0;
    return w;
}

// A script using every member, with `sequences` x `cues_each` cues wired one connection each.
inline DataModels::script populated_script(int sequences = 3, int cues_each = 4)
{
    DataModels::script s;
    s.title = "New Year";
    s.location = "Harbour";
    s.client = std::nullopt;
    s.show_date_time = "31/12/2026 23:50";
    s.audio_file = "/shows/music.wav";
    s.audio_cue_in = 2.0;
    s.audio_cue_top = 0.1;
    s.timeline_marker_position = 123.456;
    s.using_descriptive_angles = true;
    s.firing_pulse = 0.05;
    s.adaptive_firing = true;
    s.site_plan_width = 100.0;
    // NaN is a value that standard JSON numbers can't express, so saving this script also covers
    // that case.
    s.site_plan_length = std::numeric_limits<double>::quiet_NaN();
    s.ff_id = 4660;
    s.position_safety_groups.push_back({});
    s.position_safety_groups.back().group_name = "Stage";
    s.position_safety_groups.back().group_number = 23;
    for (int i = 0; i < 3; ++i) {
        DataModels::script_position p;
        p.position_name = numbered("P", i);
        // The first position holds an empty string, which is distinct from an absent value such as
        // client above.
        p.wiring_group_custom = i == 0 ? "" : numbered("G", i);
        // The highest and lowest bits are both set; the value exceeds the range of a signed 32-bit
        // integer.
        p.safety_group_assignments = 0x80000001U;
        p.height = 1.25 * i;
        s.positions.push_back(p);
    }
    for (int i = 0; i < sequences; ++i) {
        s.sequences.push_back(some_saved_sequence(i, cues_each));
    }
    // The index runs on across sequences instead of restarting in each; the defaults of 3 and 4
    // give connections 0 to 11.
    for (int i = 0; i < sequences * cues_each; ++i) {
        s.wiring_connections.push_back(some_saved_connection(i));
    }
    s.site_plan_items.push_back(some_site_plan_item(1));
    // A default-constructed item beside the filled one covers members left at their initial
    // values.
    s.site_plan_items.push_back(PlacementSurface::placement_item_state{});
    return s;
}

// A fire file with every member set, `cues` cues and `frames` frames of audio on `channels`.
inline std::shared_ptr<DataModels::fire_file> populated_fire_file(int cues, std::uint32_t frames, int channels)
{
    using namespace DataModels;
    auto ff = std::make_shared<fire_file>();
    ff->title = "New Year";
    ff->location = std::nullopt;
    ff->client = "City";
    ff->show_date_time = "31/12/2026";
    ff->firing_pulse = 0.05;
    ff->ff_id = 0xBEEF;
    ff->audio_cue_in = 1.5;
    // Dividing by a double keeps fractions of a second: 14,400,000 frames give 300.0. The divisor
    // must match audio_frames_per_second below.
    ff->audio_duration = frames / 48000.0;
    ff->audio_frames_per_second = 48000;
    ff->audio_channels = channels;
    ff->audio_frames = frames;
    std::vector<fire_file::waveform> waveforms(static_cast<std::size_t>(channels), fire_file::waveform(frames));
    for (std::size_t c = 0; c < waveforms.size(); ++c) {
        for (std::uint32_t f = 0; f < frames; ++f) {
            // A sawtooth over the full 16-bit range, shifted by 1000 per channel so channels
            // differ: frame 0 is -32768 on channel 0 and -31768 on channel 1. The sum must stay
            // below 2^31 for the remainder to be non-negative; 14,400,000 frames reach about 533
            // million.
            waveforms[c][f] = static_cast<std::int16_t>(static_cast<std::int32_t>(f * 37 + c * 1000) % 65536 - 32768);
        }
    }
    ff->audio_waveforms = std::move(waveforms);
    ff->pause_points = std::vector<fire_file_pause_point>{{"interval", 12.5, fire_file_pause_reason_script, std::nullopt}};
    ff->material_safety_groups = std::vector<fire_file_safety_group_item>{{"Shells ALL", 16}, {std::nullopt, 3}};
    ff->position_safety_groups = std::vector<fire_file_safety_group_item>{{"Stage", 23}};
    auto schedule = std::make_shared<observable_collection<fire_file_cue>>();
    for (int i = 0; i < cues; ++i) {
        auto content = std::make_shared<fire_file_cue_content>();
        content->cue_time = 0.001 * i;
        content->material_guid = numbered("m", i % 100);
        content->material_part_number = "PN";
        content->material_is_switch = i % 5 == 0;
        content->material_label_description = std::nullopt;
        content->material_description = "desc";
        content->material_type = "Cake";
        content->material_calibre = 25.4;
        content->material_shots = 100.0;
        content->material_duration = 30.0;
        content->material_lift_time = 2.0;
        // One bit per cue, moving up with the index: cue 33 gets bit 1, the value 2. The remainder
        // keeps the shift below 32, beyond which it would be undefined.
        content->material_safety_group_assignments = 1U << (i % 32);
        content->position_safety_group_assignments = 0xFFFFFFFFU;
        content->angle = 90.0;
        content->position_name = "P1";
        content->wiring_group = "G1";
        content->hint = "finale";
        // Cue 35 gets address 2 and cue 3. The cast to 16 bits holds up to 1,048,576 cues, after
        // which addresses would start again at 0.
        content->set_firing_address(static_cast<std::uint16_t>(i / 16));
        content->set_cue(i % 16);
        schedule->add(std::make_shared<fire_file_cue>(content));
    }
    ff->set_cues(schedule);
    return ff;
}

}  // namespace Skorvan::testing
