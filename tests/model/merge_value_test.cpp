// How the four kinds of merge value render under the options of a tag, in the current, a named
// and the invariant culture, and how they order for sorting.

#include "model/merge_criteria.h"
#include "model/merge_data.h"
#include "model/merge_value.h"
#include "model/merge_test_cultures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace Skorvan::DataModels {
namespace {

using testing::installed_cultures;

// One row shape serves the number, list and date suites; the value under test is fixed in each
// suite's body.
struct render_case {
    const char* options;
    const char* expected;
};

std::string render(const merge_value& value, const char* options) { return value.get_value(options); }

// Builds a local time without a time zone, so the expected texts do not depend on the machine. The
// calendar types do not reject an impossible day; callers must pass a real date.
merge_date_time at(int y, unsigned mo, unsigned d, int h, int mi, int s)
{
    using namespace std::chrono;
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

class number_render_test : public ::testing::TestWithParam<render_case> {};

TEST_P(number_render_test, renders_under_its_options)
{
    installed_cultures cultures;
    EXPECT_EQ(render(number_merge_value(1234.5), GetParam().options), GetParam().expected) << GetParam().options;
}

// Options read as format, then an optional culture after a colon. An unknown culture, an unknown
// letter, an open quote or the precision 100 gives the error text, while precision 20 still works.
// More than two parts, as in "N2:de-DE:x", drop the options and give the plain number. Halves
// round away from zero: F0 turns 1234.5 into 1235, where rounding to even would give 1234. P0
// multiplies by 100 first, giving 123,450%.
INSTANTIATE_TEST_SUITE_P(cases, number_render_test, ::testing::Values(
    render_case{"", "1234.5"},
    render_case{"N2", "1,234.50"},
    render_case{"F0", "1235"},
    render_case{"N0", "1,235"},
    render_case{"e3", "1.235e+003"},
    render_case{"00000", "01235"},
    render_case{"0.0E+0", "1.2E+3"},
    render_case{"R", "1234.5"},
    render_case{"N2:de-DE", "1.234,50"},
    render_case{"F1:", "1234.5"},
    render_case{"0000.00", "1234.50"},
    render_case{"#,##0.0 'kg'", "1,234.5 kg"},
    render_case{"N2:unknown", "NUMBER_FORMAT_ERROR"},
    render_case{"G3", "1.23E+03"},
    render_case{"E2", "1.23E+003"},
    render_case{"P0", "123,450%"},
    render_case{"F20", "1234.50000000000000000000"},
    render_case{"F100", "NUMBER_FORMAT_ERROR"},
    render_case{"Q", "NUMBER_FORMAT_ERROR"},
    render_case{"'open", "NUMBER_FORMAT_ERROR"},
    render_case{"N2:de-DE:x", "1234.5"},
    render_case{"::", "1234.5"}));

TEST(number_merge_value, renders_in_the_current_culture_at_the_time_of_the_call)
{
    installed_cultures cultures("de-DE");
    const number_merge_value value(1234.5);
    EXPECT_EQ(value.get_value(""), "1234,5");
    EXPECT_EQ(value.get_value("N1"), "1.234,5");
    // A trailing colon names the culture "", the invariant one, and so overrides the current
    // German-like culture. Without the colon, as in "N1", the current culture applies.
    EXPECT_EQ(value.get_value("N1:"), "1,234.5");
    // The value object stays the same; it keeps no culture of its own and follows the switch.
    cultures.set_current("");
    EXPECT_EQ(value.get_value(""), "1234.5");
}

class number_list_render_test : public ::testing::TestWithParam<render_case> {};

TEST_P(number_list_render_test, renders_under_its_options)
{
    installed_cultures cultures;
    EXPECT_EQ(render(number_list_merge_value({1, 2.5, 3}), GetParam().options), GetParam().expected)
        << GetParam().options;
}

// Here the separator comes first, then format and culture. Empty options join the items directly,
// so 1, 2.5 and 3 read "12.53". With a fourth part just the separator is kept: "a:F1:de-DE:x"
// gives "1a2.5a3" without the one decimal that F1 would add. One bad format or culture replaces
// the whole list with the error text, not single items.
INSTANTIATE_TEST_SUITE_P(cases, number_list_render_test, ::testing::Values(
    render_case{"", "12.53"},
    render_case{",", "1,2.5,3"},
    render_case{", :", "1, 2.5, 3"},
    render_case{"-:F1", "1.0-2.5-3.0"},
    render_case{";:F1:de-DE", "1,0;2,5;3,0"},
    render_case{";::", "1;2.5;3"},
    render_case{";:F1:unknown", "NUMBER_LIST_FORMAT_ERROR"},
    render_case{";:Q", "NUMBER_LIST_FORMAT_ERROR"},
    render_case{"a:F1:de-DE:x", "1a2.5a3"}));

TEST(number_list_merge_value, rounds_each_item_and_reads_sections)
{
    installed_cultures cultures;
    // 2.25 is exact in binary, so this is a true half, and it rounds away from zero to 2.3.
    EXPECT_EQ(number_list_merge_value({1000, 2.25}).get_value("|:N1"), "1,000.0|2.3");
    // The sections after the separator serve positive, negative and zero numbers in turn. The
    // negative one supplies its own sign, here brackets, so -1234.5 gets no minus.
    EXPECT_EQ(number_list_merge_value({-1234.5, 0}).get_value("|:#.##;(#.##);zero"), "(1234.5)|zero");
    EXPECT_EQ(number_list_merge_value({1, 2}).get_value("|:0E+0#"), "NUMBER_LIST_FORMAT_ERROR");
}

TEST(number_list_merge_value, takes_the_separator_as_the_scanner_trims_it)
{
    installed_cultures cultures;
    const auto page = std::make_shared<merge_page_data>(
        std::make_shared<merge_values>(merge_values{
            {"P1_FA_LIST", std::make_shared<number_list_merge_value>(std::vector<double>{4, 7, 9})},
            {"EMPTY", std::make_shared<number_list_merge_value>(std::vector<double>{})}}),
        std::vector<std::shared_ptr<merge_record_data>>{});
    // The scanner trims the options before the value sees them, so the space after the comma is
    // lost. In the next case the closing colon shields it.
    EXPECT_EQ(merge_data::merge_string({page}, "[[P1_FA_LIST:, ]]"), "4,7,9");
    EXPECT_EQ(merge_data::merge_string({page}, "[[P1_FA_LIST:, :]]"), "4, 7, 9");
    // An empty list renders as empty text. The tag still counts as merged and disappears.
    EXPECT_EQ(merge_data::merge_string({page}, "<[[EMPTY:,]]>"), "<>");
}

class date_render_test : public ::testing::TestWithParam<render_case> {};

TEST_P(date_render_test, renders_under_its_options)
{
    installed_cultures cultures;
    EXPECT_EQ(render(date_merge_value(at(2026, 12, 27, 21, 5, 3)), GetParam().options), GetParam().expected)
        << GetParam().options;
}

// A lone letter picks a standard pattern and longer text is a custom one, so "d" is the short date
// while "%d" is just the day number. The colon always parts format and culture: "HH:mm" asks for a
// culture called "mm" and fails. A third part is ignored here and the format still applies, unlike
// for numbers, so "HH:de-DE:ignored" gives "21". An empty format gives the short date and long
// time of the chosen culture.
INSTANTIATE_TEST_SUITE_P(cases, date_render_test, ::testing::Values(
    render_case{"", "12/27/2026 21:05:03"},
    render_case{"d", "12/27/2026"},
    render_case{"D", "Sunday, 27 December 2026"},
    render_case{"t", "21:05"},
    render_case{"f", "Sunday, 27 December 2026 21:05"},
    render_case{"g", "12/27/2026 21:05"},
    render_case{"M", "December 27"},
    render_case{"Y", "2026 December"},
    render_case{"s", "2026-12-27T21:05:03"},
    render_case{"u", "2026-12-27 21:05:03Z"},
    render_case{"yyyy-MM-dd", "2026-12-27"},
    render_case{"ddd d MMM yy", "Sun 27 Dec 26"},
    render_case{"hh tt", "09 PM"},
    render_case{"h'h'mm", "9h05"},
    render_case{"%d", "27"},
    render_case{"D:de-DE", "Sonntag, 27. Dezember 2026"},
    render_case{":de-DE", "27.12.2026 21:05:03"},
    render_case{"d:", "12/27/2026"},
    render_case{"HH:mm", "DATE_TIME_FORMAT_ERROR"},
    render_case{"HH:de-DE:ignored", "21"},
    render_case{"q", "DATE_TIME_FORMAT_ERROR"},
    render_case{"'open", "DATE_TIME_FORMAT_ERROR"}));

// The option has to match as a whole: "CC" is not taken as "C" and returns the text unchanged
// instead of an error.
TEST(text_merge_value, cases_only_for_exactly_C_or_c)
{
    installed_cultures cultures;
    const text_merge_value value("Grand Finale");
    EXPECT_EQ(value.get_value("C"), "GRAND FINALE");
    EXPECT_EQ(value.get_value("c"), "grand finale");
    EXPECT_EQ(value.get_value(""), "Grand Finale");
    EXPECT_EQ(value.get_value("CC"), "Grand Finale");
    EXPECT_EQ(text_merge_value("").get_value("C"), "");
}

// The key "k" plays no part here, since compare_to is handed both values directly; the criterion
// matters for its direction.
merge_sort_criterion ascending() { return merge_sort_criterion("k", SortDirection::Ascending); }
merge_sort_criterion descending() { return merge_sort_criterion("k", SortDirection::Descending); }

struct compare_case {
    std::shared_ptr<const merge_value> a;
    std::shared_ptr<const merge_value> b;
    // The exact result expected for ascending order, -1, 0 or 1; descending must give its
    // negation.
    int ascending;
};

std::shared_ptr<const merge_value> number(double d) { return std::make_shared<number_merge_value>(d); }
std::shared_ptr<const merge_value> numbers(std::vector<double> l) { return std::make_shared<number_list_merge_value>(l); }
std::shared_ptr<const merge_value> text(std::string t) { return std::make_shared<text_merge_value>(t); }
std::shared_ptr<const merge_value> date(int day) { return std::make_shared<date_merge_value>(at(2026, 12, day, 0, 0, 0)); }

TEST(merge_value, compares_within_its_kind_and_negates_for_descending)
{
    installed_cultures cultures;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Results are signs, not differences: 3 against -2 gives 1, not 5. For lists the length
    // decides first, so {1, 2} is greater than {3} and an empty list precedes {0}. NaN counts as
    // equal from either side.
    const compare_case cases[] = {
        {number(2), number(2), 0},
        {number(1), number(2), -1},
        {number(3), number(-2), 1},
        {number(nan), number(1), 0},
        {number(1), number(nan), 0},
        {numbers({1, 2}), numbers({3}), 1},
        {numbers({1, 2}), numbers({1, 3}), -1},
        {numbers({1, 2}), numbers({1, 2}), 0},
        {numbers({}), numbers({0}), -1},
        {date(27), date(28), -1},
        {date(28), date(28), 0},
        {text("apple"), text("banana"), -1},
        {text("same"), text("same"), 0},
    };
    // Both operands in a row are of one kind, as compare_to is exercised here just within a kind.
    // Each row runs in both directions, and a tie has to stay 0 in both.
    for (const compare_case& c : cases) {
        EXPECT_EQ(c.a->compare_to(*c.b, ascending()), c.ascending) << c.a->get_value("") << " vs " << c.b->get_value("");
        EXPECT_EQ(c.a->compare_to(*c.b, descending()), -c.ascending) << c.a->get_value("") << " vs " << c.b->get_value("");
    }
}

}  // namespace
}  // namespace Skorvan::DataModels
