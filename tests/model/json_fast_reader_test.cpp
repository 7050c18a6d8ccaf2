// The fast reader (read_json_text) gives, for every text, what the JSON library's tree gives: the
// same record, or the same error. Each text is read both ways and the results compared, and the
// table says which texts the fast reader takes itself, so the comparison covers it and not only
// its falling back to the tree.
#include "model/fire_file_utils.h"
#include "model/json_record.h"
#include "model/script_utils.h"

#include "datafiles_fixtures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

// The one-byte underlying type sets the range a stored value must fit: 256 in the table below is
// one past it and would become 0 if it were merely narrowed.
enum class sample_kind : std::uint8_t { first = 0, second = 1 };

// Neither default is an empty value, so a part whose member was absent from the text can be told
// from one whose member was cleared.
struct sample_part {
    std::string name = "part";
    std::int64_t size = -1;

    void write_json(json_writer& out) const { out.field("name", name).field("size", size); }
    void read_json(json_reader& in) { in.field("name", name).field("size", size); }
};

// Holds one member for each kind of value the readers treat differently: integers of several
// widths, floating-point numbers, texts, lists, nested records and raw JSON. The declaration order
// matters, because the test below fills the record by position.
struct sample_record {
    bool flag = false;
    std::int32_t count = 7;
    std::uint16_t address = 3;
    std::uint64_t serial = 0;
    sample_kind kind = sample_kind::first;
    double ratio = 0.5;
    float scale = 1.0F;
    std::string title = "untitled";
    std::optional<std::string> note;
    std::vector<std::int32_t> values;
    std::shared_ptr<sample_part> part;
    std::vector<sample_part> parts;
    json extra;
    std::int32_t set_through_setter = 0;

    void write_json(json_writer& out) const
    {
        out.field("flag", flag).field("count", count).field("address", address).field("serial", serial);
        out.field("kind", kind).field("ratio", ratio).field("scale", scale).field("title", title).field("note", note);
        // The sum is an int, so an address of 65535 is written as 65536 and does not wrap to 0.
        out.written_only("address_display", address + 1).field("values", values).field("part", part).field("parts", parts);
        out.field("extra", extra).field("set_through_setter", set_through_setter);
    }
    // Names the members in the order write_json stores them. The table below contains texts in
    // this order and in others, so changing the order here changes what those rows exercise.
    void read_json(json_reader& in)
    {
        in.field("flag", flag).field("count", count).field("address", address).field("serial", serial);
        in.field("kind", kind).field("ratio", ratio).field("scale", scale).field("title", title).field("note", note);
        // Only a temporary sum is passed for the written-only member, so a stored address_display
        // cannot alter the record.
        in.written_only("address_display", address + 1).field("values", values).field("part", part).field("parts", parts);
        // Doubling the value shows that the setter ran: a stored 21 must become 42. For this
        // reason a record read back differs from the one written, and the tests compare the two
        // readers with each other instead of with the original.
        in.field("extra", extra).property<std::int32_t>("set_through_setter", [this](std::int32_t v) { set_through_setter = v * 2; });
    }
};

// The record's stored text, or the error, as one text to compare.
template <class Read>
std::string outcome_of(Read&& read)
{
    // Success, a null root and a refusal each get their own prefix or text, so one string
    // comparison covers them all, error message included. Any other exception type is not caught
    // and fails the test.
    try {
        const std::optional<sample_record> record = read();
        return record ? "record " + to_json_text(to_json_value(*record)) : "no record";
    } catch (const json_read_error& e) {
        return std::string("json_read_error: ") + e.what();
    }
}

// Gives the reference result: the whole text is parsed into a tree first, and the record is then
// read from that tree.
std::string through_the_tree(const std::string& text)
{
    return outcome_of([&] { return record_from_json<sample_record>(parse_json_text(text)); });
}

std::string through_read_json_text(const std::string& text)
{
    // The lambda is generic because the root may be the fast reader's element or the tree's, and
    // the same record code has to compile for both.
    return outcome_of([&] { return read_json_text(text, [](const auto& root) { return record_from_json<sample_record>(root); }); });
}

