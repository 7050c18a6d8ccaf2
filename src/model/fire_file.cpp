#include "model/fire_file.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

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
        set_cues(other.cues_);
    }
    return *this;
}

void fire_file::write_json(json_writer& out) const
{
    out.field("file_version", file_version)
        .field("title", title)
        .field("location", location)
        .field("client", client)
        .field("show_date_time", show_date_time)
        .field("firing_pulse", firing_pulse)
        .field("ff_id", ff_id)
        .field("audio_cue_in", audio_cue_in)
        .field("audio_duration", audio_duration)
        .field("audio_frames_per_second", audio_frames_per_second)
        .field("audio_channels", audio_channels)
        .field("audio_frames", audio_frames);
    out.field("audio_waveforms", json(nullptr))
        .field("pause_points", pause_points)
        .field("material_safety_groups", material_safety_groups)
        .field("position_safety_groups", position_safety_groups)
        .field("cues", cues_);
}

void fire_file::read_json(json_reader& in)
{
    in.field("file_version", file_version)
        .field("title", title)
        .field("location", location)
        .field("client", client)
        .field("show_date_time", show_date_time)
        .field("firing_pulse", firing_pulse)
        .field("ff_id", ff_id)
        .field("audio_cue_in", audio_cue_in)
        .field("audio_duration", audio_duration)
        .field("audio_frames_per_second", audio_frames_per_second)
        .field("audio_channels", audio_channels)
        .field("audio_frames", audio_frames);
    in.field("pause_points", pause_points)
        .field("material_safety_groups", material_safety_groups)
        .field("position_safety_groups", position_safety_groups);
    using cue_list_ptr = std::shared_ptr<observable_collection<fire_file_cue>>;
    in.property<cue_list_ptr>("cues", [this](cue_list_ptr cues) { set_cues(std::move(cues)); });
}

void fire_file::set_cues(std::shared_ptr<observable_collection<fire_file_cue>> collection)
{
    if (cues_ == collection) {
        return;
    }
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
