/*
 * Turns 16-bit samples back into timecode frames in four stages. The track is cut into slots one
 * bit long, and the stronger of the two tones decides each bit. Ten bits at a time are then read
 * as serial characters, and pairs of characters are undone from Manchester code into data bytes.
 * `decode_fsk_track` drives these stages from each possible bit position and keeps only what
 * passes the framing, preamble, coding and checksum tests. The functions share no state, but they
 * must agree on `rate / 400` samples per bit.
 */
#pragma once

// A small FSK timecode receiver for tests: it knows the signal (400 bit/s, 4400 Hz one, 4800 Hz
// zero, bits on boundaries from sample 0) and the frame layout, and nothing of the generator, so
// decoding a generated track back checks the generator from the outside.

#include "firing/fsk_timecode_frame.h"
#include "model/crc16.h"

#include <array>
#include <cmath>
#include <numbers>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Skorvan::testing {

// Silence is kept apart from zero so that the end of the signal is not mistaken for data or for a
// wrong stop bit.
enum class fsk_bit { zero, one, silent };

struct decoded_fsk_frame {
    std::size_t start_sample = 0;
    std::uint16_t flags = 0;
    std::uint16_t ff_id = 0;
    std::uint32_t time_ms = 0;
    bool stop_bit_of_last_byte = true;
};

// The Goertzel recurrence gives the squared strength of a single frequency without a full
// transform. The result is not normalised and grows with amplitude and length, so compare only
// values taken from the same slot.
inline double goertzel_power(std::span<const std::int16_t> samples, double frequency, int rate)
{
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = 0.0;
    for (const std::int16_t x : samples) {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

inline std::vector<fsk_bit> demodulate_bits(std::span<const std::int16_t> track, int rate)
{
    // Whole samples per bit, rounded down: 120 at 48000 Hz and 110 at 44100 Hz, where the exact
    // value is 110.25. The rate must be at least 400, or the slot would be empty and the loop
    // would not advance.
    const std::size_t n = static_cast<std::size_t>(rate / 400);
    std::vector<fsk_bit> bits;
    // A last slot shorter than one bit is dropped rather than guessed.
    for (std::size_t pos = 0; pos + n <= track.size(); pos += n) {
        const auto slot = track.subspan(pos, n);
        const double mark = goertzel_power(slot, 4400.0, rate);
        const double space = goertzel_power(slot, 4800.0, rate);
        // A slot of zero samples has exactly zero power, so a small threshold is enough to
        // recognise silence.
        if (mark + space < 1.0) {
            bits.push_back(fsk_bit::silent);
        } else {
            bits.push_back(mark > space ? fsk_bit::one : fsk_bit::zero);
        }
    }
    return bits;
}

// The byte of the serial character at `first`, or none when its framing is wrong. A missing stop
// bit at the very end of the track is allowed and reported.
inline std::optional<std::uint8_t> read_character(const std::vector<fsk_bit>& bits, std::size_t first, bool& stop_bit_present)
{
    // The start bit and eight data bits must be there, and the start bit must be zero. The stop
    // bit is not required yet, because the track may end before it.
    if (first + 9 > bits.size() || bits[first] != fsk_bit::zero) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const fsk_bit b = bits[first + 1 + static_cast<std::size_t>(bit)];
        if (b == fsk_bit::silent) {
            return std::nullopt;
        }
        // The lowest bit arrives first, so 0xAA is received as 0, 1, 0, 1, 0, 1, 0, 1.
        value |= (b == fsk_bit::one ? 1U : 0U) << bit;
    }
    stop_bit_present = first + 9 < bits.size() && bits[first + 9] == fsk_bit::one;
    // A stop bit that is silent or past the end is tolerated and reported as missing, but one that
    // was sent as zero means this is not a character.
    if (!stop_bit_present && first + 9 < bits.size() && bits[first + 9] != fsk_bit::silent) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// Undoes the pair code, highest bit first: 10 is a one, 01 is a zero, and 00 or 11 is refused. For
// example, 0xA9 and 0x95 split into 10 10 10 01 and 10 01 01 01, which gives 0xE8.
inline std::optional<std::uint8_t> manchester_decode(std::uint8_t high, std::uint8_t low)
{
    unsigned value = 0;
    for (const std::uint8_t coded : {high, low}) {
        for (int pair = 3; pair >= 0; --pair) {
            const unsigned bits = (coded >> (2 * pair)) & 0b11U;
            if (bits != 0b10U && bits != 0b01U) {
                return std::nullopt;
            }
            value = (value << 1) | (bits == 0b10U ? 1U : 0U);
        }
    }
    return static_cast<std::uint8_t>(value);
}

inline std::vector<decoded_fsk_frame> decode_fsk_track(std::span<const std::int16_t> track, int rate)
{
    const std::vector<fsk_bit> bits = demodulate_bits(track, rate);
    const std::size_t n = static_cast<std::size_t>(rate / 400);
    std::vector<decoded_fsk_frame> frames;
    for (std::size_t i = 0; i + 9 <= bits.size(); ++i) {
        std::array<std::uint8_t, fsk_timecode_frame::frame_size> bytes{};
        bool stop = true;
        bool framed = true;
        for (std::size_t k = 0; k < bytes.size() && framed; ++k) {
            const auto byte = read_character(bits, i + 10 * k, stop);
            // Only the last character of a frame may lack its stop bit; anywhere else that ends
            // the attempt at this position.
            framed = byte.has_value() && (stop || k + 1 == bytes.size());
            if (framed) {
                bytes[k] = *byte;
            }
        }
        if (!framed || !std::equal(fsk_timecode_frame::preamble.begin(), fsk_timecode_frame::preamble.end(), bytes.begin())) {
            continue;
        }
        std::array<std::uint8_t, 10> data{};
        bool coded_ok = true;
        for (std::size_t k = 0; k < data.size() && coded_ok; ++k) {
            // The coded part follows the nine preamble bytes, two bytes for each data byte, so the
            // last pair is bytes 27 and 28.
            const auto value = manchester_decode(bytes[9 + 2 * k], bytes[10 + 2 * k]);
            coded_ok = value.has_value();
            data[k] = value.value_or(0);
        }
        const std::uint16_t crc = static_cast<std::uint16_t>((data[8] << 8) | data[9]);
        // The checksum covers the first eight data bytes (flags, id and time), and the last two
        // carry it with the high byte first.
        if (!coded_ok || crc16::compute(std::span<const std::uint8_t>(data.data(), 8)) != crc) {
            continue;
        }
        decoded_fsk_frame frame;
        frame.start_sample = i * n;
        frame.flags = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
        frame.ff_id = static_cast<std::uint16_t>((data[2] << 8) | data[3]);
        frame.time_ms = (std::uint32_t{data[4]} << 24) | (std::uint32_t{data[5]} << 16) | (std::uint32_t{data[6]} << 8) | data[7];
        frame.stop_bit_of_last_byte = stop;
        frames.push_back(frame);
        // A frame is 29 characters of 10 bits. The loop's own increment supplies the last step, so
        // the search resumes at the bit right after the frame.
        i += 290 - 1;
    }
    return frames;
}

}  // namespace Skorvan::testing