// Whether the fast reader read the text itself rather than leaving it to the tree.
bool fast_reader_takes(const std::string& text)
{
    // Building the record matters even though it is thrown away, since some texts are well formed
    // and fail only when a member is read. The callback needs no context, hence the null pointer.
    const auto read = [](void*, const json_element& root) { (void)record_from_json<sample_record>(root); };
    // The capacity goes along with the text because the room behind its last character is more
    // than its size can tell.
    return detail::read_json_text_fast(text, text.capacity(), read, nullptr);
}

// A depth of 2 gives {"extra":[[]]}. The lists sit in the member kept as raw JSON, so their
// nesting is the only thing that can stop a reader.
std::string nested_lists(int depth)
{
    return R"({"extra":)" + std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') + "}";
}

struct text_case {
    const char* name;
    std::string text;
    bool fast;  // the fast reader takes it
};

TEST(JsonFastReader, GivesTheTreesRecordOrErrorForEveryText)
{
    // Each member differs from its default, so one that a reader skips shows up in the comparison.
    // The address and serial are the largest their types hold.
    const sample_record full{true, -5, 65535, 18446744073709551615ULL, sample_kind::second, 2.5, 0.25F, "Show", "a note",
                             {1, -2, 3}, std::make_shared<sample_part>(), {sample_part{"a", 1}, sample_part{"b", 2}},
                             json::parse(R"({"k":[1,-1,1.5,"x",null,true,{"z":{}}]})"), 21};
    const std::string written = to_json_text(to_json_value(full));
    // A false in the last column covers two outcomes: the tree still reads the text, as with line
    // breaks between tokens, or the tree refuses it too, as with a trailing comma. A change to
    // what the fast reader accepts has to be matched in this column.
    const std::vector<text_case> cases{
        // Texts the system writes, and hand-edited ones that still read.
        {"every member as written", written, true},
        {"an empty record keeps the constructor's values", "{}", true},
        {"null", "null", true},
        {"members in another order", R"({"title":"T","count":3,"flag":true,"address":9})", true},
        {"names in another case", R"({"COUNT":3,"Title":"T","address":1,"ADDRESS":2})", true},
        {"unknown members, and the written-only one elsewhere", R"({"x":{"y":[1,2]},"count":4,"address_display":0})", true},
        {"nulls for texts, lists and records", R"({"title":null,"note":null,"values":null,"part":null,"parts":[null]})", true},
        {"whole floating-point numbers for integers", R"({"count":-3.0,"address":65535.0,"serial":1e3})", true},
        {"integers for floating-point members", R"({"ratio":-4,"scale":18446744073709551615})", true},
        {"NaN and the infinities as texts", R"({"ratio":"NaN","scale":"-Infinity"})", true},
        {"the edges of the integer ranges", R"({"count":-2147483648,"address":0,"serial":18446744073709551615,"parts":[{"size":-9223372036854775808}]})", true},
        {"floating-point edges", R"({"ratio":1e-400,"scale":-0.0,"extra":[5e-324,1.7976931348623157e308,-0.0,0.1]})", true},
        {"escapes other than \\u", R"({"title":"a\"b\\c\/d\b\f\n\r\t"})", true},
        {"UTF-8 texts", "{\"title\":\"caf\xC3\xA9 \xF0\x9F\x8E\x86\"}", true},
        {"spaces between tokens", R"( { "count" : 1 , "values" : [ 1 , 2 ] } )", true},
        {"a name stored twice in a member kept as JSON", R"({"extra":{"a":1,"b":2,"a":3}})", true},
        // Texts the fast reader leaves to the tree.
        {"a name stored twice, read out of order", R"({"count":1,"title":"a","count":2})", false},
        {"a name stored twice, in stored order", R"({"flag":true,"count":1,"count":2})", false},
        {"a name stored twice with a bad first value", R"({"count":"x","count":2})", false},
        {"a \\u escape", R"({"title":"\u00e9\u0001"})", false},
        {"a lone high surrogate", R"({"title":"\ud800"})", false},
        {"a lone low surrogate", R"({"title":"\udc00"})", false},
        {"a surrogate pair", R"({"title":"\ud83c\udf86"})", false},
        {"-0 for an unsigned member", R"({"address":-0})", false},
        {"-0 for a signed member", R"({"count":-0})", false},
        {"a control character inside a text", "{\"title\":\"a\x01\"}", false},
        {"line breaks between tokens", "{\n\"count\":1\n}", false},
        {"an integer too large for 64 bits", R"({"ratio":18446744073709551616})", false},
        {"an integer too large for a member", R"({"count":18446744073709551616})", false},
        {"a negative integer too large for 64 bits", R"({"ratio":-9223372036854775809})", false},
        {"a number too large for a double", R"({"ratio":1e400})", false},
        {"lists nested deeper than the fast reader goes", nested_lists(1500), false},
        {"a byte order mark", "\xEF\xBB\xBF{\"count\":1}", false},
        // Texts neither reads.
        {"a member of the wrong kind", R"({"count":"3"})", false},
        {"a fraction for an integer", R"({"count":1.5})", false},
        {"an integer out of range", R"({"address":65536})", false},
        {"a negative integer for an unsigned member", R"({"serial":-1})", false},
        {"an enumeration out of range", R"({"kind":256})", false},
        {"a list that is not one", R"({"values":{}})", false},
        {"a record that is not one", R"({"part":[]})", false},
        {"a wrong kind deep in a list", R"({"parts":[{"name":"a"},{"size":"big"}]})", false},
        {"a text for a flag", R"({"flag":"true"})", false},
        {"a bad value in an unknown member", R"({"count":1,"unknown":tru})", false},
        {"a bad number in the written-only member", R"({"address_display":01})", false},
        {"a root that is not a record", "[1,2]", false},
        {"a text root", "\"x\"", false},
        {"truncated", R"({"count":1,"values":[1,2)", false},
        {"content after the record", R"({"count":1} x)", false},
        {"two records", R"({}{})", false},
        {"an empty text", "", false},
        {"only spaces", "   ", false},
        {"a trailing comma", R"({"count":1,})", false},
        {"single quotes", "{'count':1}", false},
        {"invalid UTF-8 in a text", "{\"title\":\"\xC3\x28\"}", false},
        {"a UTF-8 surrogate in a text", "{\"title\":\"\xED\xA0\x80\"}", false},
        {"an overlong UTF-8 sequence", "{\"title\":\"\xC0\xAF\"}", false},
        {"a byte that starts no token", "{\"count\":\xFF}", false},
    };
    for (const auto& c : cases) {
        // Names the row in any failure below. The checks are EXPECT, so one run reports every row
        // that differs and not just the first.
        SCOPED_TRACE(c.name);
        const std::string expected = through_the_tree(c.text);
        EXPECT_EQ(through_read_json_text(c.text), expected);
        // The tree's outcome is printed on a mismatch, which shows whether the row involved a
        // readable text or an error.
        EXPECT_EQ(fast_reader_takes(c.text), c.fast) << expected;
    }
}

