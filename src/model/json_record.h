#pragma once

// How every stored record turns into JSON and back. A record lists its members once, in stored
// order, in a function template that both directions run: writing visits a const record with a
// json_writer, reading visits the record with a json_reader, and each visitor does its half.
//
//     struct fire_file_pause_point {
//         std::optional<std::string> hint;   // absent text -> null
//         double pause_point = 0.0;          // 2 -> 2.0, NaN -> "NaN"
//         fire_file_pause_reasons pause_type{};  // enumerations as their integer values
//         void write_json(Skorvan::json_writer& out) const;
//         void read_json(Skorvan::json_reader& in);
//     };
//
//     // In the .cpp file:
//     template <class Self, class Visitor>  // Self is const when writing
//     void members(Self& self, Visitor& v)
//     {
//         v.field("hint", self.hint).field("pause_point", self.pause_point).field("pause_type", self.pause_type);
//     }
//     void fire_file_pause_point::write_json(json_writer& out) const { members(*this, out); }
//     void fire_file_pause_point::read_json(json_reader& in) { members(*this, in); }
//
// A bindable property is written from its getter and read through its setter, so it announces and
// hooks as it should:
//
//         v.property("firing_address", self, &fire_file_cue_content::firing_address,
//                    &fire_file_cue_content::set_firing_address);
//
// A getter-only property is listed with written_only: written, and skipped when reading. A member
// that is read but always written with one fixed value is listed with field_written_as.
//
// Reading matches a member name exactly, then ignoring case; unknown members are ignored; a
// missing member leaves the value the constructor gave. A value of the wrong kind, or an integer
// outside its type's range, throws json_read_error, which the file operations turn into a failed
// load.
//
// Member types understood: bool, integers, enumerations, float and double, std::string,
// std::optional<U> (null when absent), std::vector<U> (null reads as empty),
// std::shared_ptr<U> (null when absent), observable_collection<U>, nlohmann::ordered_json, and
// any record with write_json/read_json as above (held by value, shared_ptr or in lists).
//
// to_json_text / parse_json_text give the stored text: no white space, invalid UTF-8 replaced
// so one bad text cannot make every later save fail. json_text_of writes a large record's text
// straight from the record, byte for byte what to_json_text(to_json_value(record)) gives.

#include "model/huge_page_advice.h"
#include "model/json_element.h"
#include "model/observable_collection.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Skorvan {

using json = nlohmann::ordered_json;

class json_read_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class json_writer;
class json_reader;

template <class T>
concept json_record = requires(const T& record, T& target, json_writer& out, json_reader& in) {
    record.write_json(out);
    target.read_json(in);
};

template <class T>
json to_json_value(const T& value);

template <class T, class Value>
void from_json_value(const Value& value, T& target, std::string_view member);

// A member's name as the writer is given it. Names are literals in the source, so whether one
// needs escaping is settled when the program is compiled rather than for every record of a large
// show.
class json_member_name {
public:
    template <std::size_t N>
    consteval json_member_name(const char (&literal)[N]) : text_(literal, N - 1), plain_(plain_text(text_))
    {
    }
    // A name known only when the program runs.
    explicit json_member_name(std::string_view name) : text_(name), plain_(plain_text(name)) {}

    std::string_view text() const { return text_; }
    // Printable ASCII other than the quote and the backslash: written as it stands.
    bool plain() const { return plain_; }

private:
    static constexpr bool plain_text(std::string_view text)
    {
        for (const char c : text) {
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
                return false;
            }
        }
        return true;
    }

    std::string_view text_;
    bool plain_;
};

// Stored text written straight from records, without building a tree first: the bytes are those
// to_json_text gives for the same values' tree. Scalars and texts that need escaping go through
// the JSON library's own serializer, so numbers and escapes cannot differ.
class json_text_sink {
public:
    // The whole text, appended to `text`, which holds it once finish() has run (or the sink is
    // gone).
    explicit json_text_sink(std::string& text);
    // What the text is handed to a piece at a time; it may change the piece where it lies (a
    // cipher does).
    using piece_taker = std::function<void(std::span<char>)>;
    // The text handed to `take` as it is written, in pieces of exactly `piece_bytes` and a shorter
    // last one from finish(), so a large record's text is never held whole; `buffer` holds what is
    // not handed yet.
    json_text_sink(std::string& buffer, std::size_t piece_bytes, piece_taker take);
    ~json_text_sink();
    json_text_sink(const json_text_sink&) = delete;
    json_text_sink& operator=(const json_text_sink&) = delete;

