/*
 * Compares UTF-8 texts without regard to case by decoding both into 32-bit characters, folding
 * each one and comparing the results. Both public comparisons go through the same decoder and
 * folding, so they agree on which characters are equal. Decoding always moves forward by at least
 * one byte, so malformed input cannot stall the loop.
 */
#include "model/text_compare.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <locale.h>
#include <string>
#include <wctype.h>

namespace Skorvan::DataModels {

namespace {

// Invalid bytes are kept apart from every real character by mapping them above the Unicode range.
constexpr char32_t invalid_byte_base = 0x110000;

// The locale whose case tables fold non-ASCII letters; the process locale is left alone.
locale_t folding_locale()
{
    // Created once and kept for the life of the process. newlocale returns null on failure, and
    // then only ASCII letters fold.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t fold(char32_t c)
{
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    }
    const locale_t locale = folding_locale();
    if (c >= invalid_byte_base || locale == static_cast<locale_t>(nullptr)) {
        return c;
    }
    const auto wide = static_cast<wint_t>(c);
    // Going through upper case first joins lower-case variants that share a capital: both ς and σ
    // become Σ, then σ.
    return static_cast<char32_t>(towlower_l(towupper_l(wide, locale), locale));
}

// Decodes one character at `pos` and advances past it.
char32_t next_char(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07U;
    } else {
        ++pos;
        return invalid_byte_base + lead;
    }
    // A sequence cut off by the end of the text gives up only its lead byte; the bytes after it
    // are decoded afresh.
    if (pos + length > text.size()) {
        ++pos;
        return invalid_byte_base + lead;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return invalid_byte_base + lead;
        }
        // Each continuation byte adds six bits: for C3 BC, 0x03 becomes 0xC0, then 0x3C makes it
        // 0xFC, "ü".
        value = (value << 6) | (next & 0x3FU);
    }
    pos += length;
    return value;
}

std::u32string folded(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(fold(next_char(text, pos)));
    }
    return out;
}

}  // namespace

bool text_compare::equals_ignore_case(std::string_view a, std::string_view b)
{
    // Identical bytes fold identically, so this skips building two folded copies.
    if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin())) {
        return true;
    }
    return folded(a) == folded(b);
}

bool text_compare::contains_ignore_case(std::string_view haystack, std::string_view needle)
{
    if (needle.empty()) {
        return true;
    }
    return folded(haystack).find(folded(needle)) != std::u32string::npos;
}

}  // namespace Skorvan::DataModels
