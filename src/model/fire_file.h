#pragma once

#include "model/bindable.h"
#include "model/fire_file_cue.h"
#include "model/fire_file_pause_point.h"
#include "model/fire_file_safety_group_item.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// The firing schedule that passes from show design to show firing, with its pause points, named
// safety groups and show audio. Members are stored in the order declared here, `cues` last.
class fire_file : public bindable {
public:
    using waveform = std::vector<std::int16_t>;

    fire_file() = default;
    // A copy shares the cue collection with `other` and follows it as `other` does.
    fire_file(const fire_file& other);
    fire_file& operator=(const fire_file& other);
    ~fire_file() override = default;

    std::int32_t file_version = 1;
    std::optional<std::string> title;
    std::optional<std::string> location;
    std::optional<std::string> client;
    std::optional<std::string> show_date_time;
    // Seconds.
    double firing_pulse = 0.0;
    std::uint16_t ff_id = 0;
    double audio_cue_in = 0.0;
    double audio_duration = 0.0;
    std::int32_t audio_frames_per_second = 0;
    std::int32_t audio_channels = 0;
    // Samples per channel.
    std::uint32_t audio_frames = 0;
    // One array of at least `audio_frames` samples per channel while `audio_frames` is above 0.
    // The samples follow the record in the file; inside the stored record this is always null.
    std::optional<std::vector<waveform>> audio_waveforms;
    std::optional<std::vector<fire_file_pause_point>> pause_points;
    std::optional<std::vector<fire_file_safety_group_item>> material_safety_groups = std::vector<fire_file_safety_group_item>();
    std::optional<std::vector<fire_file_safety_group_item>> position_safety_groups = std::vector<fire_file_safety_group_item>();

    // The stored record; `audio_waveforms` is always written as null and never read, because the
    // samples follow the record in the file.
    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    // The schedule; none until one is set.
    const std::shared_ptr<observable_collection<fire_file_cue>>& cues() const { return cues_; }
    // Follows the new collection: each of its changes is announced as "cues". Storing itself
    // announces nothing.
    void set_cues(std::shared_ptr<observable_collection<fire_file_cue>> collection);

private:
    std::shared_ptr<observable_collection<fire_file_cue>> cues_;
    subscription cues_hook_;  // ends with the fire file, so the handler never outlives it
};

}  // namespace Skorvan::DataModels
