#pragma once

#include "model/culture.h"

#include <QCollator>
#include <QLocale>

namespace Skorvan {

// A culture over a QLocale: its number symbols, names and date patterns, its casing, and
// ordering by QCollator.
class qt_culture : public culture {
public:
    explicit qt_culture(const QLocale& locale);
    // The invariant culture's conventions with the C locale's casing and ordering.
    static std::shared_ptr<const culture> invariant();

    const culture_conventions& conventions() const override { return conventions_; }
    std::string to_upper(std::string_view text) const override;
    std::string to_lower(std::string_view text) const override;
    int compare(std::string_view a, std::string_view b) const override;

    // A Qt date or time format ("h:mm AP", "dd.MM.yy t") in our pattern letters ("h:mm tt",
    // "dd.MM.yy"): Qt's "h" is a 24-hour hour unless an AM/PM marker follows, and "t" is a zone.
    static std::string pattern_from_qt(const QString& qt_format);

private:
    qt_culture(const QLocale& locale, culture_conventions conventions);

    QLocale locale_;
    QCollator collator_;
    culture_conventions conventions_;
};

// Cultures by language tag ("de-DE", "en"); the current one is the application's default locale
// at the time of the call. A tag Qt does not know is refused, never answered with the C locale.
class qt_culture_lookup : public culture_lookup {
public:
    std::shared_ptr<const culture> current() const override;
    std::shared_ptr<const culture> find(std::string_view name) const override;
};

}  // namespace Skorvan
