#pragma once

// Payload bytes as hex with the fields of a layout apart, so a byte table in a test reads like
// the layout: wire_fields(entry, sched_entry_fields) == "00 0004 0004 00000000 00 0000 0032".
// Bytes beyond the layout repeat it (several schedule entries give several groups of fields).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Skorvan::testing {

inline const std::vector<std::size_t> sched_entry_fields{1, 2, 2, 4, 1, 2, 2};
inline const std::vector<std::size_t> arm_payload_fields{4, 4, 4, 1, 4, 4};

inline std::string wire_fields(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& layout)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    std::size_t field = 0;
    std::size_t left = layout.empty() ? bytes.size() : layout[0];
    for (const std::uint8_t byte : bytes) {
        if (left == 0) {
            field = (field + 1) % layout.size();
            left = layout[field];
            text += ' ';
        }
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
        --left;
    }
    return text;
}

}  // namespace Skorvan::testing
