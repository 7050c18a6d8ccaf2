#pragma once

// A culture: how numbers, dates and times are written, and how texts are cased and ordered, for
// one language and region. Texts are UTF-8. The format-text interpreter of the core
// (model/number_format_text.h, model/date_format_text.h) reads the conventions; the Qt side
// (platform/qt/qt_culture.h) fills them from the platform's locale data.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace Skorvan {

struct culture_conventions {
    std::string name;  // the language tag it was looked up by, "" for the invariant culture

    std::string decimal_separator = ".";
    std::string group_separator = ",";
    std::string negative_sign = "-";
    std::string percent_symbol = "%";
    std::string nan_symbol = "NaN";
    std::string positive_infinity_symbol = "Infinity";
    std::string negative_infinity_symbol = "-Infinity";

    std::array<std::string, 12> month_names;  // January first
    std::array<std::string, 12> abbreviated_month_names;
    std::array<std::string, 7> day_names;  // Sunday first
    std::array<std::string, 7> abbreviated_day_names;
    std::string am_designator = "AM";
    std::string pm_designator = "PM";

    // Custom date patterns (yyyy MM dd HH mm ss tt ... with quoted literals) behind the standard
    // one-letter date formats.
    std::string short_date_pattern;   // "d"
    std::string long_date_pattern;    // "D"
    std::string short_time_pattern;   // "t"
    std::string long_time_pattern;    // "T"
    std::string month_day_pattern;    // "M"
    std::string year_month_pattern;   // "Y"
};

class culture {
public:
    virtual ~culture() = default;

    virtual const culture_conventions& conventions() const = 0;
    virtual std::string to_upper(std::string_view text) const = 0;
    virtual std::string to_lower(std::string_view text) const = 0;
    // Negative when a sorts before b, 0 when they sort together, positive when after.
    virtual int compare(std::string_view a, std::string_view b) const = 0;
};

class culture_lookup {
public:
    virtual ~culture_lookup() = default;

    // The user's culture at the moment of the call.
    virtual std::shared_ptr<const culture> current() const = 0;
    // The culture of a language tag such as "de-DE"; "" gives the invariant culture. A name no
    // culture has gives nullptr, never a stand-in culture.
    virtual std::shared_ptr<const culture> find(std::string_view name) const = 0;
};

}  // namespace Skorvan