    void raw(char c)
    {
        *room(1) = c;
        ++used_;
    }
    void raw(std::string_view text)
    {
        if (!text.empty()) {
            std::memcpy(room(text.size()), text.data(), text.size());
            used_ += text.size();
        }
    }
    // A text as a JSON string.
    void text(std::string_view value);
    // A member's name as a JSON string and its colon, after a comma when it follows another member.
    void member_name(json_member_name name, bool after_another)
    {
        if (!name.plain()) {
            escaped_member_name(name.text(), after_another);
            return;
        }
        // Inlined where a record lists its members, so each name is copied as the constant it is.
        const std::size_t comma = after_another ? 1 : 0;
        char* write = room(name.text().size() + 4);
        write[0] = ',';
        write[comma] = '"';
        if (!name.text().empty()) {
            std::memcpy(write + comma + 1, name.text().data(), name.text().size());
        }
        write[comma + 1 + name.text().size()] = '"';
        write[comma + 2 + name.text().size()] = ':';
        used_ += comma + 3 + name.text().size();
    }
    // An integer, in the digits the JSON library writes.
    void integer(std::int64_t value);
    void integer(std::uint64_t value);
    // A floating-point number, as to_json_text writes it.
    void floating(double value);
    // Any value, as to_json_text writes it.
    void value(const json& value);

    // After the last write: the text is complete in `text`, or its last piece is handed.
    void finish();

private:
    // Where the next `bytes` go: the text is written into a buffer sized ahead, so each write
    // checks for room once and never fills bytes it then overwrites.
    char* room(std::size_t bytes) { return used_ + bytes <= text_.size() ? text_.data() + used_ : make_room(bytes); }
    char* make_room(std::size_t bytes);
    void hand_whole_pieces();
    void escaped_member_name(std::string_view name, bool after_another);
    void append_quoted(std::string_view before, std::string_view value, std::string_view after);
    template <class Integer>
    void append_integer(Integer value);

    struct serializer;
    std::string& text_;  // its size is the room written into; bytes from used_ on are not text
    std::size_t used_;
    std::size_t piece_bytes_ = 0;  // 0 for the whole text in one
    piece_taker take_;
    bool finished_ = false;
    std::unique_ptr<serializer> serializer_;
};

template <class T>
void write_json_text(json_text_sink& out, const T& value);

// Members in the order written: into a tree for take(), or as text straight into a sink.
class json_writer {
public:
    json_writer() = default;
    // Writes "{" and then the members into `sink`; end() writes the closing "}".
    explicit json_writer(json_text_sink& sink) : sink_(&sink) { sink.raw('{'); }

    template <class T>
    json_writer& field(json_member_name name, const T& value)
    {
        if (sink_) {
            sink_->member_name(name, wrote_member_);
            wrote_member_ = true;
            write_json_text(*sink_, value);
        } else {
            object_[std::string(name.text())] = to_json_value(value);
        }
        return *this;
    }

    // Written from `get` (a getter or any callable taking the record); `set` is for reading.
    template <class Record, class Getter, class Setter>
    json_writer& property(json_member_name name, const Record& record, Getter&& get, Setter&&)
    {
        return field(name, std::invoke(std::forward<Getter>(get), record));
    }

    // Written here; reading skips it.
    template <class T>
    json_writer& written_only(json_member_name name, const T& value)
    {
        return field(name, value);
    }

    // `written` is stored in place of the member, which reading fills.
    template <class T, class U>
    json_writer& field_written_as(json_member_name name, const T&, const U& written)
    {
        return field(name, written);
    }

