/*
 * Turns a QLocale into the culture that text is formatted, cased and compared with. A lookup hands
 * a tag to locale_of_tag, which vets what Qt makes of it, and the public constructor then copies
 * the locale's symbols, names and patterns through conventions_of. Date and time formats pass
 * pattern_from_qt on the way, as Qt's letters differ from ours. The private constructor takes
 * ready conventions instead, which lets the invariant culture pair its own with the C locale. Text
 * is UTF-8 at the interface and QString inside.
 */
#include "platform/qt/qt_culture.h"

#include "model/invariant_culture.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace Skorvan {

namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A view need not end in a null character, so its length goes along.
QString qt_text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

culture_conventions conventions_of(const QLocale& locale)
{
    culture_conventions c;
    c.name = utf8(locale.bcp47Name());
    c.decimal_separator = utf8(locale.decimalPoint());
    c.group_separator = utf8(locale.groupSeparator());
    c.negative_sign = utf8(locale.negativeSign());
    c.percent_symbol = utf8(locale.percent());
    // Qt counts months from 1 and the arrays from 0, so January is month 1 in slot 0.
    for (int month = 1; month <= 12; ++month) {
        c.month_names[static_cast<std::size_t>(month - 1)] = utf8(locale.monthName(month, QLocale::LongFormat));
        c.abbreviated_month_names[static_cast<std::size_t>(month - 1)] = utf8(locale.monthName(month, QLocale::ShortFormat));
    }
    // Slot 0 is Sunday: day 0 asks Qt for 7, and days 1 to 6 pass unchanged.
    for (int day = 0; day < 7; ++day) {
        const int qt_day = day == 0 ? 7 : day;  // Qt counts Monday 1 .. Sunday 7
        c.day_names[static_cast<std::size_t>(day)] = utf8(locale.dayName(qt_day, QLocale::LongFormat));
        c.abbreviated_day_names[static_cast<std::size_t>(day)] = utf8(locale.dayName(qt_day, QLocale::ShortFormat));
    }
    c.am_designator = utf8(locale.amText());
    c.pm_designator = utf8(locale.pmText());
    c.short_date_pattern = qt_culture::pattern_from_qt(locale.dateFormat(QLocale::ShortFormat));
    c.long_date_pattern = qt_culture::pattern_from_qt(locale.dateFormat(QLocale::LongFormat));
    c.short_time_pattern = qt_culture::pattern_from_qt(locale.timeFormat(QLocale::ShortFormat));
    c.long_time_pattern = qt_culture::pattern_from_qt(locale.timeFormat(QLocale::LongFormat));
    // Qt has no month-day or year-month formats: day and month in the order the short date uses.
    const bool day_first = c.short_date_pattern.find('d') < c.short_date_pattern.find('M');
    // "dd.MM.yy" finds 'd' at 0 and 'M' at 3, giving "d MMMM"; "M/d/yy" and "yyyy-MM-dd" find 'M'
    // first, giving "MMMM d".
    c.month_day_pattern = day_first ? "d MMMM" : "MMMM d";
    c.year_month_pattern = "MMMM yyyy";
    return c;
}

// The ASCII bound is needed because QChar also counts letters and digits of other scripts. An
// empty text passes, so callers check the size too.
bool all_of(const QString& text, bool (*test)(QChar))
{
    return std::all_of(text.begin(), text.end(), [test](QChar ch) { return ch.unicode() < 128 && test(ch); });
}

bool is_letter(QChar ch) { return ch.isLetter(); }
bool is_digit(QChar ch) { return ch.isDigit(); }

