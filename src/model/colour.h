#pragma once

#include <cstdint>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// The stored colour of a coloured site-plan item. Each channel is meant to lie in 0..255; the
// values are kept as given so that a stored record reads back exactly as written.
struct colour {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    // A new colour has alpha 1, not 255. The reader starts from this form, so a stored colour
    // object without "a" reads back almost fully transparent.
    std::int32_t a = 1;

    colour() = default;
    colour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    // A colour chosen on the platform (a picker's current colour), as 32-bit ARGB: alpha in bits
    // 24-31, red 16-23, green 8-15, blue 0-7.
    explicit colour(std::uint32_t argb)
        : r(static_cast<std::int32_t>((argb >> 16U) & 0xFFU)), g(static_cast<std::int32_t>((argb >> 8U) & 0xFFU)),
          b(static_cast<std::int32_t>(argb & 0xFFU)), a(static_cast<std::int32_t>(argb >> 24U))
    {
    }

    // The platform colour: each channel is the low 8 bits of its value, so red 300 gives 44.
    std::uint32_t get_colour() const
    {
        const auto low = [](std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFU; };
        return (low(a) << 24U) | (low(r) << 16U) | (low(g) << 8U) | low(b);
    }

    // Stored as {"r", "g", "b", "a"}.
    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    friend bool operator==(const colour&, const colour&) = default;
};

}  // namespace Skorvan::DataModels
