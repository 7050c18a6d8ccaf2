/*
 * Joins cues with wiring connections into a time-ordered schedule, and turns a fire file into
 * bytes and back. Saving runs encode and then an atomic replace; loading reads the bytes and runs
 * decode, which mirrors encode: the envelope first, then the samples. The audio checks on both
 * sides share one channel limit, so audio the writer accepts also passes the reader's check.
 * Nothing is remembered between calls. Saving, loading and decoding turn exceptions into their
 * failure result, while encode and generate_cues let them through.
 */
#include "model/fire_file_utils.h"

#include "build_settings.h"
#include "model/atomic_file.h"
#include "model/cue.h"
#include "model/data_file.h"
#include "model/json_record.h"
#include "model/length_prefixed_string.h"
#include "model/sequence.h"
#include "model/wiring_connection.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace Skorvan::DataModels {

namespace {

// Must match what put_u16 writes and get_u16 reads; the size check, the resize and both sample
// loops count with it.
constexpr std::size_t bytes_per_sample = 2;

// What a cue and its connection must share. The position name (exact) keeps two positions of one
// wiring group with the same material and angle from taking each other's connections. Angles
// compare as doubles, so 0.0 and -0.0 are one key and a NaN never matches.
struct wiring_key {
    std::optional<std::string> material_guid;
    std::string wiring_group;
    std::string position_name;
    double angle = 0.0;

    bool operator==(const wiring_key& other) const
    {
        return angle == other.angle && material_guid == other.material_guid && wiring_group == other.wiring_group &&
               position_name == other.position_name;
    }
};

struct wiring_key_hash {
    std::size_t operator()(const wiring_key& key) const
    {
        // Equal keys must give equal hashes, and -0.0 equals 0.0, so either zero is hashed as
        // plain 0.0.
        const double angle = key.angle == 0.0 ? 0.0 : key.angle;
        std::size_t h = std::hash<double>{}(angle);
        h = h * 31 + std::hash<std::string>{}(key.wiring_group);
        h = h * 31 + std::hash<std::string>{}(key.position_name);
        // A missing guid adds a fixed number. Should a real guid hash to the same number, nothing
        // is confused, because operator== still tells the two keys apart.
        h = h * 31 + (key.material_guid ? std::hash<std::string>{}(*key.material_guid) : 0x9E3779B9U);
        return h;
    }
};

// The free connections of one key in wiring-plan order; taken from the front only, because a cue
// always takes the first free one that matches.
struct free_connections {
    // Borrowed pointers: the caller's shared pointers own the connections, and these are used only
    // during generate_cues.
    std::vector<const wiring_connection*> in_order;
    // Index of the first connection not yet taken; equal to the list's size once all are used up.
    std::size_t next = 0;
};

// The terminal and firing address come from the connection, everything else from the cue and the
// objects it refers to. Material and position are dereferenced unchecked, so the caller must have
// ruled out null, as generate_cues does.
std::shared_ptr<fire_file_cue_content> content_for(const cue& c, const wiring_connection& connection)
{
    auto content = std::make_shared<fire_file_cue_content>();
    content->set_cue(connection.cue_terminal());
    content->set_firing_address(connection.firing_address());
    content->cue_time = c.cue_time();
    content->angle = c.angle();
    const material_item& m = *c.material();
    content->material_guid = m.guid();
    content->material_part_number = m.part_number();
    content->material_is_switch = m.is_switch();
    content->material_label_description = m.label_description();
    content->material_description = m.description();
    content->material_type = m.type();
    content->material_calibre = m.calibre();
    content->material_shots = m.shots();
    content->material_duration = m.duration();
    content->material_lift_time = m.lift_time();
    content->material_safety_group_assignments = m.safety_group_assignments();
    const position& p = *c.position();
    content->position_name = p.position_name();
    content->wiring_group = p.wiring_group();
    content->position_safety_group_assignments = p.safety_group_assignments();
    // A cue without a sequence leaves the hint at its default.
    if (const auto owner = c.sequence()) {
        content->hint = owner->sequence_hint();
    }
    return content;
}

// Orders by time with any NaN last, so the sort stays well defined on any input.
bool earlier(double a, double b)
{
    // For 5.0 and NaN this gives true, the other way round false, and two NaNs count as equal. A
    // bare a < b would make NaN equal to every time, which breaks the ordering the sort relies on.
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

// Writes the low byte first whatever the machine's own byte order: 0x1234 becomes 0x34, 0x12. The
// caller must have made room for both bytes.
void put_u16(std::uint8_t* out, std::uint16_t value)
{
    out[0] = static_cast<std::uint8_t>(value & 0xFFU);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

// Does no bounds check of its own; decode calls it only after audio_fits has shown that the
// samples are there.
std::uint16_t get_u16(std::span<const std::uint8_t> in, std::size_t at)
{
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

// Exclusive-or undoes itself, so unmasked gets the sample back with the same mask. If the mask
// were 0x00FF, -2 (0xFFFE) would be stored as 0xFF01 and read back as 0xFFFE.
std::uint16_t masked(std::int16_t sample)
{
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(sample) ^ build_settings::fire_file_audio_mask);
}

std::int16_t unmasked(std::uint16_t stored)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(stored ^ build_settings::fire_file_audio_mask));
}

// Negative counts must be refused before any cast to an unsigned size, where they would turn into
// huge numbers.
bool channel_count_readable(std::int32_t channels)
{
    return channels >= 0 && channels <= fire_file_utils::max_audio_channels;
}

// What the writer accepts is what the reader loads back: frames need at least one channel to be
// stored in, and no more channels than a file may hold.
bool audio_agrees(const fire_file& ff)
{
    if (!channel_count_readable(ff.audio_channels)) {
        return false;
    }
    // Without frames no sample is written, so the waveforms may be absent or of any number.
    if (ff.audio_frames == 0) {
        return true;
    }
    if (ff.audio_channels == 0 || !ff.audio_waveforms ||
        ff.audio_waveforms->size() != static_cast<std::size_t>(ff.audio_channels)) {
        return false;
    }
    // Longer arrays pass, but encode stores just the first audio_frames samples of each.
    return std::ranges::all_of(*ff.audio_waveforms,
                               [&](const fire_file::waveform& samples) { return samples.size() >= ff.audio_frames; });
}

// The file is at least as long as the audio it declares; checked before anything is allocated.
// Frames without a channel to hold them are a damaged record, not silence: a length field that
// lies would otherwise load as billions of empty frames.
bool audio_fits(const fire_file& ff, std::size_t bytes_left)
{
    if (!channel_count_readable(ff.audio_channels)) {
        return false;
    }
    if (ff.audio_frames == 0) {
        return true;
    }
    if (ff.audio_channels == 0) {
        return false;
    }
    const auto frame_bytes = static_cast<std::uint64_t>(ff.audio_channels) * bytes_per_sample;
    // Dividing avoids the overflow that multiplying a large frame count could cause. With 2
    // channels a frame takes 4 bytes, so 4003 bytes left allow 1000 frames and refuse 1001; spare
    // bytes after the audio are accepted.
    return ff.audio_frames <= bytes_left / frame_bytes;
}

}  // namespace

