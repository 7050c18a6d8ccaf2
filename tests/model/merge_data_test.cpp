// Tag scanning and substitution: which texts are tags, which source supplies a value, and that
// values are inserted without being scanned again.

#include "model/merge_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

// Shows the options its tag carried, so a case can see how the scanner cut the tag.
class options_echo : public merge_value {
public:
    // The angle brackets make empty options visible: a tag that reached this value gives at least
    // "<>", whereas an unmerged tag stays as typed.
    std::string get_value(std::string_view options) const override { return "<" + std::string(options) + ">"; }
};

class test_source : public merge_data {
public:
    // Moves the entries into a dictionary of its own, so each source in a test is independent of
    // the others.
    explicit test_source(merge_values entries) : merge_data(std::make_shared<merge_values>(std::move(entries))) {}
};

std::shared_ptr<const merge_value> text(std::string value) { return std::make_shared<text_merge_value>(std::move(value)); }

std::shared_ptr<const merge_data> source(merge_values entries) { return std::make_shared<test_source>(std::move(entries)); }

struct merge_case {
    const char* src;
    const char* expected;
};

class merge_string_test : public ::testing::TestWithParam<merge_case> {};

TEST_P(merge_string_test, merges_the_tags_the_sources_hold)
{
    // The LOOP value is itself written like a tag. If inserted text were scanned again, its cases
    // would give "Show" instead of "[[TITLE]]".
    const std::vector<std::shared_ptr<const merge_data>> sources{source({
        {"TITLE", text("Show")},
        {"CLIENT", text("Town")},
        {"LOOP", text("[[TITLE]]")},
        {"ECHO", std::make_shared<options_echo>()},
    })};
    EXPECT_EQ(merge_data::merge_string(sources, GetParam().src), GetParam().expected) << GetParam().src;
}

// Names are trimmed, tabs and newlines included, and match by case. In a longer run of brackets
// the last two open the tag, so "[[[TITLE]]" gives "[Show". A single bracket inside the options
// spoils the tag, and "[[ECHO:x[[TITLE]]" stays whole, inner tag included. The first colon ends
// the name; later colons belong to the options, which are trimmed at both ends only: "  N2 : de-DE
// " arrives as "N2 : de-DE".
INSTANTIATE_TEST_SUITE_P(cases, merge_string_test, ::testing::Values(
    merge_case{"", ""},
    merge_case{"no tags [here] at all", "no tags [here] at all"},
    merge_case{"[[TITLE]]", "Show"},
    merge_case{"By [[CLIENT]], [[TITLE]]!", "By Town, Show!"},
    merge_case{"[[TITLE]][[CLIENT]]", "ShowTown"},
    merge_case{"[[ TITLE ]]", "Show"},
    merge_case{"[[\tTITLE\n]]", "Show"},
    merge_case{"[[title]]", "[[title]]"},
    merge_case{"[[UNKNOWN]] [[TITLE]]", "[[UNKNOWN]] Show"},
    merge_case{"[[[TITLE]]", "[Show"},
    merge_case{"[[[[TITLE]]", "[[Show"},
    merge_case{"[[TITLE]", "[[TITLE]"},
    merge_case{"[[TITLE", "[[TITLE"},
    merge_case{"[[TITLE]x]] [[CLIENT]]", "[[TITLE]x]] Town"},
    merge_case{"[TITLE]] [[CLIENT]]", "[TITLE]] Town"},
    merge_case{"[[ECHO:a[b]] [[CLIENT]]", "[[ECHO:a[b]] Town"},
    merge_case{"[[ECHO:x[[TITLE]]", "[[ECHO:x[[TITLE]]"},
    merge_case{"[[ECHO]]", "<>"},
    merge_case{"[[ECHO:]]", "<>"},
    merge_case{"[[ECHO:  N2 : de-DE  ]]", "<N2 : de-DE>"},
    merge_case{"[[ECHO:a:b::c]]", "<a:b::c>"},
    merge_case{"[[ECHO:line\nbreak]]", "<line\nbreak>"},
    merge_case{"[[]] [[:]] [[ : x]]", "[[]] [[:]] [[ : x]]"},
    merge_case{"[[LOOP]]", "[[TITLE]]"},
    merge_case{"[[LOOP]][[TITLE]]", "[[TITLE]]Show"}));

// An empty name is looked up like other names. With an entry under "" the three tags merge, the
// last one after its blank name is trimmed to nothing; without such an entry the same kind of tag
// stays as text.
TEST(merge_string, merges_an_empty_name_only_when_a_source_holds_it)
{
    const std::vector<std::shared_ptr<const merge_data>> sources{source({{"", std::make_shared<options_echo>()}})};
    EXPECT_EQ(merge_data::merge_string(sources, "[[]] [[:x]] [[ : y ]]"), "<> <x> <y>");
}

TEST(merge_string, takes_the_first_source_in_list_order_that_holds_a_value)
{
    const auto document = source({{"PAGE_NUMBER", text("doc")}, {"TITLE", nullptr}});
    const auto page = source({{"PAGE_NUMBER", text("page")}, {"TITLE", text("from page")}});
    // The null in the middle must be stepped over, since the search for TITLE has to go past it to
    // reach the page.
    const std::vector<std::shared_ptr<const merge_data>> sources{document, nullptr, page};

    EXPECT_EQ(merge_data::merge_string(sources, "[[PAGE_NUMBER]]"), "doc");
    EXPECT_EQ(merge_data::merge_string(sources, "[[TITLE]]"), "from page");  // an entry holding no value is passed over
    // The same two sources in reverse order give the other value, so position in the list decides
    // and not the kind of source.
    EXPECT_EQ(merge_data::merge_string({page, document}, "[[PAGE_NUMBER]]"), "page");
    EXPECT_EQ(merge_data::merge_string({}, "[[PAGE_NUMBER]]"), "[[PAGE_NUMBER]]");
}

// The page keeps the shared dictionary, not a copy of it. An entry added after the page was built
// is therefore found at merge time.
TEST(merge_string, shares_the_callers_dictionary)
{
    auto values = std::make_shared<merge_values>();
    const auto page = std::make_shared<merge_page_data>(values, std::vector<std::shared_ptr<merge_record_data>>{});
    (*values)["TITLE"] = text("added later");
    EXPECT_EQ(merge_data::merge_string({page}, "[[TITLE]]"), "added later");
}

}  // namespace
}  // namespace Skorvan::DataModels
