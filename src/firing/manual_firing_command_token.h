#pragma once

// The tokens of a manual firing command ("1.1+2.*"), read one at a time from the front of the
// remaining text. The text is in characters (code points), so positions count what the operator
// sees in the box:
//
//     firing_command_string_token_read(U"  12.3")   // value 12, chars_consumed 4
//     firing_command_string_token_read(U".3")       // dot, chars_consumed 1
//     firing_command_string_token_read(U"12*")      // error
//     firing_command_string_token_read(U"   ")      // no kind: every parser state rejects it
//
// Blanks (white space by the Unicode definition) may stand before a token and count towards it.
// A number is decimal digits ending at the end of the text, a blank, "." or "+" (which it does not
// use); digits beyond what a 32-bit integer holds, "*" after digits and any other character give
// an error token.

#include <cstdint>
#include <string_view>

namespace Skorvan {

struct manual_firing_command_token {
    bool error = false;
    bool is_star = false;
    bool is_plus = false;
    bool is_dot = false;
    bool is_value = false;
    std::int32_t value = 0;
    std::int32_t chars_consumed = 0;  // characters of the text this token used, blanks before it included

    bool operator==(const manual_firing_command_token&) const = default;
};

bool is_manual_firing_command_blank(char32_t c);

manual_firing_command_token firing_command_string_token_read(std::u32string_view text);

}  // namespace Skorvan
