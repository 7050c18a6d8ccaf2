// The format-text interpreter behind merge values: custom digit patterns and the corners of the
// standard number and date formats, in the invariant culture.

#include "model/date_format_text.h"
#include "model/invariant_culture.h"
#include "model/number_format_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

namespace Skorvan::DataModels {
namespace {

struct number_case {
    double value;
    const char* format;
    std::optional<std::string> expected;
};

TEST(format_number, writes_custom_patterns_and_standard_corners)
{
    const invariant_culture invariant;
    const number_case cases[] = {
        {1234567890, "(###) ###-####", "(123) 456-7890"},
        {12.5, ".00", "12.50"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {0, "0", "0"},
        {7, "000", "007"},
        {1234567, "#,##0", "1,234,567"},
        {1234567, "#,##0,,", "1"},
        {0.256, "0.0%", "25.6%"},
        {-3.14159, "0.00", "-3.14"},
        {-0.001, "0.00", "0.00"},
        {-0.001, "F2", "0.00"},
        {-1234.5, "N1", "-1,234.5"},
        {5, "0 'pcs'", "5 pcs"},
        {5, "0 \\#", "5 #"},
        {5, "0 'open", std::nullopt},
        {0.00001, "", "1E-05"},
        {1.0 / 3, "", "0.333333333333333"},
        {1e20, "", "1E+20"},
        {-0.0, "", "0"},
        {std::nan(""), "F2", "NaN"},
        {-INFINITY, "N0", "-Infinity"},
        {1234.5678, "E", "1.234568E+003"},
        {1234.5678, "e1", "1.2e+003"},
        {0.5, "P", "50.00%"},
        {1, "X", std::nullopt},
        // A value exactly halfway rounds away from zero in every format; one stored a little
        // below the half (2.675) rounds down.
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {12.5, "F0", "13"},
        {0.125, "F2", "0.13"},
        {2.675, "F2", "2.67"},
        {1234.5, "N0", "1,235"},
        {1234.5, "e3", "1.235e+003"},
        {1250, "G2", "1.3E+03"},
        {123456789012344.5, "", "123456789012345"},
        {0.125, "P0", "13%"},
        {1234.5, "00000", "01235"},
        {0.5, "#", "1"},
        {-0.5, "0", "-1"},
        // Sections: positive and zero; negative, with no sign of its own; zero.
        {-1234.5, "#.##;(#.##)", "(1234.5)"},
        {1234.5, "#.##;(#.##)", "1234.5"},
        {0, "#.##;(#.##);zero", "zero"},
        {-0.001, "#.##;(#.##);zero", "zero"},
        {-0.001, "0.00;(0.00)", "0.00"},
        {-5, "0;;zero", "-5"},
        {-5, "0 'a;b'", "-5 a;b"},
        {5, "0;0;0;0", std::nullopt},
        // Exponents: the integer placeholders take the leading digits.
        {1234.5, "0.0E+0", "1.2E+3"},
        {1234.5, "00.00e-00", "12.35e02"},
        {0.00012345, "0.00E+0", "1.23E-4"},
        {1234.5, ".00E0", ".12E4"},
        {0, "0.0E+00", "0.0E+00"},
        {-1234.5, "0.0E+0", "-1.2E+3"},
        {5, "0 Eh", "5 Eh"},
        {5, "0E+0#", std::nullopt},
        {5, "E+0", std::nullopt},
        // The fewest digits that read back as the same number.
        {1234.5, "R", "1234.5"},
        {-0.1, "R", "-0.1"},
        {1.0 / 3, "R", "0.3333333333333333"},
        {1e15, "R", "1E+15"},
        {0.00001, "R", "1E-05"},
    };
    for (const number_case& c : cases) {
        EXPECT_EQ(format_number(c.value, c.format, invariant), c.expected) << c.value << " under " << c.format;
    }
}

struct date_case {
    int hour;
    const char* format;
    std::optional<std::string> expected;
};

TEST(format_date_time, writes_hours_designators_and_literals)
{
    using namespace std::chrono;
    const invariant_culture invariant;
    const date_case cases[] = {
        {0, "h tt", "12 AM"},
        {12, "h t", "12 P"},
        {13, "H:mm", "13:00"},
        {9, "yyyy MMMM dddd", "0987 March Saturday"},
        {9, "y yy", "87 87"},
        {9, "'It''s'", "Its"},
        {9, "\"at\" HH", "at 09"},
        {9, "HH\\", std::nullopt},
        {9, "x", std::nullopt},
        {21, "u", "0987-03-03 21:00:00Z"},
    };
    for (const date_case& c : cases) {
        const merge_date_time value = local_days{year{987} / March / 3} + hours{c.hour};
        EXPECT_EQ(format_date_time(value, c.format, invariant), c.expected) << c.format;
    }
}

}  // namespace
}  // namespace Skorvan::DataModels
