#include "model/fire_file.h"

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
