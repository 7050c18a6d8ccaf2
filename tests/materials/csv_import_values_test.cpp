#include "materials/csv_import_values.h"
#include "materials/finale3d.h"
#include "materials/skorvan_csv.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace Skorvan {
namespace {

struct decimal_case {
    std::string_view text;
    std::string_view separator;
    std::optional<double> value;
};

class RegionalDecimals : public ::testing::TestWithParam<decimal_case> {};

TEST_P(RegionalDecimals, ReadOnlyWhatCannotBeReadTwoWays)
{
    const auto& c = GetParam();
    EXPECT_EQ(csv_import_values::parse_decimal(c.text, c.separator), c.value) << c.text << " with " << c.separator;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegionalDecimals,
    ::testing::Values(decimal_case{"1.5", ".", 1.5}, decimal_case{" -2.25\t", ".", -2.25}, decimal_case{"+3", ".", 3.0},
                      decimal_case{".5", ".", 0.5}, decimal_case{"5.", ".", 5.0}, decimal_case{"1e3", ".", 1000.0},
                      decimal_case{"1.5E-2", ".", 0.015}, decimal_case{"1,5", ",", 1.5},
                      decimal_case{"12", ",", 12.0},
                      // Refused: a group separator, the other separator, a second one, specials.
                      decimal_case{"1,000.5", ".", std::nullopt}, decimal_case{"1,000", ".", std::nullopt},
                      decimal_case{"1.000,5", ",", std::nullopt}, decimal_case{"1.5", ",", std::nullopt},
                      decimal_case{"1.5.2", ".", std::nullopt}, decimal_case{"NaN", ".", std::nullopt},
                      decimal_case{"Infinity", ".", std::nullopt}, decimal_case{"-inf", ".", std::nullopt},
                      decimal_case{"1e999", ".", std::nullopt}, decimal_case{"", ".", std::nullopt},
                      decimal_case{".", ".", std::nullopt}, decimal_case{"1e", ".", std::nullopt},
                      decimal_case{"1 5", ".", std::nullopt}, decimal_case{"0x10", ".", std::nullopt},
                      decimal_case{"--1", ".", std::nullopt}));

TEST(CsvImportValues, IntegersAllowWhiteSpaceAndASignOnly)
{
    EXPECT_EQ(csv_import_values::parse_integer(" 256 "), 256);
    EXPECT_EQ(csv_import_values::parse_integer("+7"), 7);
    EXPECT_EQ(csv_import_values::parse_integer("-3"), -3);
    for (const std::string_view bad : {"", "1.0", "1,000", "+-1", "12a", "99999999999999999999", "1e3"}) {
        EXPECT_FALSE(csv_import_values::parse_integer(bad).has_value()) << bad;
    }
}

TEST(CsvImportValues, TruthValuesInAnyCase)
{
    EXPECT_EQ(csv_import_values::parse_truth(" TRUE "), true);
    EXPECT_EQ(csv_import_values::parse_truth("False"), false);
    EXPECT_FALSE(csv_import_values::parse_truth("yes").has_value());
    EXPECT_FALSE(csv_import_values::parse_truth("1").has_value());
}

TEST(CsvImportValues, GuidsInEveryStandardFormBecomeCanonical)
{
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const std::string_view form : {"0f8fad5b-d9cb-469f-a165-70867728950e", "{0F8FAD5B-D9CB-469F-A165-70867728950E}",
                                        "(0f8fad5b-d9cb-469f-a165-70867728950e)", "0F8FAD5BD9CB469FA16570867728950E",
                                        " 0f8fad5b-d9cb-469f-a165-70867728950e "}) {
        EXPECT_EQ(csv_import_values::canonical_guid(form), canonical) << form;
    }
    for (const std::string_view bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "{0f8fad5b-d9cb-469f-a165-70867728950e)",
                                       "0f8fad5bd9cb-469f-a165-70867728950e-", "zf8fad5b-d9cb-469f-a165-70867728950e"}) {
        EXPECT_FALSE(csv_import_values::canonical_guid(bad).has_value()) << bad;
    }
}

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