TEST(JsonFastReader, ReadsATextWithoutRoomPastItsEndAsOneWithRoom)
{
    // The text is longer than the buffer common string implementations keep inside the object, so
    // shrink_to_fit can bring the capacity down to the size.
    const std::string written = R"({"title":"short","values":[1,2,3]})";
    std::string tight(written);
    tight.shrink_to_fit();
    std::string roomy;
    // Reserving has to come before the assignment: copying a shorter text into the string keeps
    // the larger buffer, which leaves at least json_text_padding characters free behind the text.
    roomy.reserve(written.size() + json_text_padding);
    roomy = written;
    EXPECT_EQ(through_read_json_text(tight), through_the_tree(written));
    EXPECT_EQ(through_read_json_text(roomy), through_the_tree(written));
}

TEST(JsonFastReader, ATextOfManyMegabytesReadsAsTheTreeReadsItAndASmallOneAfterIt)
{
    sample_record large;
    // Each number has seven digits, from 1000000 to 2199999, and takes eight bytes with its comma.
    // That makes about 9.6 million bytes, just over the 9437184 asserted below, so a smaller count
    // would miss the size.
    for (std::int32_t i = 0; i < 1'200'000; ++i) {
        large.values.push_back(1'000'000 + i);
    }
    const std::string text = to_json_text(to_json_value(large));
    ASSERT_GT(text.size(), std::size_t{9} << 20);
    EXPECT_TRUE(fast_reader_takes(text));
    EXPECT_EQ(through_read_json_text(text), through_the_tree(text));
    // Read after the large text so that anything carried over from that read would show up in this
    // result.
    const std::string small = R"({"title":"after","values":[4,5]})";
    EXPECT_EQ(through_read_json_text(small), through_the_tree(small));
}

