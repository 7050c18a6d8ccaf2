#pragma once

// The Base64 decoder behind base64.h, whole or a piece at a time. Internal to base64, rc4 and the
// data files.

#include "model/base64_simd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Skorvan::base64_decoder {

inline constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// What each input byte is to the decoder: a digit value 0..63, or one of these.
inline constexpr std::int8_t not_base64 = -1;
inline constexpr std::int8_t skipped = -2;
inline constexpr std::int8_t padding_sign = -3;

constexpr std::array<std::int8_t, 256> make_decode_table()
{
    std::array<std::int8_t, 256> table{};
    table.fill(not_base64);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<std::uint8_t>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    for (const char c : {' ', '\t', '\r', '\n'}) {
        table[static_cast<std::uint8_t>(c)] = skipped;
    }
    table[static_cast<std::uint8_t>('=')] = padding_sign;
    return table;
}

inline constexpr auto decode_table = make_decode_table();

// The digit of each byte already moved to its place in a group of four (`place` 0 is the first
// digit), with the top bit set for a byte that is not a digit, so a group is four look-ups or'd.
constexpr std::array<std::uint32_t, 256> make_placed_table(int place)
{
    std::array<std::uint32_t, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::int8_t value = decode_table[i];
        table[i] = value < 0 ? 0x80000000U : static_cast<std::uint32_t>(value) << (18 - 6 * place);
    }
    return table;
}

inline constexpr std::array<std::array<std::uint32_t, 256>, 4> placed_tables{
    make_placed_table(0), make_placed_table(1), make_placed_table(2), make_placed_table(3)};

// The most bytes `text` can decode to.
constexpr std::size_t size_bound(std::string_view text) { return text.size() / 4 * 3 + 3; }

// Decodes a Base64 text handed over a piece at a time, so a large file can be deciphered as it is
// read rather than held whole beside its text. A group of digits may be split between pieces.
class stream_decoder {
public:
    // Decodes the next piece into `out`, which holds size_bound(piece) bytes; the count written,
    // none when the text is not Base64.
    std::optional<std::size_t> feed(std::string_view piece, std::uint8_t* out);
    // Writes the bytes of a group the text ends inside (2 at most) into `out`; the count
    // written, none when the text read so far does not end as Base64 does.
    std::optional<std::size_t> finish(std::uint8_t* out);

private:
    std::uint32_t group_ = 0;
    int digits_ = 0;
    int padding_ = 0;
    bool failed_ = false;
};

inline std::optional<std::size_t> stream_decoder::feed(std::string_view piece, std::uint8_t* const out)
{
    if (failed_) {
        return std::nullopt;
    }
    // Kept in locals while the piece is read, so the loops run on registers.
    std::uint32_t group = group_;
    int digits = digits_;
    int padding = padding_;
    std::uint8_t* write = out;
    const char* read = piece.data();
    const char* const end = read + piece.size();
    const auto fail = [this] {
        failed_ = true;
        return std::nullopt;
    };
    // The bulk of a file: blocks of plain digits, then whole groups with no branch per digit.
    if (digits == 0) {
        const std::size_t decoded = base64_simd::decode_blocks(read, static_cast<std::size_t>(end - read), write);
        read += decoded;
        write += decoded / 4 * 3;
    }
    while (digits == 0 && end - read >= 4) {
        const auto at = [read](int place) { return placed_tables[place][static_cast<std::uint8_t>(read[place])]; };
        const std::uint32_t whole = at(0) | at(1) | at(2) | at(3);
        if (whole & 0x80000000U) {
            break;
        }
        write[0] = static_cast<std::uint8_t>(whole >> 16);
        write[1] = static_cast<std::uint8_t>(whole >> 8);
        write[2] = static_cast<std::uint8_t>(whole);
        write += 3;
        read += 4;
    }
    while (read != end) {
        // Four digits at once while the text is plain Base64 (no group begun, so no padding seen).
        if (digits == 0 && end - read >= 4) {
            const int a = decode_table[static_cast<std::uint8_t>(read[0])];
            const int b = decode_table[static_cast<std::uint8_t>(read[1])];
            const int c = decode_table[static_cast<std::uint8_t>(read[2])];
            const int d = decode_table[static_cast<std::uint8_t>(read[3])];
            if ((a | b | c | d) >= 0) {
                const auto whole = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
                write[0] = static_cast<std::uint8_t>(whole >> 16);
                write[1] = static_cast<std::uint8_t>(whole >> 8);
                write[2] = static_cast<std::uint8_t>(whole);
                write += 3;
                read += 4;
                continue;
            }
        }
        const std::int8_t value = decode_table[static_cast<std::uint8_t>(*read++)];
        if (value >= 0) {
            if (padding > 0) {
                return fail();
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
            if (++digits == 4) {
                write[0] = static_cast<std::uint8_t>(group >> 16);
                write[1] = static_cast<std::uint8_t>(group >> 8);
                write[2] = static_cast<std::uint8_t>(group);
                write += 3;
                group = 0;
                digits = 0;
            }
        } else if (value == skipped) {
            continue;
        } else if (value == padding_sign) {
            // Padding only completes a group of two or three digits.
            if (digits + padding < 2 || digits + padding + 1 > 4) {
                return fail();
            }
            ++padding;
        } else {
            return fail();
        }
    }
    group_ = group;
    digits_ = digits;
    padding_ = padding;
    return static_cast<std::size_t>(write - out);
}

inline std::optional<std::size_t> stream_decoder::finish(std::uint8_t* const out)
{
    if (failed_ || (padding_ > 0 ? digits_ + padding_ != 4 : digits_ != 0)) {
        return std::nullopt;
    }
    if (digits_ == 2) {
        out[0] = static_cast<std::uint8_t>(group_ >> 4);
        return 1;
    }
    if (digits_ == 3) {
        out[0] = static_cast<std::uint8_t>(group_ >> 10);
        out[1] = static_cast<std::uint8_t>(group_ >> 2);
        return 2;
    }
    return 0;
}

// Decodes the whole of `text` into `out`, which holds size_bound(text) bytes, as
// stream_decoder does; the count written, none when the text is not Base64.
inline std::optional<std::size_t> decode(std::string_view text, std::uint8_t* const out)
{
    stream_decoder decoder;
    const auto decoded = decoder.feed(text, out);
    if (!decoded) {
        return std::nullopt;
    }
    const auto ended = decoder.finish(out + *decoded);
    if (!ended) {
        return std::nullopt;
    }
    return *decoded + *ended;
}

}  // namespace Skorvan::base64_decoder
