/*
 * Checks how the reader cuts text into fields and records and which result code it reports with
 * each. Most rules sit in a table of cases: the parameterized test loads a case's text, reads its
 * records in order and compares fields and code. The remaining tests call the reader directly for
 * single fields, strict quoting, files and white space. In all of them text must be loaded before
 * anything is read, and each read continues where the last one stopped.
 */
#include "model/csv_reader.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

// A record as key -> value, with its result.
struct expected_record {
    std::map<std::string, std::string> fields;
    record_result_codes result;
};

struct csv_case {
    std::string_view name;
    std::string text;
    std::vector<std::string> headers;  // empty: none
    std::vector<expected_record> records;
};

// GoogleTest prints parameters through this operator, so a failure names its case.
std::ostream& operator<<(std::ostream& out, const csv_case& c)
{
    return out << c.name;
}

class CsvRecords : public ::testing::TestWithParam<csv_case> {
protected:
    debug_log log_;
};

// Reads as many records as the case expects; the result code of the last one shows whether the
// text ended there. The headers, if there are any, are passed again for every record.
TEST_P(CsvRecords, SplitAsExpected)
{
    const auto& c = GetParam();
    csv_reader reader(log_);
    ASSERT_EQ(reader.read_string(c.text), 0);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        const record_result record = c.headers.empty() ? reader.read_record() : reader.read_record(c.headers);
        EXPECT_EQ(record.result, c.records[i].result) << "record " << i;
        // Comparing whole maps catches a surplus or missing field as well as a wrong value.
        std::map<std::string, std::string> values;
        for (const auto& [key, field] : record.fields) {
            values[key] = field.value;
        }
        EXPECT_EQ(values, c.records[i].fields) << "record " << i;
    }
}

constexpr auto eol = record_result_code_okay_end_of_line;
constexpr auto eof = record_result_code_okay_end_of_file;
constexpr auto error = record_result_code_error;