// language[-Script][-REGION], as in "de", "de-DE", "zh-Hant-TW". QLocale reads any text as some
// locale ("no-such-culture" as Norwegian, "xyz" as C), so the tag is checked part by part and the
// locale Qt makes of it must be the one asked for, not a fallback.
std::optional<QLocale> locale_of_tag(const QString& tag)
{
    // A split yields at least one part, even for an empty text, so takeFirst has something to
    // take. "de_DE" and "de-DE" come out alike.
    QStringList parts = tag.split(QRegularExpression(QStringLiteral("[-_]")));
    const QString language_code = parts.takeFirst();
    if (language_code.size() < 2 || language_code.size() > 3 || !all_of(language_code, is_letter)) {
        return std::nullopt;
    }
    const QLocale::Language language = QLocale::codeToLanguage(language_code);
    QLocale::Script script = QLocale::AnyScript;
    QLocale::Territory territory = QLocale::AnyTerritory;
    // Four letters mark a script: "zh-Hant-TW" gives up "Hant" here and leaves "TW" as the region,
    // while "de-DE" skips this step.
    if (!parts.isEmpty() && parts.front().size() == 4 && all_of(parts.front(), is_letter)) {
        script = QLocale::codeToScript(parts.takeFirst());
        if (script == QLocale::AnyScript) {
            return std::nullopt;
        }
    }
    if (!parts.isEmpty()) {
        const QString region = parts.takeFirst();
        const bool well_formed = (region.size() == 2 && all_of(region, is_letter)) || (region.size() == 3 && all_of(region, is_digit));
        territory = well_formed ? QLocale::codeToTerritory(region) : QLocale::AnyTerritory;
        if (territory == QLocale::AnyTerritory) {
            return std::nullopt;
        }
    }
    // Parts left over refuse the tag, as in "de-DE-1996". AnyLanguage is Qt's answer to a code it
    // does not know.
    if (!parts.isEmpty() || language == QLocale::AnyLanguage || language == QLocale::C) {
        return std::nullopt;
    }
    const QLocale locale(language, script, territory);
    // Only the parts the tag named are compared: "de" takes whatever territory Qt picks, but
    // "de-DE" must come back with that territory.
    const bool as_asked = locale.language() == language && (script == QLocale::AnyScript || locale.script() == script)
                          && (territory == QLocale::AnyTerritory || locale.territory() == territory);
    return as_asked ? std::optional<QLocale>(locale) : std::nullopt;
}

}  // namespace

qt_culture::qt_culture(const QLocale& locale) : qt_culture(locale, conventions_of(locale)) {}

qt_culture::qt_culture(const QLocale& locale, culture_conventions conventions)
    : locale_(locale), collator_(locale), conventions_(std::move(conventions))
{
}

std::shared_ptr<const culture> qt_culture::invariant()
{
    // The constructor used here is private, out of reach of make_shared, hence the plain new.
    return std::shared_ptr<const culture>(
        new qt_culture(QLocale::c(), DataModels::invariant_culture::invariant_conventions()));
}

std::string qt_culture::to_upper(std::string_view text) const { return utf8(locale_.toUpper(qt_text(text))); }

std::string qt_culture::to_lower(std::string_view text) const { return utf8(locale_.toLower(qt_text(text))); }

int qt_culture::compare(std::string_view a, std::string_view b) const
{
    return collator_.compare(qt_text(a), qt_text(b));
}

std::string qt_culture::pattern_from_qt(const QString& qt_format)
{
    // The marker mostly follows the hour, so it is sought before the walk begins: "h:mm AP" keeps
    // its 'h', while "h:mm" becomes "H:mm".
    const bool twelve_hour = qt_format.contains(QLatin1String("AP"), Qt::CaseInsensitive)
                             || qt_format.contains(QLatin1Char('A')) || qt_format.contains(QLatin1Char('a'));
    QString result;
    for (qsizetype i = 0; i < qt_format.size(); ++i) {
        const QChar ch = qt_format[i];
        if (ch == QLatin1Char('\'')) {
            const qsizetype close = qt_format.indexOf(QLatin1Char('\''), i + 1);
            // Quoted text is copied with its quotes and its letters are not mapped. In "d 'de'
            // MMMM" the quotes stand at 2 and 5, so four characters are copied and the walk goes
            // on after them. An unclosed quote takes the rest of the format.
            const qsizetype end = close < 0 ? qt_format.size() - 1 : close;
            result += qt_format.mid(i, end - i + 1);
            i = end;
        } else if (ch == QLatin1Char('h')) {
            result += twelve_hour ? QLatin1Char('h') : QLatin1Char('H');
        } else if (ch == QLatin1Char('A') || ch == QLatin1Char('a')) {
            // "AP" and "ap" are one marker, so the second letter is skipped; a lone 'A' gives "tt"
            // as well.
            if (i + 1 < qt_format.size() && qt_format[i + 1].toUpper() == QLatin1Char('P')) {
                ++i;
            }
            result += QLatin1String("tt");
        } else if (ch == QLatin1Char('t')) {
            while (!result.isEmpty() && result.back() == QLatin1Char(' ')) {
                result.chop(1);  // the zone and the space before it
            }
        } else {
            result += ch;
        }
    }
    // A zone at the front leaves its following space behind, which the trim removes.
    return utf8(result.trimmed());
}

// Built anew on each call, so a culture already handed out keeps its conventions when the default
// locale changes.
std::shared_ptr<const culture> qt_culture_lookup::current() const { return std::make_shared<qt_culture>(QLocale()); }

std::shared_ptr<const culture> qt_culture_lookup::find(std::string_view name) const
{
    // Caught before the tag is parsed, since locale_of_tag would refuse an empty name as too
    // short.
    if (name.empty()) {
        return qt_culture::invariant();
    }
    const std::optional<QLocale> locale = locale_of_tag(qt_text(name));
    return locale ? std::make_shared<qt_culture>(*locale) : nullptr;
}

}  // namespace Skorvan