    // The tree written; only for a writer without a sink.
    json take() { return object_.is_null() ? json::object() : std::move(object_); }
    // Closes a writer with a sink.
    void end() { sink_->raw('}'); }

private:
    json object_;  // null until the first member, so a record written as text costs no tree
    json_text_sink* sink_ = nullptr;
    bool wrote_member_ = false;
};

// Reads a record's members from a json value's tree or from the fast reader's element.
class json_reader {
public:
    explicit json_reader(const json& object) : tree_(&object) {}
    explicit json_reader(const json_element& object);

    // The member named `name`, matched exactly and then ignoring case; none when missing.
    const json* find(std::string_view name) const;

    template <class T>
    json_reader& field(std::string_view name, T& target)
    {
        if (tree_) {
            if (const json* value = find_in_tree(name)) {
                from_json_value(*value, target, name);
            }
        } else if (const auto value = find_element(name)) {
            from_json_value(*value, target, name);
        }
        return *this;
    }

    template <class T, class Setter>
    json_reader& property(std::string_view name, Setter&& setter)
    {
        T read{};
        if (tree_) {
            const json* value = find_in_tree(name);
            if (!value) {
                return *this;
            }
            from_json_value(*value, read, name);
        } else {
            const auto value = find_element(name);
            if (!value) {
                return *this;
            }
            from_json_value(*value, read, name);
        }
        std::forward<Setter>(setter)(std::move(read));
        return *this;
    }

    // Read as the getter's type and handed to `set` (a setter or any callable taking the record
    // and the value).
    template <class Record, class Getter, class Setter>
    json_reader& property(std::string_view name, Record& record, Getter&&, Setter&& set)
    {
        using value_type = std::remove_cvref_t<std::invoke_result_t<Getter, const Record&>>;
        return property<value_type>(
            name, [&](value_type value) { std::invoke(std::forward<Setter>(set), record, std::move(value)); });
    }

    template <class T>
    json_reader& written_only(std::string_view name, const T&)
    {
        if (!tree_) {
            pass_over(name);
        }
        return *this;
    }

    template <class T, class U>
    json_reader& field_written_as(std::string_view name, T& target, const U&)
    {
        return field(name, target);
    }

    // After the last member is read. The fast reader matches a name to the first member that has
    // it, where the tree holds the last value of a name stored twice: when the members were not
    // met in stored order, a record that stores a name twice is refused here, and is then read from
    // its tree (read_json_text).
    void finish() const;

private:
    const json* find_in_tree(std::string_view name) const;
    std::optional<json_element> find_element(std::string_view name) const;
    void pass_over(std::string_view name);

    const json* tree_ = nullptr;
    mutable std::size_t next_ = 0;  // where find looks first in a tree
    // The fast reader's record, and the member after the last one found, where it looks first.
    json_element element_;
    mutable std::optional<json_element_cursor> next_member_;
    mutable bool in_stored_order_ = true;   // every member was found where it was looked for first
    mutable std::vector<std::unique_ptr<json>> trees_;  // what find gave from the fast reader
};

// The stored text of a value: no white space, invalid UTF-8 replaced by U+FFFD.
std::string to_json_text(const json& value);

// The stored text of `value`, written straight from it: the bytes of
// to_json_text(to_json_value(value)) without the tree, for large records.
template <class T>
std::string json_text_of(const T& value)
{
    std::string text;
    json_text_sink sink(text);
    write_json_text(sink, value);
    sink.finish();
    return text;
}

// The stored text of a record whose members `write` gives to the json_writer it is handed.
template <class Write>
std::string json_text_of_members(Write&& write)
{
    std::string text;
    json_text_sink sink(text);
    json_writer out(sink);
    std::forward<Write>(write)(out);
    out.end();
    sink.finish();
    return text;
}
// Throws json_read_error when the text is not JSON.
json parse_json_text(std::string_view text);


