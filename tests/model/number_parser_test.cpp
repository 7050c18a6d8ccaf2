// Numbers typed by users and read from files: refused whenever a text could be read two ways.
#include "model/number_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace Skorvan::DataModels {
namespace {

// One row of the table: a text, the decimal separator in force, and the expected number, where
// nullopt means the text must be refused. The views point at string literals, which live as long
// as the program.
struct decimal_case {
    std::string_view text;
    std::string_view separator;
    std::optional<double> value;
};

class RegionalDecimals : public ::testing::TestWithParam<decimal_case> {};

TEST_P(RegionalDecimals, ReadOnlyWhatCannotBeReadTwoWays)
{
    const auto& c = GetParam();
    // Comparing the optionals checks refusal and value together: nullopt equals only nullopt, so a
    // refused text that yields any number fails. The message names the text and separator of the
    // failing row.
    EXPECT_EQ(number_parser::parse_decimal(c.text, c.separator), c.value) << c.text << " with " << c.separator;
}

// "1,000" with "." is refused because it could mean one or one thousand, while "1,5" with "," has
// one reading. "1e999" has a valid form but exceeds the range of a double.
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

TEST(NumberParser, IntegersAllowWhiteSpaceAndASignOnly)
{
    EXPECT_EQ(number_parser::parse_integer(" 256 "), 256);
    EXPECT_EQ(number_parser::parse_integer("+7"), 7);
    EXPECT_EQ(number_parser::parse_integer("-3"), -3);
    // The twenty nines do not fit in 64 bits, so overflow must give no value instead of a wrapped
    // or clamped one. "1.0" and "1e3" are refused although they stand for whole numbers.
    for (const std::string_view bad : {"", "1.0", "1,000", "+-1", "12a", "99999999999999999999", "1e3"}) {
        EXPECT_FALSE(number_parser::parse_integer(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Skorvan::DataModels
