#pragma once

#include "devices/comms_constants.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Skorvan {

// The password and arm-unlock commands both interface units share: the checks made before
// anything is sent, the payloads, and how a reply is judged. Results are 0 or a code -1 to -7,
// tested in the order of the constants below.
class interface_unit_password {
public:
    static constexpr std::int32_t accepted = 0;
    static constexpr std::int32_t existing_length_invalid = -1;
    static constexpr std::int32_t new_length_invalid = -2;
    static constexpr std::int32_t no_reply = -3;
    static constexpr std::int32_t refused_by_unit = -4;
    static constexpr std::int32_t firmware_too_old = -5;
    static constexpr std::int32_t existing_characters_invalid = -6;
    static constexpr std::int32_t new_characters_invalid = -7;

    // The control interface unit's first firmware with these commands; the timecode unit has its own.
    static constexpr std::uint16_t first_supporting_firmware = 10;
    static constexpr std::size_t min_length = 4;
    static constexpr std::size_t max_length = 16;
    static constexpr std::size_t field_length = 17;  // always ends in at least one zero byte

    // 0 when the command may be sent, else the refusal code; `first_firmware` is the unit model's
    // first firmware version that takes the command.
    static std::int32_t check_password_set(std::uint16_t firmware_version, std::string_view existing, std::string_view replacement,
                                           std::uint16_t first_firmware = first_supporting_firmware);
    static std::int32_t check_arm_unlock_set(std::uint16_t firmware_version, std::string_view password,
                                             std::uint16_t first_firmware = first_supporting_firmware);

    static std::vector<std::uint8_t> password_set_payload(std::string_view existing, std::string_view replacement);
    static std::vector<std::uint8_t> arm_unlock_set_payload(std::string_view password, comms_arm_unlocked_settings setting);

    // The unit's verdict: no reply or an empty one -3, a first byte other than 0 -4, else 0.
    static std::int32_t judge_reply(bool answered, const std::optional<std::vector<std::uint8_t>>& reply);

private:
    // 0, or length_code / characters_code for the first rule the text breaks.
    static std::int32_t check_text(std::string_view text, std::int32_t length_code, std::int32_t characters_code);
};

}  // namespace Skorvan
