/*
 * Checks password and arm-unlock commands, builds their payloads and turns the unit's answer into
 * a result code. A caller first runs the matching check, builds and sends the payload only when
 * that returns accepted, then passes the outcome to judge_reply. There is no shared state, and the
 * payload builders do not repeat the checks, so the order is the caller's duty.
 */
#include "devices/interface_unit_password.h"

#include <algorithm>

namespace Skorvan {

namespace {

// The ranges are spelled out, so the current locale has no say and a non-ASCII byte, even a
// negative char, is refused.
bool allowed_character(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::int32_t interface_unit_password::check_text(std::string_view text, std::int32_t length_code, std::int32_t characters_code)
{
    // Length is judged first: "ab!" gets length_code although it also holds a bad character, and
    // so does an empty text.
    if (text.size() < min_length || text.size() > max_length) {
        return length_code;
    }
    if (!std::all_of(text.begin(), text.end(), allowed_character)) {
        return characters_code;
    }
    return accepted;
}

std::int32_t interface_unit_password::check_password_set(std::uint16_t firmware_version, std::string_view existing,
                                                         std::string_view replacement, std::uint16_t first_firmware)
{
    if (firmware_version < first_firmware) {
        return firmware_too_old;
    }
    if (const auto code = check_text(existing, existing_length_invalid, existing_characters_invalid); code != accepted) {
        return code;
    }
    return check_text(replacement, new_length_invalid, new_characters_invalid);
}

std::int32_t interface_unit_password::check_arm_unlock_set(std::uint16_t firmware_version, std::string_view password,
                                                           std::uint16_t first_firmware)
{
    if (firmware_version < first_firmware) {
        return firmware_too_old;
    }
    return check_text(password, existing_length_invalid, existing_characters_invalid);
}

std::vector<std::uint8_t> interface_unit_password::password_set_payload(std::string_view existing, std::string_view replacement)
{
    // Two fields of 17 bytes make 34; the existing password starts at byte 0 and the replacement
    // at byte 17.
    std::vector<std::uint8_t> payload(2 * field_length);
    const auto at = comms_constants::comms_data_write_ascii_string(payload, 0, existing, field_length);
    comms_constants::comms_data_write_ascii_string(payload, at, replacement, field_length);
    return payload;
}

std::vector<std::uint8_t> interface_unit_password::arm_unlock_set_payload(std::string_view password,
                                                                          comms_arm_unlocked_settings setting)
{
    std::vector<std::uint8_t> payload(field_length + 1);
    const auto at = comms_constants::comms_data_write_ascii_string(payload, 0, password, field_length);
    comms_constants::comms_data_write_byte(payload, at, static_cast<std::uint8_t>(setting));
    return payload;
}

std::int32_t interface_unit_password::judge_reply(bool answered, const std::optional<std::vector<std::uint8_t>>& reply)
{
    // The order matters: the optional is tested before it is dereferenced, and emptiness before
    // the first byte is read.
    if (!answered || !reply || reply->empty()) {
        return no_reply;
    }
    return (*reply)[0] == 0 ? accepted : refused_by_unit;
}

}  // namespace Skorvan
