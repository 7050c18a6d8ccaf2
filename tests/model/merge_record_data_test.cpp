// The record merge engine: sorting records by keys, grouping runs of equal keys and laying the
// groups out into numbered pages.

#include "model/merge_record_data.h"
#include "model/merge_test_cultures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using records = merge_record_data::record_list;

std::shared_ptr<const merge_value> text(std::string t) { return std::make_shared<text_merge_value>(std::move(t)); }
std::shared_ptr<const merge_value> number(double d) { return std::make_shared<number_merge_value>(d); }

std::shared_ptr<merge_record_data> record(merge_values values)
{
    return std::make_shared<merge_record_data>(std::make_shared<merge_values>(std::move(values)));
}

// "ID" names each record; the rest are the keys a case sorts or groups by.
std::shared_ptr<merge_record_data> record(const std::string& id, std::shared_ptr<const merge_value> key)
{
    // A null key still creates the entry "K". The engine treats that as a record lacking a value,
    // whereas a record with no such entry makes it throw.
    return record({{"ID", text(id)}, {"K", std::move(key)}});
}

// Reads a record or page through the merge itself, so a tag the source does not hold comes back
// unchanged and shows in the comparison.
std::string merged(const std::shared_ptr<const merge_data>& source, const char* text)
{
    return merge_data::merge_string({source}, text);
}

std::string ids(const records& list)
{
    std::string result;
    for (const auto& r : list) {
        result += (result.empty() ? "" : " ") + merged(r, "[[ID]]");
    }
    return result;
}

// Groups are parted by " | ", and an empty group is spelled out as <empty>. Otherwise a list
// holding one empty group would look the same as a list with no groups, which gives "".
std::string ids(const merge_record_data::group_list& groups)
{
    std::string result;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        result += (i == 0 ? "" : " | ") + (groups[i].empty() ? "<empty>" : ids(groups[i]));
    }
    return result;
}

// Number values render in the current culture, so a lookup has to be installed while they are
// used. The test framework builds a new fixture for each test, which installs it afresh and takes
// it away afterwards.
class record_merge : public ::testing::Test {
protected:
    testing::installed_cultures cultures;
};

TEST_F(record_merge, sorts_by_keys_in_order_with_records_lacking_a_value_first)
{
    records list{record({{"ID", text("a")}, {"G", text("x")}, {"N", number(2)}}),
                 record({{"ID", text("b")}, {"G", text("w")}, {"N", number(5)}}),
                 record({{"ID", text("c")}, {"G", text("x")}, {"N", number(1)}}),
                 record({{"ID", text("d")}, {"G", nullptr}, {"N", number(9)}}),
                 record({{"ID", text("e")}, {"G", text("w")}, {"N", nullptr}})};

    // Record d has no G and leads. Within w, e has no N and comes before b; within x, N puts c (1)
    // before a (2).
    merge_record_data::sort(list, {merge_sort_criterion("G", SortDirection::Ascending),
                                   merge_sort_criterion("N", SortDirection::Ascending)});
    EXPECT_EQ(ids(list), "d e b c a");

    // Descending turns the order of the values round but not the place of records lacking one: d
    // still leads, and e still precedes b within w.
    merge_record_data::sort(list, {merge_sort_criterion("G", SortDirection::Descending),
                                   merge_sort_criterion("N", SortDirection::Descending)});
    EXPECT_EQ(ids(list), "d a c e b");
}

TEST_F(record_merge, sort_keeps_the_order_of_records_that_compare_equal)
{
    const double nan = std::nan("");
    records list{record("a", number(3)), record("b", number(nan)), record("c", number(1)), record("d", number(3))};
    // With no criteria, each pair of records compares equal, so the list must stay as it was.
    merge_record_data::sort(list, {});
    EXPECT_EQ(ids(list), "a b c d");

    // Records a and c tie at 3 and must keep their order behind b.
    records same{record("a", number(3)), record("b", number(1)), record("c", number(3))};
    merge_record_data::sort(same, {merge_sort_criterion("K", SortDirection::Ascending)});
    EXPECT_EQ(ids(same), "b a c");

    // NaN compares equal to both 3 and 1 although these differ, which is no consistent ordering.
    // The resulting sequence is therefore left open and just the number of records is checked.
    merge_record_data::sort(list, {merge_sort_criterion("K", SortDirection::Ascending)});  // NaN must not crash it
    EXPECT_EQ(list.size(), 4u);
}

// Length outranks content: {9} comes first as the shortest list and {1, 1, 1} last as the longest.
// Between the two lists of equal length the second element decides, 2 before 5.
TEST_F(record_merge, sorts_number_lists_by_length_then_element_by_element)
{
    auto list_of = [](std::vector<double> l) { return std::make_shared<number_list_merge_value>(std::move(l)); };
    records list{record("long", list_of({1, 1, 1})), record("big", list_of({9})), record("mid", list_of({1, 5})),
                 record("low", list_of({1, 2}))};
    merge_record_data::sort(list, {merge_sort_criterion("K", SortDirection::Ascending)});
    EXPECT_EQ(ids(list), "big low mid long");
}

