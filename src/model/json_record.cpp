#include "model/json_record.h"

#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <type_traits>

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

const json* json_reader::find_in_tree(std::string_view name) const
{
    if (!tree_->is_object()) {
        return nullptr;
    }
    // An ordered object is a vector of (name, value) pairs in stored order.
    const json::object_t::Container& members = tree_->get_ref<const json::object_t&>();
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

// The parser's element, array iterator and object iterator are a document pointer and a tape
// index, copied in and out of the handles the header declares.
struct json_element_access {
    template <class T>
    static json_element::handle handle_of(const T& value)
    {
        static_assert(sizeof(T) <= sizeof(json_element::handle) && std::is_trivially_copyable_v<T>);
        json_element::handle handle{};
        std::memcpy(handle.bytes, &value, sizeof(T));
        return handle;
    }

    template <class T>
    static T from_handle(const json_element::handle& handle)
    {
        T value;
        std::memcpy(static_cast<void*>(&value), handle.bytes, sizeof(T));
        return value;
    }

    static simdjson::dom::element element_of(const json_element& element)
    {
        return from_handle<simdjson::dom::element>(element.handle_);
    }

    static json_element make(simdjson::dom::element element)
    {
        json_element made;
        made.handle_ = handle_of(element);
        made.kind_ = kind_of(element);
        return made;
    }

    static json_element::kind kind_of(simdjson::dom::element element)
    {
        using type = simdjson::dom::element_type;
        switch (element.type()) {
        case type::NULL_VALUE:
            return json_element::kind::null;
        case type::BOOL:
            return json_element::kind::boolean;
        case type::INT64:
            // As the tree has it: an integer is unsigned unless it is negative.
            return int64_of(element) < 0 ? json_element::kind::signed_integer : json_element::kind::unsigned_integer;
        case type::UINT64:
            return json_element::kind::unsigned_integer;
        case type::DOUBLE:
            return json_element::kind::floating;
        case type::STRING:
            return json_element::kind::text;
        case type::ARRAY:
            return json_element::kind::list;
        case type::OBJECT:
            return json_element::kind::record;
        }
        return json_element::kind::null;
    }

    // The value, or T{} when the element holds another kind (callers ask after the kind).
    template <class T, class Result>
    static T value_of(Result&& result)
    {
        T value{};
        if (std::forward<Result>(result).get(value) != simdjson::SUCCESS) {
            return T{};
        }
        return value;
    }

    static std::int64_t int64_of(simdjson::dom::element element) { return value_of<std::int64_t>(element.get_int64()); }

    static json_element_cursor& begin(json_element_cursor& cursor, const json_element& list_or_record)
    {
        const auto element = element_of(list_or_record);
        if (list_or_record.is_array()) {
            const simdjson::dom::array list(element);
            cursor.at_ = handle_of(list.begin());
            cursor.end_ = handle_of(list.end());
        } else if (list_or_record.is_object()) {
            const simdjson::dom::object record(element);
            cursor.at_ = handle_of(record.begin());
            cursor.end_ = handle_of(record.end());
            cursor.of_record_ = true;
        }
        return cursor;
    }

    static simdjson::dom::array::iterator list_at(const json_element::handle& handle)
    {
        return from_handle<simdjson::dom::array::iterator>(handle);
    }

    static simdjson::dom::object::iterator record_at(const json_element::handle& handle)
    {
        return from_handle<simdjson::dom::object::iterator>(handle);
    }
};

namespace {

// A document the JSON library's tree may read differently from the fast reader, or a reading that
// should go through the tree after all.
struct fast_reader_unsure {};

// Texts the two readers might read apart are left to the tree: a control character (the fast
// reader may let one through inside a text, the tree refuses it), a \u escape (the two treat a
// lone surrogate differently) and "-0" (an integer to the tree, a signed one, where the fast
// reader cannot tell it from 0). The system writes none of these but for texts holding control
// characters.
bool fast_reader_reads_alike(std::string_view text)
{
    unsigned char lowest = 0xFF;
    for (const char c : text) {
        lowest = std::min(lowest, static_cast<unsigned char>(c));
    }
    if (lowest < 0x20) {
        return false;
    }
    for (auto at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 2)) {
        if (at + 1 < text.size() && text[at + 1] == 'u') {
            return false;
        }
    }
    // A "-0" that starts a value and has no fraction or exponent; one inside a text may be taken
    // for one, which only costs the tree's reading.
    for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
        const char before = at > 0 ? text[at - 1] : ' ';
        const char after = at + 2 < text.size() ? text[at + 2] : ' ';
        const bool starts_value = before == ':' || before == ',' || before == '[' || before == ' ';
        if (starts_value && after != '.' && after != 'e' && after != 'E') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool json_element::boolean() const
{
    return json_element_access::value_of<bool>(json_element_access::element_of(*this).get_bool());
}

std::uint64_t json_element::unsigned_integer() const
{
    const auto element = json_element_access::element_of(*this);
    if (element.is_int64()) {
        return static_cast<std::uint64_t>(json_element_access::int64_of(element));
    }
    return json_element_access::value_of<std::uint64_t>(element.get_uint64());
}

std::int64_t json_element::signed_integer() const { return json_element_access::int64_of(json_element_access::element_of(*this)); }

double json_element::floating() const
{
    return json_element_access::value_of<double>(json_element_access::element_of(*this).get_double());
}

std::string_view json_element::text() const
{
    return json_element_access::value_of<std::string_view>(json_element_access::element_of(*this).get_string());
}

std::size_t json_element::size() const
{
    return is_array() ? simdjson::dom::array(json_element_access::element_of(*this)).size() : 0;
}

json json_element::to_tree() const
{
    switch (kind_) {
    case kind::null:
        return json();
    case kind::boolean:
        return json(boolean());
    case kind::unsigned_integer:
        return json(unsigned_integer());
    case kind::signed_integer:
        return json(signed_integer());
    case kind::floating:
        return json(floating());
    case kind::text:
        return json(std::string(text()));
    case kind::list: {
        json list = json::array();
        for (json_element_cursor at(*this); !at.at_end(); at.advance()) {
            list.push_back(at.value().to_tree());
        }
        return list;
    }
    case kind::record: {
        // A name stored twice keeps its first place and its last value, as the tree's parser has it.
        json record = json::object();
        for (json_element_cursor at(*this); !at.at_end(); at.advance()) {
            record[std::string(at.key())] = at.value().to_tree();
        }
        return record;
    }
    }
    return json();
}

json_element_cursor::json_element_cursor(const json_element& list_or_record)
{
    json_element_access::begin(*this, list_or_record);
}

bool json_element_cursor::at_end() const
{
    if (of_record_) {
        return json_element_access::record_at(at_) == json_element_access::record_at(end_);
    }
    return !(json_element_access::list_at(at_) != json_element_access::list_at(end_));
}

void json_element_cursor::advance()
{
    if (of_record_) {
        at_ = json_element_access::handle_of(++json_element_access::record_at(at_));
    } else {
        auto at = json_element_access::list_at(at_);
        at_ = json_element_access::handle_of(++at);
    }
}

json_element json_element_cursor::value() const
{
    if (of_record_) {
        return json_element_access::make(json_element_access::record_at(at_).value());
    }
    return json_element_access::make(*json_element_access::list_at(at_));
}

std::string_view json_element_cursor::key() const
{
    return json_element_access::record_at(at_).key();
}

json_reader::json_reader(const json_element& object) : element_(object)
{
    if (object.is_object()) {
        next_member_.emplace(object);
    }
}

const json* json_reader::find(std::string_view name) const
{
    if (tree_) {
        return find_in_tree(name);
    }
    const auto value = find_element(name);
    if (!value) {
        return nullptr;
    }
    trees_.push_back(std::make_unique<json>(value->to_tree()));
    return trees_.back().get();
}

std::optional<json_element> json_reader::find_element(std::string_view name) const
{
    if (!next_member_) {
        return std::nullopt;
    }
    // As find_in_tree: the member after the last one found, then every member exactly, then
    // ignoring case.
    if (!next_member_->at_end() && next_member_->key() == name) {
        const auto value = next_member_->value();
        next_member_->advance();
        return value;
    }
    in_stored_order_ = false;
    for (json_element_cursor at(element_); !at.at_end(); at.advance()) {
        if (at.key() == name) {
            const auto value = at.value();
            at.advance();
            *next_member_ = at;
            return value;
        }
    }
    for (json_element_cursor at(element_); !at.at_end(); at.advance()) {
        if (equal_ignoring_case(at.key(), name)) {
            return at.value();
        }
    }
    return std::nullopt;
}

void json_reader::pass_over(std::string_view name)
{
    if (next_member_ && !next_member_->at_end() && next_member_->key() == name) {
        next_member_->advance();
    } else {
        in_stored_order_ = false;
    }
}

void json_reader::finish() const
{
    if (tree_ || !next_member_ || (in_stored_order_ && next_member_->at_end())) {
        return;
    }
    std::vector<std::string_view> names;
    for (json_element_cursor at(element_); !at.at_end(); at.advance()) {
        names.push_back(at.key());
    }
    std::ranges::sort(names);
    if (std::ranges::adjacent_find(names) != names.end()) {
        throw fast_reader_unsure{};
    }
}

namespace detail {

bool read_json_text_fast(std::string_view text, std::size_t capacity, element_reader read, void* context)
{
    static_assert(json_text_padding >= simdjson::SIMDJSON_PADDING);
    if (!fast_reader_reads_alike(text)) {
        return false;
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const bool padded = capacity >= text.size() + simdjson::SIMDJSON_PADDING;
    if (parser.parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS) {
        return false;
    }
    try {
        read(context, json_element_access::make(root));
        return true;
    } catch (...) {
        // The tree reads it again: its error is the one to give, and a record refused as unsure
        // is read there.
        return false;
    }
}

}  // namespace detail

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

namespace {

template <class Value>
double number_from(const Value& value, std::string_view member)
{
    if (value.is_number()) {
        if constexpr (std::is_same_v<Value, json>) {
            return value.template get<double>();
        } else if (value.is_number_float()) {
            return value.floating();
        } else if (value.is_number_unsigned()) {
            return static_cast<double>(value.unsigned_integer());
        } else {
            return static_cast<double>(value.signed_integer());
        }
    }
    if (value.is_string()) {
        const std::string_view text = text_of(value);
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

}  // namespace

double double_from_json(const json& value, std::string_view member) { return number_from(value, member); }
double double_from_json(const json_element& value, std::string_view member) { return number_from(value, member); }

namespace {

double float_of(const json& value) { return value.get<double>(); }
double float_of(const json_element& value) { return value.floating(); }
std::uint64_t unsigned_of(const json& value) { return value.get<std::uint64_t>(); }
std::uint64_t unsigned_of(const json_element& value) { return value.unsigned_integer(); }
std::int64_t signed_of(const json& value) { return value.get<std::int64_t>(); }
std::int64_t signed_of(const json_element& value) { return value.signed_integer(); }

// A whole-valued floating-point number is accepted for an integer member; a fraction is not.
template <class Value>
std::optional<double> whole_float(const Value& value)
{
    if (!value.is_number_float()) {
        return std::nullopt;
    }
    const double d = float_of(value);
    if (!std::isfinite(d) || std::trunc(d) != d) {
        return std::nullopt;
    }
    return d;
}

}  // namespace

namespace {

template <class Value>
std::int64_t signed_from(const Value& value, std::int64_t min, std::int64_t max, std::string_view member)
{
    if (value.is_number_unsigned()) {
        const auto v = unsigned_of(value);
        if (v <= static_cast<std::uint64_t>(max)) {
            return static_cast<std::int64_t>(v);
        }
    } else if (value.is_number_integer()) {
        const auto v = signed_of(value);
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

template <class Value>
std::uint64_t unsigned_from(const Value& value, std::uint64_t max, std::string_view member)
{
    if (value.is_number_unsigned()) {
        const auto v = unsigned_of(value);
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

}  // namespace

std::int64_t signed_from_json(const json& value, std::int64_t min, std::int64_t max, std::string_view member)
{
    return signed_from(value, min, max, member);
}

std::int64_t signed_from_json(const json_element& value, std::int64_t min, std::int64_t max, std::string_view member)
{
    return signed_from(value, min, max, member);
}

std::uint64_t unsigned_from_json(const json& value, std::uint64_t max, std::string_view member)
{
    return unsigned_from(value, max, member);
}

std::uint64_t unsigned_from_json(const json_element& value, std::uint64_t max, std::string_view member)
{
    return unsigned_from(value, max, member);
}

}  // namespace detail
}  // namespace Skorvan