// Groups the connections by key in plan order, then lets each cue take the next one of its group.
// The running count of free connections reveals leftovers without a second pass over the map.
std::shared_ptr<observable_collection<fire_file_cue>> fire_file_utils::generate_cues(
    std::span<const std::shared_ptr<cue>> cues, std::span<const std::shared_ptr<wiring_connection>> wiring_connections)
{
    std::unordered_map<wiring_key, free_connections, wiring_key_hash> free;
    std::size_t free_count = 0;
    for (const auto& connection : wiring_connections) {
        // A null connection is skipped and not counted, whereas a null cue further down empties
        // the whole result.
        if (!connection) {
            continue;
        }
        free[{connection->material_guid(), connection->wiring_group(), connection->position_name(), connection->angle()}]
            .in_order.push_back(
            connection.get());
        ++free_count;
    }
    // The result is never null. An empty schedule stands for a failed match, but it is also the
    // proper result for no cues and no connections.
    auto empty = [] { return std::make_shared<observable_collection<fire_file_cue>>(); };

    std::vector<std::shared_ptr<fire_file_cue>> schedule;
    schedule.reserve(cues.size());
    for (const auto& c : cues) {
        if (!c || !c->material() || !c->position()) {
            return empty();
        }
        const auto bucket =
            free.find({c->material()->guid(), c->position()->wiring_group(), c->position()->position_name(), c->angle()});
        // With two connections under one key, a third matching cue finds next at 2, equal to the
        // size, and the match fails. A cue whose angle is NaN finds no bucket at all.
        if (bucket == free.end() || bucket->second.next == bucket->second.in_order.size()) {
            return empty();
        }
        const wiring_connection& connection = *bucket->second.in_order[bucket->second.next++];
        --free_count;
        schedule.push_back(std::make_shared<fire_file_cue>(content_for(*c, connection)));
    }
    // Connections no cue asked for, including those with a NaN angle, are still counted here.
    if (free_count != 0) {
        return empty();
    }
    // Sorting comes after matching, so among like connections the caller's cue order, not the cue
    // time, decides who gets the first.
    std::ranges::stable_sort(schedule, [](const auto& a, const auto& b) {
        return earlier(a->original()->cue_time, b->original()->cue_time);
    });
    return std::make_shared<observable_collection<fire_file_cue>>(schedule);
}

