/*
 * Pins the JSON form of records: the exact text written, what is accepted when reading, and which
 * values are refused. Most tests send a small record through text_of and read_text, which wrap the
 * write and read directions, and two tables cover the spelling of doubles and the values that must
 * fail. The last tests use a bindable record, where reading has to go through setters so that
 * change notifications are raised, both on the record itself and through a list that holds it.
 */
#include "model/bindable.h"
#include "model/json_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

// The 32-bit underlying type sets the accepted range. The refused 4294967296 would turn into 0, a
// valid first, if it were narrowed without a check.
enum class sample_kind : std::int32_t { first = 0, second = 1, third = 2 };

// The count starts at 7 so that a missing member, which keeps 7, can be told from one reset to 0.
// The optional members separate an absent value from an empty one.
struct sample_record {
    std::int32_t count = 7;
    double ratio = 0.0;
    std::optional<std::string> note;
    std::uint16_t address = 0;
    std::optional<std::vector<std::int32_t>> values;
    sample_kind kind = sample_kind::first;
    bool flag = false;

    void write_json(json_writer& out) const
    {
        out.field("count", count).field("ratio", ratio).field("note", note).field("address", address);
        out.field("values", values).field("kind", kind).field("flag", flag);
    }
    void read_json(json_reader& in)
    {
        in.field("count", count).field("ratio", ratio).field("note", note).field("address", address);
        in.field("values", values).field("kind", kind).field("flag", flag);
    }
};

std::string text_of(const sample_record& record)
{
    return to_json_text(to_json_value(record));
}

// A null root gives no record, which is reported as a different exception from json_read_error, so
// the refusal table below cannot pass by mistake on a text that merely held null.
sample_record read_text(std::string_view text)
{
    auto record = record_from_json<sample_record>(parse_json_text(text));
    if (!record) {
        throw std::runtime_error("no record");
    }
    return *record;
}

TEST(JsonRecord, WritesMembersInOrderWithoutWhiteSpaceAndNullForAbsentValues)
{
    sample_record record;
    // Written as 2.0 and not 2, so a whole-numbered double remains recognisable as floating-point
    // in the text.
    record.ratio = 2;
    EXPECT_EQ(text_of(record), R"({"count":7,"ratio":2.0,"note":null,"address":0,"values":null,"kind":0,"flag":false})");
    record.note = "";
    record.values = std::vector<std::int32_t>{1, -2};
    record.kind = sample_kind::third;
    EXPECT_EQ(text_of(record), R"({"count":7,"ratio":2.0,"note":"","address":0,"values":[1,-2],"kind":2,"flag":false})");
}

// The text serves twice: as the expected output for the value and as the input that must read back
// to it.
struct double_case {
    double value;
    std::string_view text;
};

class JsonDoubles : public ::testing::TestWithParam<double_case> {};

TEST_P(JsonDoubles, WriteShortestTextWithPointAndReadBack)
{
    const auto& c = GetParam();
    EXPECT_EQ(to_json_text(to_json_value(c.value)), c.text);
    double read = 0.0;
    from_json_value(parse_json_text(c.text), read, "value");
    // NaN is unequal to itself, so an equality check would fail even after a correct read. The
    // infinities compare normally.
    if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(read));
    } else {
        EXPECT_EQ(read, c.value);
    }
}

// JSON has no number form for NaN or the infinities, so they are stored as quoted texts. The row
// for 0.1 shows the shortest spelling that still gives back the same double.
INSTANTIATE_TEST_SUITE_P(Table, JsonDoubles,
                         ::testing::Values(double_case{2.0, "2.0"}, double_case{0.1, "0.1"}, double_case{0.0, "0.0"},
                                           double_case{25.4, "25.4"}, double_case{-1.5, "-1.5"},
                                           double_case{1e-7, "1e-07"}, double_case{1e21, "1e+21"},
                                           double_case{std::numeric_limits<double>::quiet_NaN(), "\"NaN\""},
                                           double_case{std::numeric_limits<double>::infinity(), "\"Infinity\""},
                                           double_case{-std::numeric_limits<double>::infinity(), "\"-Infinity\""}));

TEST(JsonRecord, AbsentTextReadsBackAsAbsentAndEmptyAsEmpty)
{
    sample_record record;
    EXPECT_FALSE(read_text(text_of(record)).note.has_value());
    record.note = "";
    EXPECT_EQ(read_text(text_of(record)).note, std::string());
}

TEST(JsonRecord, MatchesExactlyFirstThenIgnoringCase)
{
    // COUNT comes first in the text, yet the exact name count wins and gives 2. Ratio and NOTE
    // have no exact match and are found by ignoring case.
    const auto record = read_text(R"({"COUNT":1,"count":2,"Ratio":0.5,"NOTE":"x"})");
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.ratio, 0.5);
    EXPECT_EQ(record.note, "x");
}

TEST(JsonRecord, UnknownMembersAreIgnoredAndMissingOnesKeepConstructorValues)
{
    const auto record = read_text(R"({"surprise":[1,{"a":2}],"flag":true})");
    EXPECT_EQ(record.count, 7);
    EXPECT_TRUE(record.flag);
    EXPECT_FALSE(record.values.has_value());
}

struct bad_member_case {
    std::string_view text;
    std::string_view why;
};

class JsonRefusedValues : public ::testing::TestWithParam<bad_member_case> {};

