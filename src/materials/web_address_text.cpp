/*
 * Sorts texts by their characters alone, without opening or fetching anything, and shortens
 * addresses for the log. The functions keep no state, so they can be called in any order.
 */
#include "materials/web_address_text.h"

#include "model/text_compare.h"

#include <algorithm>

namespace Skorvan {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && DataModels::text_compare::equals_ignore_case(text.substr(0, prefix.size()), prefix);
}

// Explicit ranges keep the result independent of the locale and reject the bytes of multi-byte
// UTF-8 characters.
bool is_ascii_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool web_address_text::is_web_address(std::string_view text)
{
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (starts_with_ignoring_case(text, scheme) && text.size() > scheme.size()) {
            return true;
        }
    }
    return false;
}

bool web_address_text::is_absolute_path(std::string_view text)
{
    return !text.empty() && text.front() == '/';
}

bool web_address_text::is_plain_video_id(std::string_view text)
{
    // The empty test is needed because all_of is true for an empty text.
    return !text.empty() && std::ranges::all_of(text, [](char c) { return is_ascii_letter_or_digit(c) || c == '-' || c == '_'; });
}

std::string web_address_text::for_log(std::string_view text)
{
    const auto scheme_end = text.find("://");
    if (scheme_end == std::string_view::npos) {
        return std::string(text);
    }
    const std::size_t authority_start = scheme_end + 3;
    std::string_view rest = text.substr(authority_start);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const auto path_start = rest.find('/');
    std::string_view authority = rest.substr(0, path_start);
    const std::string_view path = path_start == std::string_view::npos ? std::string_view() : rest.substr(path_start);
    // The last '@' counts, so "u:p@q@h" leaves "h". The path is already split off, so an '@' in it
    // stays.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    return std::string(text.substr(0, authority_start)) + std::string(authority) + std::string(path);
}

}  // namespace Skorvan
