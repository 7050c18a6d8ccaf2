/*
 * Pins exact results of the helpers that wrap and mirror angles, round cue times, describe angles
 * in words, format numbers and compare text. The helpers are called directly with literal values,
 * many of them from small tables whose failure messages print the input. The one shared state is
 * the current number formatter, which descriptive_angle reads and which a test must put back after
 * changing it.
 */
#include "model/angle_helper.h"
#include "model/number_formatter.h"
#include "model/sequence.h"
#include "model/sequence_math.h"
#include "model/text_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Skorvan::DataModels {
namespace {

TEST(PositiveModulo, IntegersWrapIntoZeroToNMinusOne)
{
    struct modulo_case {
        std::int32_t a, n, expected;
    };
    // The % operator keeps the sign of the dividend, so -7 % 3 is -1 and needs 3 added to give 2.
    // The two extreme values check that this correction does not overflow.
    for (const auto& c : {modulo_case{5, 3, 2}, modulo_case{-1, 3, 2}, modulo_case{-3, 3, 0}, modulo_case{-7, 3, 2},
                          modulo_case{0, 1, 0}, modulo_case{std::numeric_limits<std::int32_t>::min(), 7, 5},
                          modulo_case{std::numeric_limits<std::int32_t>::max(), 10, 7}}) {
        EXPECT_EQ(positive_modulo(c.a, c.n), c.expected) << c.a << " mod " << c.n;
    }
}

TEST(PositiveModulo, DoublesWrapAnglesIntoAFullTurn)
{
    struct modulo_case {
        double a, expected;
    };
    for (const auto& c : {modulo_case{-30.0, 330.0}, modulo_case{370.0, 10.0}, modulo_case{360.0, 0.0},
                          modulo_case{-720.0, 0.0}, modulo_case{45.5, 45.5}}) {
        EXPECT_EQ(positive_modulo(c.a, 360.0), c.expected) << c.a;
    }
    // Adding 360 to so small a negative remainder rounds to exactly 360.0, which lies outside the
    // range, so the result needs a further correction.
    const double tiny = positive_modulo(-1e-20, 360.0);
    EXPECT_TRUE(tiny >= 0.0 && tiny < 360.0);
}

TEST(PositiveModulo, ModulusZeroIsAReportedError)
{
    // Integer division by zero is undefined and fmod would give NaN, so both overloads must test
    // the modulus first.
    EXPECT_THROW(positive_modulo(4, 0), std::domain_error);
    EXPECT_THROW(positive_modulo(4.0, 0.0), std::domain_error);
}

TEST(AngleMirror, MirrorsLeftToRight)
{
    struct mirror_case {
        double angle, expected;
    };
    // The mirror is 180 minus the angle, wrapped into a full turn: 200 gives -20, which becomes
    // 340.
    for (const auto& c : {mirror_case{30, 150}, mirror_case{200, 340}, mirror_case{0, 180}, mirror_case{180, 0},
                          mirror_case{90, 90}, mirror_case{270, 270}}) {
        EXPECT_EQ(sequence::angle_mirror_horizontal(c.angle), c.expected) << c.angle;
    }
}

TEST(CueTimeRounding, HalvesGoToTheEvenThousandth)
{
    struct rounding_case {
        double value, expected;
    };
    // 0.0625 and 0.1875 are exact in binary, so they are true ties: 62.5 goes to 62 and 187.5 to
    // 188.
    for (const auto& c : {rounding_case{0.0625, 0.062}, rounding_case{0.1875, 0.188}, rounding_case{2.0004, 2.0},
                          rounding_case{2.0006, 2.001}, rounding_case{-0.0625, -0.062}, rounding_case{1.0, 1.0}}) {
        EXPECT_EQ(round_to_thousandths_half_even(c.value), c.expected) << c.value;
    }
    EXPECT_TRUE(std::isnan(round_to_thousandths_half_even(std::nan(""))));
}

TEST(DescriptiveAngle, NamesTheSideAndTheElevation)
{
    struct angle_case {
        double angle;
        const char* text;
    };
    // The number is the distance from the horizontal on the named side: 120 gives 180 - 120 = 60
    // and 300 gives 360 - 300 = 60. Only the exact quarter angles get a bare name, and -10 is not
    // wrapped first.
    for (const auto& c : {angle_case{0, "HARD LEFT"}, angle_case{90, "UP"}, angle_case{180, "HARD RIGHT"},
                          angle_case{270, "DOWN"}, angle_case{30, "LEFT 30"}, angle_case{89.5, "LEFT 89.5"},
                          angle_case{120, "RIGHT 60"}, angle_case{200, "DOWN/RIGHT 20"},
                          angle_case{300, "DOWN/LEFT 60"}, angle_case{359, "DOWN/LEFT 1"},
                          angle_case{-10, "LEFT -10"}, angle_case{0.1, "LEFT 0.1"}}) {
        EXPECT_EQ(angle_helper::descriptive_angle(c.angle), c.text) << c.angle;
    }
}

TEST(NumberFormatter, GeneralTextWithTheUsersDecimalSeparator)
{
    const number_formatter dot;
    EXPECT_EQ(dot.general(89.5), "89.5");
    EXPECT_EQ(dot.general(0.1), "0.1");
    EXPECT_EQ(dot.general(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(dot.general(1e-5), "1E-05");
    EXPECT_EQ(dot.general(-0.0), "0");
    EXPECT_EQ(dot.general(std::nan("")), "NaN");
    EXPECT_EQ(dot.general(12), "12");

    const number_formatter comma(",");
    EXPECT_EQ(comma.general(89.5), "89,5");

    // The current formatter is shared by the whole process, so it is reset below to keep the comma
    // out of later tests.
    number_formatter::set_current(comma);
    EXPECT_EQ(angle_helper::descriptive_angle(120.5), "RIGHT 59,5");
    number_formatter::set_current(number_formatter());
    EXPECT_EQ(angle_helper::descriptive_angle(120.5), "RIGHT 59.5");
}

TEST(TextCompare, IgnoresCaseCharacterByCharacter)
{
    EXPECT_TRUE(text_compare::equals_ignore_case("Stage Left", "STAGE LEFT"));
    EXPECT_TRUE(text_compare::equals_ignore_case("Bühne", "BÜHNE"));
    EXPECT_FALSE(text_compare::equals_ignore_case("Stage", "Stage "));
    // Neither byte is valid UTF-8. Replacing both with one substitute character before comparing
    // would wrongly make them equal.
    EXPECT_FALSE(text_compare::equals_ignore_case("\xFF", "\xFE"));
    EXPECT_TRUE(text_compare::contains_ignore_case("Shell 75mm/3in", "shell"));
    EXPECT_TRUE(text_compare::contains_ignore_case("anything", ""));
    EXPECT_FALSE(text_compare::contains_ignore_case("Cake", "shell"));
}

}  // namespace
}  // namespace Skorvan::DataModels