// Without headers the keys are column numbers from "0"; columns beyond the headers fall back to
// their number, so "extra" gets "2". A line break at the very end still yields one more record,
// holding a single empty field. After an error the fields read before it stay: "1,2" under two
// equal headers keeps the first value, "1".
INSTANTIATE_TEST_SUITE_P(
    Table, CsvRecords,
    ::testing::Values(
        csv_case{"two_records", "a,b\r\nc", {}, {{{{"0", "a"}, {"1", "b"}}, eol}, {{{"0", "c"}}, eof}}},
        csv_case{"line_feed_only", "a,b\nc", {}, {{{{"0", "a"}, {"1", "b"}}, eol}, {{{"0", "c"}}, eof}}},
        csv_case{"lone_carriage_return_is_a_character", "a\rb,c", {}, {{{{"0", "a\rb"}, {"1", "c"}}, eof}}},
        csv_case{"trailing_line_break", "a\r\n", {}, {{{{"0", "a"}}, eol}, {{{"0", ""}}, eof}}},
        csv_case{"trailing_line_feed", "a\n", {}, {{{{"0", "a"}}, eol}, {{{"0", ""}}, eof}}},
        csv_case{"doubled_quote", "\"x\"\"y\"", {}, {{{{"0", "x\"y"}}, eof}}},
        csv_case{"quote_starting_mid_field", "ab\"c,d\"e", {}, {{{{"0", "abc,de"}}, eof}}},
        csv_case{"quoted_comma_and_blank", "\"a, b\",c", {}, {{{{"0", "a, b"}, {"1", "c"}}, eof}}},
        csv_case{"quoted_line_ends", "\"a\r\nb\nc\",d", {}, {{{{"0", "a\r\nb\nc"}, {"1", "d"}}, eof}}},
        csv_case{"white_space_kept", " a ,\tb", {}, {{{{"0", " a "}, {"1", "\tb"}}, eof}}},
        csv_case{"headers_then_numbers", "alpha,5,extra", {"name", "time"},
                 {{{{"name", "alpha"}, {"time", "5"}, {"2", "extra"}}, eof}}},
        csv_case{"quoted_last_field", "a,\"b\"", {}, {{{{"0", "a"}, {"1", "b"}}, eof}}},
        csv_case{"quoted_last_field_before_line_end", "a,\"b\"\r\nc", {}, {{{{"0", "a"}, {"1", "b"}}, eol}, {{{"0", "c"}}, eof}}},
        csv_case{"unclosed_quote", "a,\"b\r\nc", {}, {{{{"0", "a"}}, error}}},
        csv_case{"duplicate_header", "1,2", {"same", "same"}, {{{{"same", "1"}}, error}}},
        csv_case{"byte_order_mark_skipped", "\xEF\xBB\xBFname,time\nx,1", {}, {{{{"0", "name"}, {"1", "time"}}, eol}, {{{"0", "x"}, {"1", "1"}}, eof}}},
        csv_case{"empty_text", "", {}, {{{{"0", ""}}, eof}}},
        csv_case{"utf8_kept", "\xC3\xA9t\xC3\xA9,\xE2\x82\xAC", {}, {{{{"0", "\xC3\xA9t\xC3\xA9"}, {"1", "\xE2\x82\xAC"}}, eof}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, UnclosedQuoteFieldIsAnError)
{
    debug_log log;
    csv_reader reader(log);
    reader.read_string("\"abc");
    const auto field = reader.read_field();
    EXPECT_EQ(field.result, field_result_code_error);
}

// The code tells what ended the field: the comma after "a" means more, the line feed after "b"
// ends the line, and "c" runs into the end of the text.
TEST(CsvReader, FieldResultsNameWhatFollowed)
{
    debug_log log;
    csv_reader reader(log);
    reader.read_string("a,b\nc");
    EXPECT_EQ(reader.read_field().result, field_result_code_okay_more);
    EXPECT_EQ(reader.read_field().result, field_result_code_okay_end_of_line);
    const auto last = reader.read_field();
    EXPECT_EQ(last.value, "c");
    EXPECT_EQ(last.result, field_result_code_okay_end_of_file);
}

// The refused texts have a quote opening inside a field or characters after the closing quote. By
// default a quote in mid-field is accepted, as the table's `ab"c,d"e` shows, which reads as one
// field.
TEST(CsvReader, StrayQuotesAreRefusedWhenAsked)
{
    debug_log log;
    for (const std::string_view text : {"ab\"c\"", "\"ab\"c", "\"a\"\"b\"x"}) {
        csv_reader reader(log);
        reader.set_refuse_stray_quotes(true);
        reader.read_string(std::string(text));
        EXPECT_EQ(reader.read_record().result, record_result_code_error) << text;
    }
    // Strict mode still takes proper quoting: a doubled quote stands for one character, and an
    // empty quoted field gives an empty value.
    csv_reader reader(log);
    reader.set_refuse_stray_quotes(true);
    reader.read_string("\"a\"\"b\",\"\",c");
    const auto record = reader.read_record();
    EXPECT_EQ(record.result, record_result_code_okay_end_of_file);
    EXPECT_EQ(record.fields.at("0").value, "a\"b");
    EXPECT_EQ(record.fields.at("1").value, "");
}

TEST(CsvReader, ReadsAFileAndFailsOnAMissingOne)
{
    testing::temporary_folder folder;
    // Binary mode writes the carriage return and line feed unchanged on every platform, and the
    // stream closes at the end of the statement, before the file is read.
    std::ofstream(folder / "show.csv", std::ios::binary) << "x,y\r\n";
    debug_log log;
    csv_reader reader(log);
    // A failed read returns -1 and leaves the reader usable, as the next call on the same object
    // shows.
    EXPECT_EQ(reader.read(folder / "missing.csv"), -1);
    ASSERT_EQ(reader.read(folder / "show.csv"), 0);
    EXPECT_EQ(reader.read_record().fields.at("1").value, "y");
}

TEST(CsvReader, SkipWhiteSpaceFailsAtTheEnd)
{
    debug_log log;
    csv_reader reader(log);
    // Skipping passes the blank and the tab and stops in front of "x", which the next field read
    // then returns. In the second text nothing but blanks is left, so the skip runs off the end
    // and throws.
    reader.read_string(" \tx");
    EXPECT_NO_THROW(reader.skip_white_space());
    EXPECT_EQ(reader.read_field().value, "x");
    reader.read_string("  ");
    EXPECT_THROW(reader.skip_white_space(), std::out_of_range);
}

}  // namespace
}  // namespace Skorvan
