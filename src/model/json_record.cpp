#include "model/json_record.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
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
        throw detail::fast_reader_unsure{};
    }
}


namespace {

// Where the JSON library's serializer writes: the sink, so escapes and numbers it writes land
// in the same buffer as the sink's own bytes.
class sink_output : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit sink_output(json_text_sink& sink) : sink_(sink) {}
    void write_character(char c) override { sink_.raw(c); }
    void write_characters(const char* s, std::size_t length) override { sink_.raw(std::string_view(s, length)); }

private:
    json_text_sink& sink_;
};

// Room added at least when the whole text grows, and kept beyond a piece: a piece is handed once
// a write finds no room, so most writes never wait for a piece to be handed.
constexpr std::size_t least_growth = std::size_t{64} << 10;

}  // namespace

struct json_text_sink::serializer {
    explicit serializer(json_text_sink& sink)
        : dump(std::make_shared<sink_output>(sink), ' ', json::error_handler_t::replace)
    {
    }
    // The one json::dump uses, set up as to_json_text sets it up.
    nlohmann::detail::serializer<json> dump;
};

json_text_sink::json_text_sink(std::string& text)
    : text_(text), used_(text.size()), serializer_(std::make_unique<serializer>(*this))
{
}

json_text_sink::json_text_sink(std::string& buffer, std::size_t piece_bytes, piece_taker take)
    : text_(buffer), used_(0), piece_bytes_(piece_bytes), take_(std::move(take)),
      serializer_(std::make_unique<serializer>(*this))
{
    if (piece_bytes_ == 0) {
        throw std::invalid_argument("json_text_sink: a piece must hold bytes");
    }
    text_.clear();
    text_.resize(piece_bytes_ + least_growth);
}

json_text_sink::~json_text_sink()
{
    if (piece_bytes_ == 0 && !finished_) {
        text_.resize(used_);
    }
}

char* json_text_sink::make_room(std::size_t bytes)
{
    if (piece_bytes_ != 0) {
        hand_whole_pieces();
    }
    if (used_ + bytes > text_.size()) {
        text_.resize(std::max({text_.size() * 2, used_ + bytes, least_growth}));
    }
    return text_.data() + used_;
}

void json_text_sink::hand_whole_pieces()
{
    std::size_t handed = 0;
    for (; used_ - handed >= piece_bytes_; handed += piece_bytes_) {
        take_(std::span(text_.data() + handed, piece_bytes_));
    }
    if (handed != 0) {
        std::memmove(text_.data(), text_.data() + handed, used_ - handed);
        used_ -= handed;
    }
}

void json_text_sink::finish()
{
    if (std::exchange(finished_, true)) {
        return;
    }
    if (piece_bytes_ == 0) {
        text_.resize(used_);
        return;
    }
    hand_whole_pieces();
    if (used_ != 0) {
        take_(std::span(text_.data(), used_));
    }
    used_ = 0;
    text_.clear();
}

namespace {

// Whether every byte of `value` is printable ASCII other than the quote and the backslash, eight
// bytes at a time: most texts of a large show are names and numbers in words. The last eight are
// read again over the ones before rather than byte by byte, and a text shorter than eight is
// padded with a plain letter.
bool plain_ascii(std::string_view value)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // The top bit of each byte that is zero.
    const auto zero_bytes = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
    // Below 0x20, from 0x7F, the quote and the backslash; the top bit marks 0x80 and above.
    const auto plain = [&](std::uint64_t word) {
        const std::uint64_t below_space = (word - ones * 0x20) & ~word & highs;
        const std::uint64_t from_delete = (word + ones * (0x80 - 0x7F)) | word;
        const std::uint64_t quote = zero_bytes(word ^ (ones * '"'));
        const std::uint64_t backslash = zero_bytes(word ^ (ones * '\\'));
        return (below_space | (from_delete & highs) | quote | backslash) == 0;
    };
    constexpr std::size_t word_bytes = sizeof(std::uint64_t);
    std::uint64_t word = ones * 'a';
    if (value.size() < word_bytes) {
        if (!value.empty()) {
            std::memcpy(&word, value.data(), value.size());
        }
        return plain(word);
    }
    for (std::size_t at = 0; at + word_bytes < value.size(); at += word_bytes) {
        std::memcpy(&word, value.data() + at, word_bytes);
        if (!plain(word)) {
            return false;
        }
    }
    std::memcpy(&word, value.data() + value.size() - word_bytes, word_bytes);
    return plain(word);
}

}  // namespace

// Appends `before`, then `value` in quotes, then `after`, finding room once.
void json_text_sink::append_quoted(std::string_view before, std::string_view value, std::string_view after)
{
    char* write = room(before.size() + value.size() + after.size() + 2);
    char* const start = write;
    const auto put = [&write](std::string_view piece) {
        if (!piece.empty()) {
            std::memcpy(write, piece.data(), piece.size());
            write += piece.size();
        }
    };
    put(before);
    *write++ = '"';
    put(value);
    *write++ = '"';
    put(after);
    used_ += static_cast<std::size_t>(write - start);
}

void json_text_sink::text(std::string_view value)
{
    // Printable ASCII other than the quote and the backslash is written unchanged; anything else
    // (escapes, UTF-8 to check and perhaps replace) is left to the serializer.
    if (plain_ascii(value)) {
        append_quoted("", value, "");
    } else {
        this->value(json(std::string(value)));
    }
}

void json_text_sink::escaped_member_name(std::string_view name, bool after_another)
{
    if (after_another) {
        raw(',');
    }
    text(name);
    raw(':');
}

void json_text_sink::integer(std::int64_t value) { append_integer(value); }

void json_text_sink::integer(std::uint64_t value) { append_integer(value); }

template <class Integer>
void json_text_sink::append_integer(Integer value)
{
    constexpr std::size_t most_digits = std::numeric_limits<Integer>::digits10 + 2;
    char* write = room(most_digits);
    used_ += static_cast<std::size_t>(std::to_chars(write, write + most_digits, value).ptr - write);
}

void json_text_sink::floating(double value)
{
    // A whole number under 10^15 is exact, and its shortest text is its digits; the writer adds
    // ".0". Anything else (fractions, large numbers, NaN and the infinities) goes the long way.
    constexpr double digits_written_whole = 1e15;
    if (value == std::trunc(value) && std::abs(value) < digits_written_whole) {
        if (value == 0 && std::signbit(value)) {
            raw("-0.0");
            return;
        }
        integer(static_cast<std::int64_t>(value));
        raw(".0");
        return;
    }
    this->value(detail::double_to_json(value));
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