TEST_P(JsonRefusedValues, FailTheRead)
{
    EXPECT_THROW(read_text(GetParam().text), json_read_error) << GetParam().why;
}

// Several rows sit one step outside a range, where narrowing would quietly give a plausible value:
// 65536 would become 0 and -1 would become 65535. One bad element refuses a whole list, and
// malformed JSON has to raise the same exception type as a bad value.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonRefusedValues,
    ::testing::Values(bad_member_case{R"({"address":65536})", "above UInt16"},
                      bad_member_case{R"({"address":-1})", "negative UInt16"},
                      bad_member_case{R"({"count":2147483648})", "above Int32"},
                      bad_member_case{R"({"count":-2147483649})", "below Int32"},
                      bad_member_case{R"({"count":18446744073709551616})", "beyond any integer"},
                      bad_member_case{R"({"count":2.5})", "fraction for an integer"},
                      bad_member_case{R"({"count":"5"})", "text for an integer"},
                      bad_member_case{R"({"count":null})", "null for an integer"},
                      bad_member_case{R"({"kind":4294967296})", "enumeration beyond its type"},
                      bad_member_case{R"({"ratio":"fast"})", "text for a double"},
                      bad_member_case{R"({"flag":1})", "number for a truth value"},
                      bad_member_case{R"({"note":3})", "number for a text"},
                      bad_member_case{R"({"values":{}})", "record for a list"},
                      bad_member_case{R"({"values":[1,"a"]})", "bad list element"}, bad_member_case{R"([1])", "not a record"},
                      bad_member_case{R"({"count":)", "malformed JSON"}));

TEST(JsonRecord, AcceptsTheEdgesOfEachIntegerRange)
{
    const auto record = read_text(R"({"address":65535,"count":-2147483648,"kind":1})");
    EXPECT_EQ(record.address, 65535);
    EXPECT_EQ(record.count, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(record.kind, sample_kind::second);
    // A number written with a point is accepted for an integer when its fraction is zero, while
    // 2.5 is refused in the table above.
    EXPECT_EQ(read_text(R"({"count":3.0})").count, 3);
}

TEST(JsonRecord, InvalidUtf8TextIsWrittenWithReplacementInsteadOfFailing)
{
    sample_record record;
    // The byte FF can never occur in UTF-8. It is replaced by U+FFFD, whose three bytes are
    // expected below, so the original byte is lost in the round trip.
    record.note = std::string("ok\xFF");
    EXPECT_EQ(read_text(text_of(record)).note, "ok\xEF\xBF\xBD");
}

TEST(JsonRecord, NoRecordForNull)
{
    EXPECT_FALSE(record_from_json<sample_record>(parse_json_text("null")).has_value());
}

// A bindable record reads its properties through their setters.
class bound_record : public bindable {
public:
    std::uint16_t firing_address() const { return firing_address_; }
    void set_firing_address(std::uint16_t value) { set_property(firing_address_, value, "firing_address"); }
    // The cast brings the sum back to 16 bits, so an address of 65535 displays as 0.
    std::uint16_t firing_address_display() const { return static_cast<std::uint16_t>(firing_address_ + 1); }

    void write_json(json_writer& out) const
    {
        out.field("firing_address", firing_address()).field("firing_address_display", firing_address_display());
    }
    // The display value is left out here because it is derived, so a stored one is passed over
    // like an unknown member.
    void read_json(json_reader& in)
    {
        in.property<std::uint16_t>("firing_address", [this](std::uint16_t v) { set_firing_address(v); });
    }

private:
    std::uint16_t firing_address_ = 0;
};

TEST(JsonRecord, PropertiesAreReadThroughTheirSettersAndGetterOnlyOnesAreOnlyWritten)
{
    bound_record record;
    std::vector<std::string> raised;
    // The list of names is declared before the hook that refers to it, so it outlives the hook.
    auto hook = record.PropertyChanged.subscribe([&](const bindable&, std::string_view name) { raised.emplace_back(name); });
    // The stored display value 99 comes first and has no effect: the only notification is for the
    // address, and the display value written afterwards is 4 + 1 = 5.
    from_json_value(parse_json_text(R"({"firing_address_display":99,"firing_address":4})"), record, "record");
    EXPECT_EQ(record.firing_address(), 4);
    EXPECT_EQ(raised, std::vector<std::string>{"firing_address"});
    EXPECT_EQ(to_json_text(to_json_value(record)), R"({"firing_address":4,"firing_address_display":5})");
}

TEST(JsonRecord, ObservableListsOfRecordsRoundTrip)
{
    observable_collection<bound_record> list;
    // The addresses are not in ascending order, so a list that got sorted on the way would be
    // noticed.
    for (std::uint16_t address : {3, 1}) {
        auto item = std::make_shared<bound_record>();
        item->set_firing_address(address);
        list.add(item);
    }
    observable_collection<bound_record> read;
    from_json_value(to_json_value(list), read, "list");
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0]->firing_address(), 3);
    EXPECT_EQ(read[1]->firing_address(), 1);
    // The list read back hooks its items.
    int changes = 0;
    auto hook = read.CollectionChanged.subscribe([&](const auto&, const auto&) { ++changes; });
    // Changing an item must reach the list's own subscribers exactly once. None would hear of it
    // if reading filled the list without hooking the items, and a double hook would count 2.
    read[1]->set_firing_address(8);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace Skorvan
