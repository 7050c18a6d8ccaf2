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
    // An ordered object is a vector of (name, value) pairs in stored order.
    const json::object_t::Container& members = object_.get_ref<const json::object_t&>();
    // Stored records hold their members in the order they are read, so the member after the last
    // one found is tried first. A stored object's names are unique, so an exact match found there
    // is the one the full search would find.
    if (next_ < members.size() && members[next_].first == name) {
        return &members[next_++].second;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == name) {
            next_ = i + 1;
            return &members[i].second;
        }
    }
    for (const auto& [key, value] : members) {
        if (equal_ignoring_case(key, name)) {
            return &value;
        }
    }
    return nullptr;
}

struct json_text_sink::serializer {
    explicit serializer(std::string& text)
        : dump(nlohmann::detail::output_adapter<char, std::string>(text), ' ', json::error_handler_t::replace)
    {
    }
    // The one json::dump uses, set up as to_json_text sets it up.
    nlohmann::detail::serializer<json> dump;
};

json_text_sink::json_text_sink(std::string& text) : text_(text), serializer_(std::make_unique<serializer>(text)) {}

json_text_sink::~json_text_sink() = default;

void json_text_sink::text(std::string_view value)
{
    // Printable ASCII other than the quote and the backslash is written unchanged; anything else
    // (escapes, UTF-8 to check and perhaps replace) is left to the serializer.
    const bool plain = std::ranges::all_of(value, [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (plain) {
        text_.push_back('"');
        text_.append(value);
        text_.push_back('"');
    } else {
        this->value(json(std::string(value)));
    }
}

void json_text_sink::value(const json& value)
{
    serializer_->dump.dump(value, false, false, 0);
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
