/*
 * Checks how single CSV values are read: truth values, GUIDs and dates by the helpers in
 * csv_import_values, and calibres by both the Skorvan and the Finale 3D converter. The helpers
 * return an optional that is empty for refused text, while the calibre functions throw
 * std::invalid_argument. Comparing an optional with a plain value also checks that it holds one.
 */
#include "materials/csv_import_values.h"
#include "materials/finale3d.h"
#include "materials/skorvan_csv.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace Skorvan {
namespace {

TEST(CsvImportValues, TruthValuesInAnyCase)
{
    EXPECT_EQ(csv_import_values::parse_truth(" TRUE "), true);
    EXPECT_EQ(csv_import_values::parse_truth("False"), false);
    EXPECT_FALSE(csv_import_values::parse_truth("yes").has_value());
    EXPECT_FALSE(csv_import_values::parse_truth("1").has_value());
}

// Braces, parentheses, missing hyphens, capitals and surrounding spaces all lead to the same
// lower-case, hyphenated text.
TEST(CsvImportValues, GuidsInEveryStandardFormBecomeCanonical)
{
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const std::string_view form : {"0f8fad5b-d9cb-469f-a165-70867728950e", "{0F8FAD5B-D9CB-469F-A165-70867728950E}",
                                        "(0f8fad5b-d9cb-469f-a165-70867728950e)", "0F8FAD5BD9CB469FA16570867728950E",
                                        " 0f8fad5b-d9cb-469f-a165-70867728950e "}) {
        EXPECT_EQ(csv_import_values::canonical_guid(form), canonical) << form;
    }
    // In order: empty, one digit short, a brace closed by a parenthesis, a hyphen moved to the end
    // so that the length is still 36, and a first character that is no hex digit.
    for (const std::string_view bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "{0f8fad5b-d9cb-469f-a165-70867728950e)",
                                       "0f8fad5bd9cb-469f-a165-70867728950e-", "zf8fad5b-d9cb-469f-a165-70867728950e"}) {
        EXPECT_FALSE(csv_import_values::canonical_guid(bad).has_value()) << bad;
    }
}

// A missing time becomes midnight and missing seconds become 00. The day is checked against the
// calendar: 29 February passes in 2028, a leap year, and fails in 2027. Hour 24 and one-digit
// minutes or seconds are refused.
TEST(CsvImportValues, DatesAreReadYearFirst)
{
    EXPECT_EQ(csv_import_values::parse_date_time("2026-12-31"), "2026-12-31 00:00:00");
    EXPECT_EQ(csv_import_values::parse_date_time(" 2026-12-31 21:30 "), "2026-12-31 21:30:00");
    EXPECT_EQ(csv_import_values::parse_date_time("2028-02-29T21:30:05"), "2028-02-29 21:30:05");
    for (const std::string_view bad : {"31/12/2026", "12/31/2026", "2026-13-01", "2027-02-29", "2026-12-31 24:00",
                                       "2026-12-31 21:3", "2026-12-31 21:30:5", "tomorrow", ""}) {
        EXPECT_FALSE(csv_import_values::parse_date_time(bad).has_value()) << bad;
    }
}

struct calibre_case {
    std::string_view text;
    std::optional<double> own_format;  // none: refused
    std::optional<double> finale;
};

class Calibres : public ::testing::TestWithParam<calibre_case> {};

// The formats differ on a bare number: "75" is 75 mm in the own format but refused by Finale 3D,
// which wants a unit. Blank text and "NA" give 0 in both.
TEST_P(Calibres, ReadByEachFormat)
{
    const auto& c = GetParam();
    if (c.own_format) {
        EXPECT_DOUBLE_EQ(skorvan_csv::calibre_string_to_double(c.text), *c.own_format);
    } else {
        EXPECT_THROW(skorvan_csv::calibre_string_to_double(c.text), std::invalid_argument);
    }
    if (c.finale) {
        EXPECT_DOUBLE_EQ(finale3d::calibre_string_to_double(c.text), *c.finale);
    } else {
        EXPECT_THROW(finale3d::calibre_string_to_double(c.text), std::invalid_argument);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Calibres,
                         ::testing::Values(calibre_case{"75mm", 75.0, 75.0}, calibre_case{" 75 mm ", 75.0, 75.0},
                                           calibre_case{"3\"", 76.2, 76.2}, calibre_case{"2.5\"", 50.8, 50.8},
                                           calibre_case{"75", 75.0, std::nullopt}, calibre_case{"NA", 0.0, 0.0},
                                           calibre_case{"", 0.0, 0.0}, calibre_case{"  ", 0.0, 0.0},
                                           calibre_case{"big", std::nullopt, std::nullopt},
                                           calibre_case{"mm", std::nullopt, std::nullopt}));

}  // namespace
}  // namespace Skorvan
