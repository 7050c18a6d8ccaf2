/*
 * Turns the data of an open script into one fire_file value. The cue and connection pairing comes
 * first and decides whether there is a result at all; header fields, pause points, audio and
 * safety groups are then filled in from the same inputs. The helpers read the inputs and return or
 * write copies, so the caller's objects stay as they were.
 */
#include "design/fire_file_export.h"

#include "model/fire_file_utils.h"
#include "model/sequence_step_function.h"

#include <algorithm>
#include <vector>

namespace Skorvan {

using namespace DataModels;

namespace {

std::vector<fire_file_pause_point> pause_points_of(std::span<const std::shared_ptr<sequence>> sequences)
{
    std::vector<fire_file_pause_point> points;
    for (const auto& s : sequences) {
        // Null entries are skipped, as is a sequence with any other step function.
        if (s && s->positions_step_function() == SEQUENCE_STEP_FUNCTION_PAUSE_POINT) {
            points.push_back({s->sequence_hint(), s->positions_initial_time(), fire_file_pause_reason_script, std::nullopt});
        }
    }
    // Pause points go out in time order, whatever the order of the sequences. The sort is stable,
    // so two pauses at the same time keep their sequence order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.pause_point < b.pause_point; });
    return points;
}

// Every channel but the merged one, which the firing page makes again when it plays.
void add_audio(fire_file& ff, const audio_waveform& audio, double cue_in)
{
    ff.audio_duration = audio.audio_duration;
    ff.audio_cue_in = cue_in;
    ff.audio_frames_per_second = audio.frames_per_second;
    ff.audio_channels = static_cast<std::int32_t>(audio.waveforms.size()) - 1;
    // The first channel gives the frame count for the whole audio; with no channels, or a null
    // first one, it is 0.
    ff.audio_frames = audio.waveforms.empty() || !audio.waveforms[0]
                          ? 0U
                          : static_cast<std::uint32_t>(audio.waveforms[0]->size());
    std::vector<fire_file::waveform> channels;
    for (std::size_t i = 0; i < audio.waveforms.size(); ++i) {
        if (static_cast<std::int32_t>(i) != audio.waveform_merged_index && audio.waveforms[i]) {
            channels.push_back(*audio.waveforms[i]);
        }
    }
    ff.audio_waveforms = std::move(channels);
}

// Copies each group out of its shared pointer in list order. Every pointer must be non-null, since
// it is dereferenced here.
template <class group>
std::vector<fire_file_safety_group_item> named_groups(std::span<const std::shared_ptr<group>> groups)
{
    std::vector<fire_file_safety_group_item> named;
    named.reserve(groups.size());
    for (const auto& g : groups) {
        named.emplace_back(*g);
    }
    return named;
}

}  // namespace

std::optional<fire_file> fire_file_build(const fire_file_export_inputs& in)
{
    auto cues = fire_file_utils::generate_cues(in.cues, in.current_connections);
    if (cues->empty()) {
        return std::nullopt;
    }
    fire_file ff;
    ff.title = in.title;
    ff.client = in.client;
    ff.location = in.location;
    ff.show_date_time = in.show_date_time;
    ff.firing_pulse = in.firing_pulse;
    ff.ff_id = in.ff_id;
    ff.set_cues(std::move(cues));
    ff.pause_points = pause_points_of(in.sequences);
    ff.audio_duration = 0.0;
    // Without audio the duration stays at the 0 set above and the other audio fields keep what a
    // new fire_file holds.
    if (in.audio != nullptr) {
        add_audio(ff, *in.audio, in.audio_cue_in);
    }
    ff.material_safety_groups = named_groups(in.material_safety_groups);
    ff.position_safety_groups = named_groups(in.position_safety_groups);
    return ff;
}

}  // namespace Skorvan
