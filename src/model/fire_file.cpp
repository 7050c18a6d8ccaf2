/*
 * Copies, stores and loads a firing schedule, and passes on changes of its cue collection as its
 * own "cues" change. One member list serves both writing and reading, so stored names and order
 * stay the same in both directions. Copying and assigning hand the collection to set_cues, which
 * keeps the subscription on the collection held at the moment.
 */
#include "model/fire_file.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// Self is const when writing and not when reading, so one template fits both. A new stored member
// belongs here and in both copy functions below.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("file_version", self.file_version)
        .field("title", self.title)
        .field("location", self.location)
        .field("client", self.client)
        .field("show_date_time", self.show_date_time)
        .field("firing_pulse", self.firing_pulse)
        .field("ff_id", self.ff_id)
        .field("audio_cue_in", self.audio_cue_in)
        .field("audio_duration", self.audio_duration)
        .field("audio_frames_per_second", self.audio_frames_per_second)
        .field("audio_channels", self.audio_channels)
        .field("audio_frames", self.audio_frames)
        .written_only("audio_waveforms", json(nullptr))
        .field("pause_points", self.pause_points)
        .field("material_safety_groups", self.material_safety_groups)
        .field("position_safety_groups", self.position_safety_groups)
        .property("cues", self, &fire_file::cues, &fire_file::set_cues);
}

}  // namespace

// Written out by hand because the subscription is move-only, which would delete a defaulted copy.
fire_file::fire_file(const fire_file& other)
    : bindable(other),
      file_version(other.file_version),
      title(other.title),
      location(other.location),
      client(other.client),
      show_date_time(other.show_date_time),
      firing_pulse(other.firing_pulse),
      ff_id(other.ff_id),
      audio_cue_in(other.audio_cue_in),
      audio_duration(other.audio_duration),
      audio_frames_per_second(other.audio_frames_per_second),
      audio_channels(other.audio_channels),
      audio_frames(other.audio_frames),
      audio_waveforms(other.audio_waveforms),
      pause_points(other.pause_points),
      material_safety_groups(other.material_safety_groups),
      position_safety_groups(other.position_safety_groups)
{
    // The copy needs a hook of its own, since the handler in `other` captures the address of
    // `other`.
    set_cues(other.cues_);
}

fire_file& fire_file::operator=(const fire_file& other)
{
    if (this != &other) {
        file_version = other.file_version;
        title = other.title;
        location = other.location;
        client = other.client;
        show_date_time = other.show_date_time;
        firing_pulse = other.firing_pulse;
        ff_id = other.ff_id;
        audio_cue_in = other.audio_cue_in;
        audio_duration = other.audio_duration;
        audio_frames_per_second = other.audio_frames_per_second;
        audio_channels = other.audio_channels;
        audio_frames = other.audio_frames;
        audio_waveforms = other.audio_waveforms;
        pause_points = other.pause_points;
        material_safety_groups = other.material_safety_groups;
        position_safety_groups = other.position_safety_groups;
        // When both already share one collection this changes nothing, and the present hook stays.
        set_cues(other.cues_);
    }
    return *this;
}

void fire_file::write_json(json_writer& out) const
{
    members(*this, out);
}

void fire_file::read_json(json_reader& in)
{
    members(*this, in);
}

void fire_file::set_cues(std::shared_ptr<observable_collection<fire_file_cue>> collection)
{
    // Compares the pointers, not the cues: an equal but separate collection still replaces this
    // one.
    if (cues_ == collection) {
        return;
    }
    // Without this, setting a null collection would leave the hook on the old one, and its changes
    // would still be announced here if another owner kept it alive.
    cues_hook_.reset();
    cues_ = std::move(collection);
    if (cues_) {
        cues_hook_ = cues_->CollectionChanged.subscribe(
            [this](const observable_collection<fire_file_cue>&, const collection_changed_args<fire_file_cue>&) {
                OnPropertyChanged("cues");
            });
    }
}

}  // namespace Skorvan::DataModels
