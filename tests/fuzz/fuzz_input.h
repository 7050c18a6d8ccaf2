#pragma once

// The fuzz targets' view of one input: bytes taken from the front as choices, lengths and
// payloads. Past the end every read gives zeros or an empty span, so any input is a whole script
// of choices and a target never needs to check how much is left before reading.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan::fuzzing {

class fuzz_input {
public:
    fuzz_input(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    bool empty() const { return at_ == bytes_.size(); }

    std::uint8_t byte() { return empty() ? 0 : bytes_[at_++]; }
    std::uint16_t u16() { return static_cast<std::uint16_t>((byte() << 8) | byte()); }
    bool flag() { return (byte() & 1) != 0; }

    // Up to `most` bytes, fewer at the end of the input.
    std::span<const std::uint8_t> bytes(std::size_t most)
    {
        const std::size_t n = std::min(most, bytes_.size() - at_);
        const auto taken = bytes_.subspan(at_, n);
        at_ += n;
        return taken;
    }
    std::span<const std::uint8_t> rest() { return bytes(bytes_.size() - at_); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

inline std::string_view text_of(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A property the target checks was broken: reported like a crash, so the input is kept.
[[noreturn]] inline void property_broken(const char* what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what)
{
    if (!holds) {
        property_broken(what);
    }
}

}  // namespace Skorvan::fuzzing