// The audio has no header of its own: decode takes its frame and channel counts from the record in
// the envelope. The agreement check comes first because the loops below index the waveforms
// unchecked.
std::optional<std::vector<std::uint8_t>> fire_file_utils::encode(const fire_file& ff)
{
    if (!audio_agrees(ff)) {
        return std::nullopt;
    }
    const std::string envelope = data_file::encode_envelope_text(json_text_of(ff), build_settings::fire_file_key);
    std::vector<std::uint8_t> bytes;
    length_prefixed_string::write(bytes, envelope);
    // This return also guards the dereference below, since a file without frames may have no
    // waveforms.
    if (ff.audio_frames == 0) {
        return bytes;
    }
    const auto& waveforms = *ff.audio_waveforms;
    std::size_t at = bytes.size();
    bytes.resize(at + std::size_t{ff.audio_frames} * waveforms.size() * bytes_per_sample);
    // Samples are interleaved: channels a and b with two frames each are stored as a0 b0 a1 b1,
    // eight bytes in all. The reader's loops must nest the same way.
    for (std::size_t frame = 0; frame < ff.audio_frames; ++frame) {
        for (const auto& samples : waveforms) {
            put_u16(bytes.data() + at, masked(samples[frame]));
            at += bytes_per_sample;
        }
    }
    return bytes;
}

std::shared_ptr<fire_file> fire_file_utils::decode(std::span<const std::uint8_t> bytes) noexcept
{
    try {
        std::size_t at = 0;
        const auto envelope = length_prefixed_string::read(bytes, at);
        if (!envelope) {
            return nullptr;
        }
        // A record that is not an object yields null, and decode then fails as it does for an
        // unreadable envelope.
        auto ff = data_file::read_envelope_record(*envelope, build_settings::fire_file_key,
                                                  [](const auto& record) -> std::shared_ptr<fire_file> {
                                                      if (!record.is_object()) {
                                                          return nullptr;
                                                      }
                                                      auto read = std::make_shared<fire_file>();
                                                      from_json_value(record, *read, "fire_file");
                                                      return read;
                                                  });
        if (!ff) {
            return nullptr;
        }
        // Passing this check bounds the allocation and also keeps the unchecked sample reads below
        // inside the bytes.
        if (!audio_fits(*ff, bytes.size() - at)) {
            return nullptr;
        }
        const auto channels = static_cast<std::size_t>(ff->audio_channels);
        std::vector<fire_file::waveform> waveforms(channels);
        for (auto& samples : waveforms) {
            samples.resize(ff->audio_frames);
        }
        for (std::size_t frame = 0; frame < ff->audio_frames; ++frame) {
            for (std::size_t channel = 0; channel < channels; ++channel) {
                waveforms[channel][frame] = unmasked(get_u16(bytes, at));
                at += bytes_per_sample;
            }
        }
        // After a successful decode the waveforms are set even without audio: one empty array per
        // declared channel, or an empty list for zero channels.
        ff->audio_waveforms = std::move(waveforms);
        return ff;
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so running out of memory
        // also becomes a null result.
        return nullptr;
    }
}

std::int32_t fire_file_utils::save_fire_file(const fire_file& ff, const std::filesystem::path& file) noexcept
{
    try {
        const auto bytes = encode(ff);
        // The bytes are complete in memory before the target is touched, and a refused record
        // never reaches the replace. Zero needs both steps to succeed.
        return bytes && atomic_file::replace(file, *bytes) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

// Null covers both a failed read and damaged bytes; the caller cannot tell them apart.
std::shared_ptr<fire_file> fire_file_utils::load_fire_file(const std::filesystem::path& file) noexcept
{
    try {
        const auto bytes = atomic_file::read(file);
        return bytes ? decode(*bytes) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// The address decides first and the cue only breaks ties: address 2, cue 9 comes before address 3,
// cue 1. Comparing instead of subtracting rules out overflow.
std::int32_t fire_file_utils::firing_cues_ascending(const fire_file_cue& a, const fire_file_cue& b)
{
    // A cue without content sorts as address 0, cue 0.
    const auto address_of = [](const fire_file_cue& c) { return c.original() ? c.original()->firing_address() : 0; };
    const auto cue_of = [](const fire_file_cue& c) { return c.original() ? c.original()->cue() : 0; };
    if (address_of(a) != address_of(b)) {
        return address_of(a) < address_of(b) ? -1 : 1;
    }
    if (cue_of(a) != cue_of(b)) {
        return cue_of(a) < cue_of(b) ? -1 : 1;
    }
    return 0;
}

}  // namespace Skorvan::DataModels