// Files written by the version that read through the tree, checked in: they load into the same
// records, and the same records are written back to the same bytes, which that version loads.
std::filesystem::path stored_file(const char* name)
{
    return std::filesystem::path(SKORVAN_STORED_FILES) / name;
}

TEST(JsonFastReader, FilesWrittenBeforeLoadTheSameAndAreWrittenTheSameBytes)
{
    using DataModels::fire_file_utils;
    using DataModels::script_utils;
    testing::temporary_folder folder;

    const auto old_script = stored_file("script_populated_4_5.sks");
    // The arguments match the numbers in the stored file's name. The fixture has to build the same
    // content on every run, and changing it, the member order or the way numbers are written
    // breaks the comparison with the stored bytes.
    const auto script = testing::populated_script(4, 5);
    const auto loaded_script = script_utils::load_script_file(old_script);
    // Stops the test here on a failed load, because the next line dereferences both pointers.
    ASSERT_TRUE(loaded_script && loaded_script->script_content);
    EXPECT_EQ(testing::stored_text(*loaded_script->script_content), testing::stored_text(script));
    ASSERT_EQ(script_utils::save_script(script, folder / "show.sks"), 0);
    // Comparing bytes is stricter than comparing records: it also catches a changed spelling of
    // the same value.
    EXPECT_EQ(testing::bytes_of(folder / "show.sks"), testing::bytes_of(old_script));

    const auto old_fire_file = stored_file("fire_file_populated_12_480_2.skf");
    const auto fire_file = testing::populated_fire_file(12, 480, 2);
    const auto loaded_fire_file = fire_file_utils::load_fire_file(old_fire_file);
    ASSERT_TRUE(loaded_fire_file);
    EXPECT_EQ(testing::stored_text(*loaded_fire_file), testing::stored_text(*fire_file));
    // The waveforms get a check of their own beside the stored text.
    EXPECT_EQ(loaded_fire_file->audio_waveforms, fire_file->audio_waveforms);
    ASSERT_EQ(fire_file_utils::save_fire_file(*fire_file, folder / "show.skf"), 0);
    EXPECT_EQ(testing::bytes_of(folder / "show.skf"), testing::bytes_of(old_fire_file));
}

TEST(JsonFastReader, AShowScaleScriptReadsTheSameBothWays)
{
    const auto script = testing::populated_script(40, 25);
    std::string text = to_json_text(to_json_value(script));
    const auto read = [](const auto& root) { return record_from_json<DataModels::script>(root); };
    const auto through_tree = read(parse_json_text(text));
    const auto fast = read_json_text(text, read);
    ASSERT_TRUE(through_tree && fast);
    EXPECT_EQ(testing::stored_text(*fast), testing::stored_text(*through_tree));
    // Agreement between the two readers would not reveal a value both lose, so the result is also
    // held against the text it was read from.
    EXPECT_EQ(testing::stored_text(*fast), text);
}

}  // namespace
}  // namespace Skorvan
