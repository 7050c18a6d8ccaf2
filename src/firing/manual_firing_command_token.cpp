/*
 * Cuts one token off the front of the text in a single left-to-right pass and keeps nothing
 * between calls, so a reader of a whole command moves on by chars_consumed and calls again.
 * Leading blanks are skipped, a symbol returns at once, and digits gather until a delimiter. A
 * result has exactly one kind flag set, or none when the text is empty or all blanks.
 */
#include "firing/manual_firing_command_token.h"

#include <limits>

namespace Skorvan {

namespace {

manual_firing_command_token symbol(char32_t c, std::size_t consumed)
{
    manual_firing_command_token token;
    token.is_star = c == U'*';
    token.is_dot = c == U'.';
    token.is_plus = c == U'+';
    token.chars_consumed = static_cast<std::int32_t>(consumed);
    return token;
}

manual_firing_command_token error_token(std::size_t consumed)
{
    manual_firing_command_token token;
    token.error = true;
    token.chars_consumed = static_cast<std::int32_t>(consumed);
    return token;
}

bool is_symbol(char32_t c) { return c == U'*' || c == U'.' || c == U'+'; }

}  // namespace

bool is_manual_firing_command_blank(char32_t c)
{
    switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020: case 0x0085: case 0x00A0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

manual_firing_command_token firing_command_string_token_read(std::u32string_view text)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    bool digits_read = false;
    bool too_large = false;
    std::int64_t value = 0;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const char32_t c = text[at];
        if (!digits_read && is_manual_firing_command_blank(c)) {
            continue;
        }
        if (c >= U'0' && c <= U'9') {
            digits_read = true;
            value = value * 10 + static_cast<std::int64_t>(c - U'0');
            // Tested after each digit, so value is at most 2147483647 before the next
            // multiplication; 2147483648 sets the flag and is cut back.
            too_large = too_large || value > largest;
            if (too_large) {
                value = largest;  // keeps the arithmetic in range; the token is an error anyway
            }
            continue;
        }
        // The delimiter stays unread: "12.3" stops with at = 2, and the next read begins at the
        // ".".
        if (digits_read && (c == U'.' || c == U'+' || is_manual_firing_command_blank(c))) {
            break;
        }
        if (!digits_read && is_symbol(c)) {
            return symbol(c, at + 1);
        }
        // The offending character is counted, so "12*" consumes 3.
        return error_token(at + 1);
    }
    if (!digits_read) {
        manual_firing_command_token nothing;
        nothing.chars_consumed = static_cast<std::int32_t>(at);
        return nothing;
    }
    if (too_large) {
        // Reported only once the digit run has ended, so the error covers the whole number.
        return error_token(at);
    }
    manual_firing_command_token number;
    number.is_value = true;
    number.value = static_cast<std::int32_t>(value);
    number.chars_consumed = static_cast<std::int32_t>(at);
    return number;
}

}  // namespace Skorvan
