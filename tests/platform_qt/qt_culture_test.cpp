// Cultures from Qt's locale data behind the merge values: lookup by tag, the invariant culture,
// the application's locale as the current culture, and Qt's formats in our pattern letters.

#include "model/date_format_text.h"
#include "model/merge_criteria.h"
#include "model/merge_cultures.h"
#include "model/merge_value.h"
#include "model/number_format_text.h"
#include "platform/qt/qt_culture.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <chrono>
#include <memory>

namespace Skorvan {
namespace {

using namespace DataModels;

// The default QLocale and the installed culture lookup are both shared by the whole process, so
// the fixture sets them up before each test and undoes them afterwards; a test may then change the
// default locale freely.
class qt_culture_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A default-constructed QLocale copies the current default, so this must run before a test
        // changes it.
        saved_ = QLocale();
        merge_cultures::install(std::make_shared<qt_culture_lookup>());
    }
    void TearDown() override
    {
        QLocale::setDefault(saved_);
        merge_cultures::install(nullptr);
    }

    QLocale saved_;
};

// A Sunday, with an hour that differs between the 12 and 24 hour clocks (9 and 21) and
// single-digit minutes and seconds that show zero padding.
merge_date_time evening()
{
    using namespace std::chrono;
    return local_days{year{2026} / December / 27} + hours{21} + minutes{5} + seconds{3};
}

TEST_F(qt_culture_test, looks_cultures_up_by_language_tag_and_refuses_unknown_ones)
{
    const qt_culture_lookup lookup;
    ASSERT_NE(lookup.find("de-DE"), nullptr);
    EXPECT_EQ(lookup.find("de-DE")->conventions().decimal_separator, ",");
    EXPECT_EQ(lookup.find("en-US")->conventions().month_names[11], "December");
    EXPECT_EQ(lookup.find("de")->conventions().day_names[0], "Sonntag");
    EXPECT_EQ(lookup.find("no-such-culture"), nullptr);
    // Near misses are refused, not matched to something close: de-XX has a known language but no
    // such region, and Hans is a script without a language. QLocale itself falls back to another
    // locale for names it cannot match, so the lookup has to detect this.
    for (const char* unknown : {"C", "xyz", "de-XX", "de-US-extra", "12", "de-", "Hans"}) {
        EXPECT_EQ(lookup.find(unknown), nullptr) << unknown;
    }
    EXPECT_NE(lookup.find("zh-Hant-TW"), nullptr);
    EXPECT_NE(lookup.find("en_GB"), nullptr);
    ASSERT_NE(lookup.find(""), nullptr);
    EXPECT_EQ(lookup.find("")->conventions().short_date_pattern, "MM/dd/yyyy");
}

TEST_F(qt_culture_test, renders_merge_values_in_the_current_a_named_and_the_invariant_culture)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const number_merge_value number(1234.5);
    EXPECT_EQ(number.get_value(""), "1234,5");
    // Text after the colon names the culture. N2 alone follows the current German locale and gives
    // 1.234,50, N2:en-US gives 1,234.50, and a colon with nothing after it selects the invariant
    // culture.
    EXPECT_EQ(number.get_value("N2"), "1.234,50");
    EXPECT_EQ(number.get_value("N2:en-US"), "1,234.50");
    EXPECT_EQ(number.get_value("N2:"), "1,234.50");
    EXPECT_EQ(number.get_value("N2:no-such-culture"), "NUMBER_FORMAT_ERROR");
    // For a list, the part before the colon is the separator and the part after it the number
    // format, so 1.5 and 2 become 1,5 and 2,0 joined by a semicolon and a space.
    EXPECT_EQ(number_list_merge_value({1.5, 2}).get_value("; :F1"), "1,5; 2,0");

    const date_merge_value date(evening());
    EXPECT_EQ(date.get_value("d"), "27.12.26");
    EXPECT_EQ(date.get_value("dddd, d. MMMM yyyy"), "Sonntag, 27. Dezember 2026");
    EXPECT_EQ(date.get_value("t:en-US"), "9:05 PM");
    EXPECT_EQ(date.get_value("T:"), "21:05:03");

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(number.get_value("N2"), "1,234.50");  // the locale at the time of the call
    EXPECT_EQ(date.get_value("d"), "12/27/26");
}

TEST_F(qt_culture_test, cases_and_orders_by_the_culture)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Uppercasing ß yields SS, so the result has one letter more than the input and cannot be made
    // letter by letter in place.
    EXPECT_EQ(text_merge_value("Größe über").get_value("C"), "GRÖSSE ÜBER");
    EXPECT_EQ(text_merge_value("ÄPFEL").get_value("c"), "äpfel");
    const merge_sort_criterion ascending("k", SortDirection::Ascending);
    // By code point Ä comes after B; only the culture's own order puts it with A.
    EXPECT_LT(text_merge_value("Äpfel").compare_to(text_merge_value("Birnen"), ascending), 0);
    EXPECT_GT(text_merge_value("zebra").compare_to(text_merge_value("Apfel"), ascending), 0);
}

TEST(qt_culture_patterns, reads_qt_formats_in_our_letters)
{
    struct pattern_case {
        const char* qt;
        const char* ours;
    };
    // Qt reads h as a 24-hour value when the format has no AP, so hh:mm becomes HH:mm while h:mm
    // AP keeps its h. The zone letter t is dropped with the space before it, and quoted text
    // passes through unchanged.
    const pattern_case cases[] = {
        {"h:mm AP", "h:mm tt"}, {"h:mm:ss AP t", "h:mm:ss tt"}, {"HH:mm:ss t", "HH:mm:ss"},
        {"hh:mm", "HH:mm"},     {"dd.MM.yy", "dd.MM.yy"},       {"d 'de' MMMM", "d 'de' MMMM"},
    };
    for (const pattern_case& c : cases) {
        EXPECT_EQ(qt_culture::pattern_from_qt(QString::fromUtf8(c.qt)), c.ours) << c.qt;
    }
}

}  // namespace
}  // namespace Skorvan
