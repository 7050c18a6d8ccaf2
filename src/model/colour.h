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

    // Stored as {"r", "g", "b", "a"}.
    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    friend bool operator==(const colour&, const colour&) = default;
};

}  // namespace Skorvan::DataModels