// Reads the stored text `text` with `read`, handed the document's root: a json_element from the
// fast reader, or a json from the tree, so `read` is generic (see record_from_json). The fast
// reader is used where it gives exactly what the tree gives; a text it may read differently, and a
// reading that fails, go through the tree, so a bad text gets the same error either way. A text
// with json_text_padding bytes of spare capacity is not copied. Throws json_read_error.
template <class Read>
auto read_json_text(const std::string& text, Read&& read)
{
    using result = decltype(read(std::declval<const json&>()));
    std::optional<result> fast;
    auto read_fast = [&](const json_element& root) { fast.emplace(read(root)); };
    const auto call = [](void* context, const json_element& root) { (*static_cast<decltype(read_fast)*>(context))(root); };
    if (detail::read_json_text_fast(text, text.capacity(), call, &read_fast)) {
        return std::move(*fast);
    }
    return read(parse_json_text(text));
}

// A record as stored; none for an empty text or a JSON null. Throws json_read_error.
template <json_record T, class Value = json>
std::optional<T> record_from_json(const Value& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    std::optional<T> record(std::in_place);
    from_json_value(value, *record, "record");
    return record;
}

namespace detail {

template <class T>
struct is_optional : std::false_type {};
template <class U>
struct is_optional<std::optional<U>> : std::true_type {};

template <class T>
struct is_shared_ptr : std::false_type {};
template <class U>
struct is_shared_ptr<std::shared_ptr<U>> : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class U, class A>
struct is_vector<std::vector<U, A>> : std::true_type {};

template <class T>
struct is_observable_collection : std::false_type {};
template <class U>
struct is_observable_collection<observable_collection<U>> : std::true_type {};

json double_to_json(double value);
double double_from_json(const json& value, std::string_view member);
double double_from_json(const json_element& value, std::string_view member);
std::int64_t signed_from_json(const json& value, std::int64_t min, std::int64_t max, std::string_view member);
std::int64_t signed_from_json(const json_element& value, std::int64_t min, std::int64_t max, std::string_view member);
std::uint64_t unsigned_from_json(const json& value, std::uint64_t max, std::string_view member);
std::uint64_t unsigned_from_json(const json_element& value, std::uint64_t max, std::string_view member);
[[noreturn]] void wrong_kind(std::string_view member, std::string_view expected);

inline bool boolean_of(const json& value) { return value.get<bool>(); }
inline bool boolean_of(const json_element& value) { return value.boolean(); }
inline const std::string& text_of(const json& value) { return value.get_ref<const std::string&>(); }
inline std::string_view text_of(const json_element& value) { return value.text(); }
inline const json& tree_of(const json& value) { return value; }
inline json tree_of(const json_element& value) { return value.to_tree(); }

template <class F>
void for_each_element(const json& list, F&& f)
{
    for (const auto& element : list) {
        f(element);
    }
}

template <class F>
void for_each_element(const json_element& list, F&& f)
{
    for (json_element_cursor at(list); !at.at_end(); at.advance()) {
        f(at.value());
    }
}

template <std::integral T, class Value>
T integer_from_json(const Value& value, std::string_view member)
{
    if constexpr (std::is_signed_v<T>) {
        return static_cast<T>(signed_from_json(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), member));
    } else {
        return static_cast<T>(unsigned_from_json(value, std::numeric_limits<T>::max(), member));
    }
}

}  // namespace detail

