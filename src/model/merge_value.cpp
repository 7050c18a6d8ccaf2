/*
 * Renders typed values as text and orders them for sorting. Rendering splits the options into a
 * format and perhaps a culture, fetches that culture or the current one, and hands both to the
 * formatting functions; a null culture or an empty result turns into the kind's error text.
 * Comparing works on the stored data when both values are of the same kind and otherwise falls
 * back to the base, which compares rendered texts. The criterion's direction is applied last, at
 * the end of each comparison.
 */
#include "model/merge_value.h"

#include "model/merge_criteria.h"
#include "model/merge_cultures.h"
#include "model/number_format_text.h"

#include <memory>
#include <optional>

namespace Skorvan::DataModels {

namespace {

// The options cut at every ":", empty parts kept.
std::vector<std::string_view> split_options(std::string_view options)
{
    // The result has at least one part, so callers may read parts[0] unchecked: "" gives one empty
    // part, "N2:de-DE" gives "N2" and "de-DE". The parts are views and live only as long as the
    // options text.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = options.find(':', start)) != std::string_view::npos; start = colon + 1) {
        parts.push_back(options.substr(start, colon - start));
    }
    parts.push_back(options.substr(start));
    return parts;
}

// Asks the lookup again on each call instead of keeping a culture here.
std::shared_ptr<const culture> current_culture() { return merge_cultures::lookup()->current(); }

std::shared_ptr<const culture> named_culture(std::string_view name) { return merge_cultures::lookup()->find(name); }

template <typename T>
std::int32_t ordered(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Expects -1, 0 or 1, which can be negated without overflow.
std::int32_t directed(std::int32_t ascending, const merge_sort_criterion& criterion)
{
    return criterion.sort_direction == SortDirection::Descending ? -ascending : ascending;
}

std::int32_t number_order(double a, double b)
{
    // NaN is neither smaller nor larger than anything.
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

std::string merge_value::get_value(std::string_view /*options*/) const { return {}; }

std::int32_t merge_value::compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const
{
    // get_value is virtual, so this compares what the derived kinds render. Text values have no
    // comparison of their own and are ordered here by their unchanged text.
    const int order = current_culture()->compare(get_value(""), mv2.get_value(""));
    // The culture's result may be any integer; reduced to its sign, it is fit to be negated.
    return directed((order > 0) - (order < 0), criterion);
}

std::string text_merge_value::get_value(std::string_view options) const
{
    if (options == "C") {
        return current_culture()->to_upper(d);
    }
    if (options == "c") {
        return current_culture()->to_lower(d);
    }
    return d;
}

std::string number_merge_value::get_value(std::string_view options) const
{
    const auto parts = split_options(options);
    std::string_view format;
    std::shared_ptr<const culture> culture;
    // ":de-DE" has two parts and gives the general format in the named culture. Three or more
    // parts drop both the format and the culture written.
    if (parts.size() == 2) {
        format = parts[0];
        culture = named_culture(parts[1]);
    } else {
        format = parts.size() == 1 ? parts[0] : std::string_view();
        culture = current_culture();
    }
    std::optional<std::string> text = culture ? format_number(d, format, *culture) : std::nullopt;
    return text ? *text : std::string(error_text);
}

std::int32_t number_merge_value::compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const
{
    const auto* other = dynamic_cast<const number_merge_value*>(&mv2);
    // A number against another kind, such as a text, is compared as text.
    if (!other) {
        return merge_value::compare_to(mv2, criterion);
    }
    return directed(number_order(d, other->d), criterion);
}

std::string number_list_merge_value::get_value(std::string_view options) const
{
    const auto parts = split_options(options);
    // In ", :N0" the separator keeps its space, so 1 and 2 give "1, 2". Empty options mean an
    // empty separator and give "12".
    const std::string_view separator = parts[0];
    const std::string_view format = parts.size() == 2 || parts.size() == 3 ? parts[1] : std::string_view();
    const std::shared_ptr<const culture> culture = parts.size() == 3 ? named_culture(parts[2]) : current_culture();
    // Checked before the loop, so even an empty list reports an unusable culture; with a usable
    // one it renders as the empty text.
    if (!culture) {
        return std::string(error_text);
    }
    std::string text;
    for (const double number : list) {
        const std::optional<std::string> item = format_number(number, format, *culture);
        if (!item) {
            return std::string(error_text);  // one error text for the whole list, never per item
        }
        if (!text.empty()) {
            text += separator;
        }
        text += *item;
    }
    return text;
}

std::int32_t number_list_merge_value::compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const
{
    const auto* other = dynamic_cast<const number_list_merge_value*>(&mv2);
    if (!other) {
        return merge_value::compare_to(mv2, criterion);
    }
    // The shorter list sorts first whatever its numbers, so {9} comes before {1, 2}. Lists of
    // equal length are decided by the first pair that differs.
    std::int32_t order = ordered(list.size(), other->list.size());
    for (std::size_t i = 0; order == 0 && i < list.size(); ++i) {
        order = number_order(list[i], other->list[i]);
    }
    return directed(order, criterion);
}

std::string date_merge_value::get_value(std::string_view options) const
{
    std::string_view format = options;
    std::shared_ptr<const culture> culture;
    // Only the first two parts count. "HH:mm" is therefore read as the format "HH" in a culture
    // named "mm".
    if (const std::size_t colon = options.find(':'); colon != std::string_view::npos) {
        const auto parts = split_options(options);
        format = parts[0];
        culture = named_culture(parts[1]);
    } else {
        culture = current_culture();
    }
    std::optional<std::string> text = culture ? format_date_time(d, format, *culture) : std::nullopt;
    return text ? *text : std::string(error_text);
}

std::int32_t date_merge_value::compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const
{
    const auto* other = dynamic_cast<const date_merge_value*>(&mv2);
    if (!other) {
        return merge_value::compare_to(mv2, criterion);
    }
    return directed(ordered(d, other->d), criterion);
}

}  // namespace Skorvan::DataModels