TEST_F(record_merge, a_missing_entry_is_the_callers_error)
{
    // Record b has no "K" entry at all, which is different from an entry holding null.
    records list{record("a", number(1)), record({{"ID", text("b")}})};
    EXPECT_THROW(merge_record_data::sort(list, {merge_sort_criterion("K", SortDirection::Ascending)}),
                 std::out_of_range);
    EXPECT_EQ(ids(list), "a b");  // nothing lost
    EXPECT_THROW(merge_record_data::group(list, {merge_group_criterion("K")}), std::out_of_range);
    // Paging reads the group keys too, so it fails in the same way: "ID" exists on the records,
    // "X" does not.
    EXPECT_THROW(merge_record_data::create_pages({merge_group_criterion("ID"), merge_group_criterion("X")}, {list}, 2),
                 std::out_of_range);
}

// Naming the same key twice has to fail even for a single record. The type of the exception is
// deliberately left open.
TEST_F(record_merge, a_repeated_group_key_is_the_callers_error)
{
    EXPECT_ANY_THROW(merge_record_data::group({record("a", number(1))},
                                              {merge_group_criterion("K"), merge_group_criterion("K")}));
}

// Grouping joins neighbours and does not collect equal keys from afar: x, y, x gives three groups,
// so the list has to be sorted first if each key should form one group. Keys are compared by their
// text, so separate value objects that both read "1" belong together. A record without a value
// never joins its neighbour, even when that one lacks a value too.
TEST_F(record_merge, groups_runs_of_records_whose_keys_read_the_same)
{
    struct group_case {
        const char* what;
        records list;
        const char* expected;
    };
    const group_case cases[] = {
        {"empty", {}, ""},
        {"equal texts of distinct values", {record("a", number(1)), record("b", number(1.0)), record("c", number(2))},
         "a b | c"},
        {"equal values split by another", {record("a", text("x")), record("b", text("y")), record("c", text("x"))},
         "a | b | c"},
        {"a missing value starts its own group and the next one",
         {record("a", text("x")), record("b", nullptr), record("c", nullptr), record("d", text("x"))},
         "a | b | c | d"},
        {"a first record without a value leaves an empty first group",
         {record("a", nullptr), record("b", text("x"))}, "<empty> | a | b"},
    };
    for (const group_case& c : cases) {
        EXPECT_EQ(ids(merge_record_data::group(c.list, {merge_group_criterion("K")})), c.expected) << c.what;
    }
    // Without criteria nothing separates the records, and they form one group despite their
    // different keys.
    EXPECT_EQ(ids(merge_record_data::group({record("a", text("x")), record("b", text("y"))}, {})), "a b");
}

TEST_F(record_merge, numbers_pages_across_and_within_groups)
{
    records first;
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        first.push_back(record(id, text("one")));
    }
    const records second{record("f", text("two")), record("g", text("two"))};

    // At two records a page, five records take three pages, the empty group takes none and two
    // records take one, four in all.
    const auto pages = merge_record_data::create_pages({merge_group_criterion("K")}, {first, {}, second}, 2);

    // Stops the test on a wrong count, because the loop below indexes a table of exactly four
    // rows.
    ASSERT_EQ(pages.size(), 4u);
    // The first two tags count over the whole document, the next two start again with each group,
    // from 0 and from 1. For the last page that gives index 3 and number 4 overall, but 0 and 1
    // within a group of 1 page.
    const char* numbering = "[[PAGE_INDEX]] [[PAGE_NUMBER]] [[PAGE_GROUP_INDEX]] [[PAGE_GROUP_NUMBER]] "
                            "[[PAGE_GROUP_TOTAL]] [[GROUP_INDEX_0]]";
    const char* expected[][2] = {
        {"0 1 0 1 3 one", "a b"}, {"1 2 1 2 3 one", "c d"}, {"2 3 2 3 3 one", "e"}, {"3 4 0 1 1 two", "f g"}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(merged(pages[i], numbering), expected[i][0]) << i;
        EXPECT_EQ(ids(pages[i]->records()), expected[i][1]) << i;
    }
}

TEST_F(record_merge, lays_out_edge_counts)
{
    const records two{record("a", nullptr), record("b", text("x"))};
    EXPECT_TRUE(merge_record_data::create_pages({}, {}, 2).empty());

    // Two records at two a page fill one page exactly, with no empty page after it.
    const auto exact = merge_record_data::create_pages({}, {two}, 2);
    ASSERT_EQ(exact.size(), 1u);
    // Without group criteria the pages hold no GROUP_INDEX_0 entry, so that tag stays in the text.
    EXPECT_EQ(merged(exact[0], "[[PAGE_GROUP_TOTAL]] [[GROUP_INDEX_0]]"), "1 [[GROUP_INDEX_0]]");

    const auto one_more = merge_record_data::create_pages({merge_group_criterion("K")}, {two}, 1);
    ASSERT_EQ(one_more.size(), 2u);
    // The page shows b, whose key is "x", yet the tag gives nothing because the first record, a,
    // holds null. The tag does vanish, unlike the one for an entry that does not exist.
    EXPECT_EQ(merged(one_more[1], "[[PAGE_GROUP_TOTAL]] <[[GROUP_INDEX_0]]>"), "2 <>");  // from the group's first record
    EXPECT_EQ(ids(one_more[1]->records()), "b");

    EXPECT_EQ(merge_record_data::create_pages({}, {two}, 0).size(), 2u);  // below 1 counts as 1
}

}  // namespace
}  // namespace Skorvan::DataModels