template <class T>
json to_json_value(const T& value)
{
    if constexpr (std::is_same_v<T, json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::integral<T>) {
        return json(value);
    } else if constexpr (std::floating_point<T>) {
        return detail::double_to_json(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return json(std::string(std::string_view(value)));
    } else if constexpr (detail::is_optional<T>::value || detail::is_shared_ptr<T>::value) {
        return value ? to_json_value(*value) : json(nullptr);
    } else if constexpr (detail::is_vector<T>::value || detail::is_observable_collection<T>::value) {
        json array = json::array();
        for (const auto& element : value) {
            array.push_back(to_json_value(element));
        }
        return array;
    } else if constexpr (json_record<T>) {
        json_writer out;
        value.write_json(out);
        return out.take();
    } else {
        static_assert(sizeof(T) == 0, "type has no stored JSON form");
    }
}

// Keep in step with to_json_value: the two must give the same stored text.
template <class T>
void write_json_text(json_text_sink& out, const T& value)
{
    if constexpr (std::is_same_v<T, json>) {
        out.value(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.raw(value ? std::string_view("true") : std::string_view("false"));
    } else if constexpr (std::is_enum_v<T>) {
        write_json_text(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::integral<T>) {
        if constexpr (std::is_signed_v<T>) {
            out.integer(static_cast<std::int64_t>(value));
        } else {
            out.integer(static_cast<std::uint64_t>(value));
        }
    } else if constexpr (std::floating_point<T>) {
        out.floating(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out.text(std::string_view(value));
    } else if constexpr (detail::is_optional<T>::value || detail::is_shared_ptr<T>::value) {
        if (value) {
            write_json_text(out, *value);
        } else {
            out.raw("null");
        }
    } else if constexpr (detail::is_vector<T>::value || detail::is_observable_collection<T>::value) {
        out.raw('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                out.raw(',');
            }
            first = false;
            write_json_text(out, element);
        }
        out.raw(']');
    } else if constexpr (json_record<T>) {
        json_writer members(out);
        value.write_json(members);
        members.end();
    } else {
        static_assert(sizeof(T) == 0, "type has no stored JSON form");
    }
}

// Reads from a tree (Value json) or from the fast reader (Value json_element) alike.
template <class T, class Value>
void from_json_value(const Value& value, T& target, std::string_view member)
{
    if constexpr (std::is_same_v<T, json>) {
        target = detail::tree_of(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) {
            detail::wrong_kind(member, "true or false");
        }
        target = detail::boolean_of(value);
    } else if constexpr (std::is_enum_v<T>) {
        target = static_cast<T>(detail::integer_from_json<std::underlying_type_t<T>>(value, member));
    } else if constexpr (std::integral<T>) {
        target = detail::integer_from_json<T>(value, member);
    } else if constexpr (std::floating_point<T>) {
        target = static_cast<T>(detail::double_from_json(value, member));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_null()) {
            target.clear();
        } else if (value.is_string()) {
            target = std::string(detail::text_of(value));
        } else {
            detail::wrong_kind(member, "a text");
        }
    } else if constexpr (detail::is_optional<T>::value) {
        if (value.is_null()) {
            target.reset();
        } else {
            typename T::value_type read{};
            from_json_value(value, read, member);
            target = std::move(read);
        }
    } else if constexpr (detail::is_shared_ptr<T>::value) {
        if (value.is_null()) {
            target.reset();
        } else {
            auto read = std::make_shared<typename T::element_type>();
            from_json_value(value, *read, member);
            target = std::move(read);
        }
    } else if constexpr (detail::is_vector<T>::value) {
        if (value.is_null()) {
            target.clear();
            return;
        }
        if (!value.is_array()) {
            detail::wrong_kind(member, "a list");
        }
        T read;
        read.reserve(value.size());
        // A large show's longest lists are tens of megabytes of fresh memory, each load.
        advise_huge_pages(read.data(), read.capacity() * sizeof(typename T::value_type));
        detail::for_each_element(value, [&](const auto& element) {
            typename T::value_type item{};
            from_json_value(element, item, member);
            read.push_back(std::move(item));
        });
        target = std::move(read);
    } else if constexpr (detail::is_observable_collection<T>::value) {
        if (value.is_null()) {
            target.clear();
            return;
        }
        if (!value.is_array()) {
            detail::wrong_kind(member, "a list");
        }
        std::vector<typename T::value_type> read;
        read.reserve(value.size());
        advise_huge_pages(read.data(), read.capacity() * sizeof(typename T::value_type));
        detail::for_each_element(value, [&](const auto& element) {
            typename T::value_type item;
            from_json_value(element, item, member);
            read.push_back(std::move(item));
        });
        target = T(std::move(read));
    } else if constexpr (json_record<T>) {
        if (value.is_null()) {
            return;
        }
        if (!value.is_object()) {
            detail::wrong_kind(member, "a record");
        }
        json_reader in(value);
        target.read_json(in);
        in.finish();
    } else {
        static_assert(sizeof(T) == 0, "type has no stored JSON form");
    }
}

}  // namespace Skorvan
