#pragma once

// The fast reader of stored JSON text: simdjson's validating parser, whose values records read
// from directly instead of from a tree (json_record.h, read_json_text). The parser's own types stay
// out of the headers.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Skorvan {

using json = nlohmann::ordered_json;

// A value of a document the fast reader parsed (read_json_text): a small handle into the parsed
// text, valid while the reading runs. It answers the questions a record's reading asks of a json
// value, with the same kinds: a number without fraction or exponent is an unsigned integer when
// not negative, a signed one when negative, and anything else a floating-point number.
class json_element {
public:
    enum class kind : std::uint8_t { null, boolean, unsigned_integer, signed_integer, floating, text, list, record };

    json_element() = default;

    kind type() const { return kind_; }
    bool is_null() const { return kind_ == kind::null; }
    bool is_boolean() const { return kind_ == kind::boolean; }
    bool is_number_unsigned() const { return kind_ == kind::unsigned_integer; }
    bool is_number_integer() const { return kind_ == kind::unsigned_integer || kind_ == kind::signed_integer; }
    bool is_number_float() const { return kind_ == kind::floating; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    bool is_string() const { return kind_ == kind::text; }
    bool is_array() const { return kind_ == kind::list; }
    bool is_object() const { return kind_ == kind::record; }

    bool boolean() const;
    std::uint64_t unsigned_integer() const;
    std::int64_t signed_integer() const;
    double floating() const;
    std::string_view text() const;
    // The number of elements of a list.
    std::size_t size() const;
    // The value as a tree, for members stored as JSON.
    json to_tree() const;

    // Handles hold the parser's own element, which the header does not name.
    struct handle {
        alignas(8) unsigned char bytes[16];
    };

private:
    friend struct json_element_access;
    handle handle_{};
    kind kind_ = kind::null;
};

// Walks a list's elements, or a record's members, in stored order.
class json_element_cursor {
public:
    // At the first element or member of `list_or_record`.
    explicit json_element_cursor(const json_element& list_or_record);

    bool at_end() const;
    void advance();
    json_element value() const;
    std::string_view key() const;  // of a member

private:
    friend struct json_element_access;
    json_element::handle at_{};
    json_element::handle end_{};
    bool of_record_ = false;
};

// The bytes a text must have room for past its end for the fast reader to read it in place.
inline constexpr std::size_t json_text_padding = 64;

namespace detail {
// Thrown by a reading that should go through the tree after all (json_reader::finish);
// read_json_text_fast gives false for it.
struct fast_reader_unsure {};

using element_reader = void (*)(void* context, const json_element& root);
// Runs `read` on the root of `text` parsed by the fast reader, and gives true; gives false, having
// read nothing or thrown away what it read, where the fast reader might not give what the tree
// gives, or where the reading failed. The `capacity` bytes from `text` may be read.
bool read_json_text_fast(std::string_view text, std::size_t capacity, element_reader read, void* context);
}  // namespace detail

}  // namespace Skorvan
