#pragma once

#include "model/debug_log.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <vector>

namespace Skorvan {

enum class fsk_generation_result {
    ok,
    invalid_arguments,  // frame rate below one sample per bit, or a negative or non-finite duration
    too_long,           // more samples than a 16-bit mono WAV file can hold
    out_of_memory,
};

// Generates the system's FSK timecode as one channel of 16-bit samples: a serial character
// stream (start bit, eight data bits least significant first, stop bit) at 400 bits per second,
// 4400 Hz for a one and 4800 Hz for a zero, carrying one frame a second and idle bits between.
class fsk_timecode {
public:
    static constexpr int bits_per_second = 400;
    static constexpr double mark_hz = 4400.0;   // a 1 bit
    static constexpr double space_hz = 4800.0;  // a 0 bit
    static constexpr double amplitude = 31128.65;  // 0.95 of full scale
    // The samples of a 16-bit mono WAV file whose sizes still fit their 32-bit fields.
    static constexpr std::uint64_t max_track_samples = (0xFFFFFFFFULL - 36U) / 2U;

    explicit fsk_timecode(const debug_log& dbg_log);

    // Runs fsk_main on a task of its own. Read timecode_waveform only after the future is ready,
    // and start no second generation on the same object before then.
    std::future<fsk_generation_result> generate_fsk(int frames_per_second, double duration_s, std::uint16_t flags,
                                                    std::uint16_t ff_id);

    // The track of frames_per_second x duration_s samples (truncated). A track shorter than one
    // bit stays silent; a frame or bit that would pass the end is cut at the last whole bit.
    fsk_generation_result fsk_main(int frames_per_second, double duration_s, std::uint16_t flags, std::uint16_t ff_id);

    // The last generated track; empty before a generation and after a failed one.
    const std::vector<std::int16_t>& timecode_waveform() const { return timecode_waveform_; }
    std::vector<std::int16_t> take_timecode_waveform() { return std::move(timecode_waveform_); }
    int waveform_bit_frames() const { return static_cast<int>(mark_waveform_.size()); }

    // One bit's samples of a tone: frames_per_second / 400 of them (truncated), starting at
    // phase 0 and stepping 360 x frequency / frames_per_second degrees per sample.
    static std::vector<std::int16_t> generate_bit_tone(double frequency, int frames_per_second);

private:
    std::size_t write_bit(std::size_t pos, bool one);
    std::size_t fsk_write_time(std::size_t pos, std::uint32_t time_ms, std::uint16_t flags, std::uint16_t ff_id);

    const debug_log& dbg_log_;
    std::vector<std::int16_t> timecode_waveform_;
    std::vector<std::int16_t> mark_waveform_;
    std::vector<std::int16_t> space_waveform_;
};

}  // namespace Skorvan
