/*
 * Rewrites a text in one pass from left to right, putting source values in the place of tags.
 * merge_string drives the loop: find_tag cuts out the next complete tag at or after a cursor,
 * find_value looks its name up in the sources, and the value found renders itself under the tag's
 * options. The cursor then moves past whatever stands in the tag's place. A text without tags
 * comes back unchanged.
 */
#include "model/merge_data.h"

#include <utility>

namespace Skorvan::DataModels {

namespace {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view white_space = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(white_space);
    if (first == std::string_view::npos) {
        return {};
    }
    // Some character is not white space here, so the backward search finds one too and the length
    // is at least 1: " C " has first 1 and last 1, giving "C".
    return text.substr(first, text.find_last_not_of(white_space) - first + 1);
}

std::string_view between(std::string_view text, std::size_t first, std::size_t last_exclusive)
{
    return text.substr(first, last_exclusive - first);
}

}  // namespace

merge_data::merge_data(std::shared_ptr<merge_values> values) : values(std::move(values)) {}

// A state machine fed one character at a time. Positions count from the start of src, not from
// offset, and a tag still open at the end of src gives nullopt.
std::optional<merge_data::merge_data_tag> merge_data::find_tag(std::string_view src, std::size_t offset)
{
    tag_state state = TAG_STATE_WAIT_OPEN_BRACE1;
    std::size_t tag_start = 0;
    std::size_t colon = std::string_view::npos;  // npos: no options part
    for (std::size_t i = offset; i < src.size(); ++i) {
        const char ch = src[i];
        switch (state) {
        case TAG_STATE_WAIT_OPEN_BRACE1:
            if (ch == '[') {
                tag_start = i;
                colon = std::string_view::npos;
                state = TAG_STATE_EXPECT_OPEN_BRACE2;
            }
            break;
        case TAG_STATE_EXPECT_OPEN_BRACE2:
            state = ch == '[' ? TAG_STATE_WAIT_CLOSE_BRACE1_OR_COLON : TAG_STATE_WAIT_OPEN_BRACE1;
            break;
        case TAG_STATE_WAIT_CLOSE_BRACE1_OR_COLON:
            if (ch == ':') {
                // Only the first colon divides; later ones belong to the options, so
                // "[[A:N2:de-DE]]" has the options "N2:de-DE".
                colon = i;
                state = TAG_STATE_WAIT_CLOSE_BRACE1;
            } else if (ch == '[') {
                tag_start = i - 1;  // in a run of "[", the last two open the tag
            } else if (ch == ']') {
                state = TAG_STATE_EXPECT_CLOSE_BRACE2;
            }
            break;
        case TAG_STATE_WAIT_CLOSE_BRACE1:
            if (ch == ']') {
                state = TAG_STATE_EXPECT_CLOSE_BRACE2;
            } else if (ch == '[') {
                state = TAG_STATE_WAIT_OPEN_BRACE1;  // this "[" opens nothing itself
            }
            break;
        case TAG_STATE_EXPECT_CLOSE_BRACE2:
            if (ch != ']') {
                state = TAG_STATE_WAIT_OPEN_BRACE1;
                break;
            }
            const bool has_options = colon != std::string_view::npos;
            // i stands on the second "]", so i - 1 is the first. In "[[A:C]]" tag_start is 0,
            // colon 3 and i 6: the name is [2, 3), "A", and the options are [4, 5), "C".
            const std::size_t name_end = has_options ? colon : i - 1;
            const std::string_view name = trimmed(between(src, tag_start + 2, name_end));
            const std::string_view options = has_options ? trimmed(between(src, colon + 1, i - 1)) : std::string_view();
            return merge_data_tag(std::string(name), std::string(options), static_cast<std::int32_t>(tag_start),
                                  static_cast<std::int32_t>(i));
        }
    }
    return std::nullopt;
}

std::shared_ptr<const merge_value> merge_data::find_value(const std::vector<std::shared_ptr<const merge_data>>& data_list,
                                                          const std::string& name)
{
    for (const auto& source : data_list) {
        if (!source || !source->values) {
            continue;
        }
        // An entry without a value counts as not found, so a later source can still supply the
        // name.
        if (const auto entry = source->values->find(name); entry != source->values->end() && entry->second) {
            return entry->second;
        }
    }
    return nullptr;
}

std::string merge_data::merge_string(const std::vector<std::shared_ptr<const merge_data>>& data_list, std::string_view src)
{
    std::string text(src);
    std::size_t cursor = 0;
    // The tag owns copies of its name and options, so replacing part of the text below does not
    // invalidate them.
    while (const auto tag = find_tag(text, cursor)) {
        const auto start = static_cast<std::size_t>(tag->tag_start);
        const auto end = static_cast<std::size_t>(tag->tag_end);
        if (const auto value = find_value(data_list, tag->tag_name)) {
            const std::string replacement = value->get_value(tag->options);
            text.replace(start, end - start + 1, replacement);
            cursor = start + replacement.size();
        } else {
            cursor = end + 1;
        }
    }
    return text;
}

}  // namespace Skorvan::DataModels
