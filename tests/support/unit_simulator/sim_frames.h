#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Skorvan::testing {

using byte_vector = std::vector<std::uint8_t>;

// The simulator's own codec of the two frame layers, written apart from the code under test so a
// fault in one cannot hide the same fault in the other.
namespace sim_frames {

inline constexpr std::uint8_t sop = 0x55;
inline constexpr std::uint8_t eop = 0x54;
inline constexpr std::uint8_t esc = 0x53;
inline constexpr std::size_t max_stored = 2048;

struct interface_frame {
    std::uint16_t mask = 0;
    byte_vector payload;
};

struct unit_frame {
    bool reply = false;
    std::uint8_t packet_type = 0;
    std::uint16_t address = 0;
    std::uint8_t id = 0;
    byte_vector payload;
};

std::uint16_t crc_over(std::span<const std::uint8_t> bytes);

// Start byte, escaped body and CRC (high byte first), end byte.
byte_vector frame_body(std::span<const std::uint8_t> body);
byte_vector encode_interface_frame(std::uint16_t mask, std::span<const std::uint8_t> payload);
byte_vector encode_unit_frame(const unit_frame& frame);

// Byte-at-a-time receiver of either layer: resynchronises on every start byte, checks the CRC
// and hands back the unescaped bytes between start and CRC.
class frame_receiver {
public:
    std::optional<byte_vector> feed(std::uint8_t byte);

private:
    bool in_frame_ = false;
    bool escaping_ = false;
    bool overflow_ = false;
    byte_vector stored_;
};

std::optional<interface_frame> parse_interface_body(const byte_vector& body);
std::optional<unit_frame> parse_unit_body(const byte_vector& body);

}  // namespace sim_frames
}  // namespace Skorvan::testing
