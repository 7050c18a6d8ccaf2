/*
 * Builds the timecode track in memory by copying one bit-long tone after another. fsk_main checks
 * its arguments, sizes a silent track, makes the two tones and then fills the track from front to
 * back, using fsk_write_time for the frames and write_bit for single bits. Both helpers read the
 * tones and the track from the object, so they work only once fsk_main has prepared them, and both
 * return the next write position.
 */
#include "firing/fsk_timecode.h"

#include "firing/fsk_timecode_frame.h"
#include "model/number_formatter.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

namespace Skorvan {

namespace {

constexpr double degrees_to_radians = 0.017453292519944444;  // 3.14159265359 / 180

}  // namespace

fsk_timecode::fsk_timecode(const debug_log& dbg_log) : dbg_log_(dbg_log) {}

std::future<fsk_generation_result> fsk_timecode::generate_fsk(int frames_per_second, double duration_s, std::uint16_t flags,
                                                              std::uint16_t ff_id)
{
    // The task works on this object, so the object must outlive it. A future from std::async waits
    // in its destructor, so dropping the result makes the call block until the track is done.
    return std::async(std::launch::async,
                      [=, this] { return fsk_main(frames_per_second, duration_s, flags, ff_id); });
}

std::vector<std::int16_t> fsk_timecode::generate_bit_tone(double frequency, int frames_per_second)
{
    if (frames_per_second < bits_per_second) {
        return {};
    }
    const auto samples = static_cast<std::size_t>(frames_per_second / bits_per_second);
    const double step = 360.0 * frequency / static_cast<double>(frames_per_second);
    std::vector<std::int16_t> tone(samples);
    double phase = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
        // At 48000 samples per second a bit has 120 samples: the mark steps 33 degrees and makes
        // 11 whole turns, the space 36 degrees and 12 turns, so the next bit joins at phase 0
        // without a jump.
        const double wrapped = std::fmod(std::fmod(phase, 360.0) + 360.0, 360.0);
        tone[i] = static_cast<std::int16_t>(amplitude * std::sin(wrapped * degrees_to_radians));
        phase += step;
    }
    return tone;
}

fsk_generation_result fsk_timecode::fsk_main(int frames_per_second, double duration_s, std::uint16_t flags, std::uint16_t ff_id)
{
    timecode_waveform_.clear();
    if (frames_per_second < bits_per_second || !std::isfinite(duration_s) || duration_s < 0.0) {
        dbg_log_.log("fsk timecode: refused frames_per_second: " + std::to_string(frames_per_second) +
                     ", duration: " + DataModels::general_number_text(duration_s));
        return fsk_generation_result::invalid_arguments;
    }
    const double wanted = static_cast<double>(frames_per_second) * duration_s;
    // Tested before truncation: a product just below the limit plus one still truncates to an
    // allowed count, and the cast to an integer below stays in range.
    if (wanted >= static_cast<double>(max_track_samples) + 1.0) {
        dbg_log_.log("fsk timecode: refused duration: " + DataModels::general_number_text(duration_s) + ", too long");
        return fsk_generation_result::too_long;
    }
    try {
        timecode_waveform_.assign(static_cast<std::size_t>(wanted), 0);
        mark_waveform_ = generate_bit_tone(mark_hz, frames_per_second);
        space_waveform_ = generate_bit_tone(space_hz, frames_per_second);
    } catch (const std::bad_alloc&) {
        timecode_waveform_ = {};
        dbg_log_.log("fsk timecode: out of memory for " + std::to_string(static_cast<std::uint64_t>(wanted)) + " samples");
        return fsk_generation_result::out_of_memory;
    }
    const std::size_t n = mark_waveform_.size();
    const std::size_t length = timecode_waveform_.size();
    dbg_log_.log("Generating fsk timecode for frames_per_second: " + std::to_string(frames_per_second) +
                 ", duration: " + DataModels::general_number_text(duration_s) + ", ff_id: " + std::to_string(ff_id) +
                 ", timecode_waveform.Length: " + std::to_string(length) +
                 ", waveform_bit_frames: " + std::to_string(n));

    // Time is accumulated bit by bit, as the decoder's frame times expect: a frame goes out at the
    // first bit boundary at which the accumulated time has reached the next whole second.
    const double sample_time = 1.0 / static_cast<double>(frames_per_second);
    std::size_t pos = 0;
    double t = 0.0;
    double next_frame = 0.0;
    bool idle = false;
    // The rate check makes n at least 1 and this condition leaves room for one bit, so each pass
    // moves pos on and the loop ends.
    while (pos + n <= length) {
        if (next_frame > t) {
            pos = write_bit(pos, idle);
            t += static_cast<double>(n) * sample_time;
            idle = !idle;
        } else {
            const std::size_t start = pos;
            // The frame carries the time of its own first bit, truncated to milliseconds. At 44100
            // samples per second a bit has 110 samples, so the second frame starts after 401 bits,
            // at sample 44110, and carries 1000.
            pos = fsk_write_time(pos, static_cast<std::uint32_t>(t * 1000.0), flags, ff_id);
            t += static_cast<double>(pos - start) * sample_time;
            // Stepping from the planned second rather than from t keeps one frame's late start
            // from delaying those after it.
            next_frame += 1.0;
            idle = false;
        }
    }
    return fsk_generation_result::ok;
}

std::size_t fsk_timecode::write_bit(std::size_t pos, bool one)
{
    const std::vector<std::int16_t>& tone = one ? mark_waveform_ : space_waveform_;
    if (pos + tone.size() > timecode_waveform_.size()) {
        return pos;  // a bit that does not fit entirely is left out
    }
    std::copy(tone.begin(), tone.end(), timecode_waveform_.begin() + static_cast<std::ptrdiff_t>(pos));
    return pos + tone.size();
}

std::size_t fsk_timecode::fsk_write_time(std::size_t pos, std::uint32_t time_ms, std::uint16_t flags, std::uint16_t ff_id)
{
    const std::size_t n = mark_waveform_.size();
    for (const std::uint8_t byte : fsk_timecode_frame::build(flags, ff_id, time_ms)) {
        // Both tones have n samples, so once one bit does not fit, no later one does and the frame
        // is cut without a gap.
        if (pos + n > timecode_waveform_.size()) {
            break;
        }
        pos = write_bit(pos, false);  // start bit
        for (int bit = 0; bit < 8; ++bit) {
            pos = write_bit(pos, ((byte >> bit) & 1U) != 0);
        }
        pos = write_bit(pos, true);  // stop bit, when it still fits
    }
    return pos;
}

}  // namespace Skorvan
