#include "model/json_element.h"

#include "model/huge_page_advice.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace Skorvan {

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

namespace detail {
namespace {

// Texts up to this size leave their parser's buffers to the thread's next reading: a fresh
// parser's buffers are several times the text, and mapping them in cost a large show's load more
// than parsing it. A larger text's buffers are let go after it.
constexpr std::size_t kept_parser_capacity = 16 * 1024 * 1024;

// The thread's parser, or a parser of its own for a reading that runs inside another one.
class reusable_parser {
public:
    reusable_parser() : owns_kept_(!kept_in_use)
    {
        if (owns_kept_) {
            kept_in_use = true;
        }
    }
    ~reusable_parser()
    {
        if (!owns_kept_) {
            return;
        }
        if (kept.capacity() > kept_parser_capacity) {
            kept = simdjson::dom::parser();
        }
        kept_in_use = false;
    }
    reusable_parser(const reusable_parser&) = delete;
    reusable_parser& operator=(const reusable_parser&) = delete;

    simdjson::dom::parser& get() { return owns_kept_ ? kept : own_; }

private:
    static thread_local simdjson::dom::parser kept;
    static thread_local bool kept_in_use;
    bool owns_kept_;
    simdjson::dom::parser own_;
};

thread_local simdjson::dom::parser reusable_parser::kept;
thread_local bool reusable_parser::kept_in_use = false;

// Sizes the parser for `size` bytes of text. Its buffers for a large text are several times the
// text's size and fresh each time, so they are asked for in huge pages (the sizes advised are
// the least the parser allocates for that capacity).
void make_room_for(simdjson::dom::parser& parser, std::size_t size)
{
    const bool parser_short = parser.capacity() < size;
    const bool document_short = parser.doc.capacity() < size;
    if ((!parser_short && !document_short) || size > parser.max_capacity()) {
        return;
    }
    // A failure is left to the parse, which asks again and fails as it would have.
    if (parser_short && parser.allocate(size, parser.max_depth()) != simdjson::SUCCESS) {
        return;
    }
    if (document_short && parser.doc.allocate(size) != simdjson::SUCCESS) {
        return;
    }
    advise_huge_pages(parser.doc.tape.get(), size * sizeof(std::uint64_t));
    advise_huge_pages(parser.doc.string_buf.get(), size / 3 * 5);
    if (parser.implementation) {
        advise_huge_pages(parser.implementation->structural_indexes.get(), size * sizeof(std::uint32_t));
    }
}

}  // namespace

bool read_json_text_fast(std::string_view text, std::size_t capacity, element_reader read, void* context)
{
    static_assert(json_text_padding >= simdjson::SIMDJSON_PADDING);
    if (!fast_reader_reads_alike(text)) {
        return false;
    }
    reusable_parser parser;
    make_room_for(parser.get(), text.size());
    simdjson::dom::element root;
    const bool padded = capacity >= text.size() + simdjson::SIMDJSON_PADDING;
    if (parser.get().parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS) {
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
}  // namespace Skorvan
