#include "model/json_record.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Skorvan {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string message(std::string_view member, std::string_view text)
{
    return "member \"" + std::string(member) + "\": " + std::string(text);
}

}  // namespace

const json* json_reader::find(std::string_view name) const
{
    if (!object_.is_object()) {
        return nullptr;
    }
    const auto exact = object_.find(std::string(name));
    if (exact != object_.end()) {
        return &*exact;
    }
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (equal_ignoring_case(it.key(), name)) {
            return &*it;
        }
    }
    return nullptr;
}

std::string to_json_text(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json parse_json_text(std::string_view text)
{
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw json_read_error(e.what());
    }
}

namespace detail {

void wrong_kind(std::string_view member, std::string_view expected)
{
    throw json_read_error(message(member, "expected " + std::string(expected)));
}

json double_to_json(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The writer prints the shortest text that reads back the same and keeps ".0" on whole numbers.
    return value;
}

double double_from_json(const json& value, std::string_view member)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<double>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<double>::infinity();
        }
    }
    wrong_kind(member, "a number");
}

namespace {

// A whole-valued floating-point number is accepted for an integer member; a fraction is not.
std::optional<double> whole_float(const json& value)
{
    if (!value.is_number_float()) {
        return std::nullopt;
    }
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) {
        return std::nullopt;
    }
    return d;
}

}  // namespace

std::int64_t signed_from_json(const json& value, std::int64_t min, std::int64_t max, std::string_view member)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(max)) {
            return static_cast<std::int64_t>(v);
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= min && v <= max) {
            return v;
        }
    } else if (const auto d = whole_float(value)) {
        if (*d >= static_cast<double>(min) && *d < static_cast<double>(max) + 1.0) {
            return static_cast<std::int64_t>(*d);
        }
    } else {
        wrong_kind(member, "an integer");
    }
    throw json_read_error(message(member, "integer out of range"));
}

std::uint64_t unsigned_from_json(const json& value, std::uint64_t max, std::string_view member)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= max) {
            return v;
        }
    } else if (value.is_number_integer()) {
        // A negative value; non-negative ones parse as unsigned.
    } else if (const auto d = whole_float(value)) {
        if (*d >= 0.0 && *d < static_cast<double>(max) + 1.0) {
            return static_cast<std::uint64_t>(*d);
        }
    } else {
        wrong_kind(member, "an integer");
    }
    throw json_read_error(message(member, "integer out of range"));
}

}  // namespace detail
}  // namespace Skorvan
