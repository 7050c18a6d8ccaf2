// The script arm setup dialog's widgets, offscreen: the lists start with nothing chosen, the date
// and time may stay empty, a failed check shows its error image and keeps the dialog open, and a
// passed one closes it with the choices.

#include "firing/qt/script_arm_setup_dialog_view.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"
#include "support/manual_time_source.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace Skorvan {
namespace {

// Drives the script arm setup dialog's view the way an operator would: each test builds a fresh
// bench, finds widgets by object name, fills or clicks them, then reads the outcome back. What was
// typed or chosen is read through the view, while the confirmed choices are read from the dialog
// object that the view was built on. Failed checks run as a table of cases through one
// parameterised body, and confirming and the button's wording have tests of their own.
struct setup_dialog_bench {
    template <class Widget>
    Widget* child(const char* name) const
    {
        // EXPECT is used because the fatal ASSERT macros need a void function. An unknown name or
        // wrong widget type therefore records a failure and still returns null, which callers
        // dereference at once.
        auto* found = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The comma expression drops the call's result and yields true, so the call can run as a
    // member initialiser. Members initialise in declaration order and are destroyed in reverse, so
    // the view goes before the dialog and time source beneath it.
    bool application_made = (testing::qt_test_application(), true);  // before any widget
    testing::manual_wall_time_source wall;
    script_arm_setup_dialog dialog{wall};
    script_arm_setup_dialog_view view{dialog, nullptr};
};

TEST(script_arm_setup_dialog_widgets, the_smpte_lists_start_unchosen_and_the_date_and_time_empty)
{
    setup_dialog_bench bench;
    for (const char* list : {"smpte_align_hh", "smpte_align_mm", "smpte_align_ss"}) {
        EXPECT_EQ(bench.child<QComboBox>(list)->currentIndex(), -1) << list;
        EXPECT_EQ(bench.view.selected_index(list), std::nullopt) << list;
    }
    EXPECT_EQ(bench.view.selected_date("start_at_date_picker"), std::nullopt);
    EXPECT_EQ(bench.view.selected_time("start_at_time_picker"), std::nullopt);
    bench.child<QLineEdit>("start_at_date_picker")->setText(QStringLiteral("2026-12-31"));
    bench.child<QLineEdit>("start_at_time_picker")->setText(QStringLiteral("23:55"));
    const auto date = bench.view.selected_date("start_at_date_picker");
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, 2026);
    EXPECT_EQ(date->month, 12);
    EXPECT_EQ(date->day, 31);
    const auto time = bench.view.selected_time("start_at_time_picker");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->hours, 23);
    EXPECT_EQ(time->minutes, 55);
}

struct error_case {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    int page;
    const char* box;  // a text box to fill, or none
    const char* text;
    const char* error_image;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// error_case.
void PrintTo(const error_case& c, std::ostream* os) { *os << c.name; }

class setup_dialog_errors : public ::testing::TestWithParam<error_case> {};

TEST_P(setup_dialog_errors, a_failed_check_shows_its_error_image_and_the_dialog_stays)
{
    const auto& c = GetParam();
    setup_dialog_bench bench;
    bench.view.show();
    bench.child<QTabWidget>("clock_type_pivot")->setCurrentIndex(c.page);
    if (c.box != nullptr) {
        bench.child<QLineEdit>(c.box)->setText(QString::fromLatin1(c.text));
    }
    // Wrapping in std::string compares the characters, not the pointers. The dialog opens on
    // "start now", so the missing date only matters once the dated start is chosen.
    if (std::string(c.error_image) == "start_at_err_image") {
        bench.child<QRadioButton>("start_at_radio_button")->setChecked(true);  // a dated start, with no date
    }
    auto* image = bench.child<QLabel>(c.error_image);
    // isHidden reads the label's own state, whatever its parents show; checking it before the
    // click proves that the click revealed the image.
    EXPECT_TRUE(image->isHidden());
    testing::left_click(*bench.child<QPushButton>("primary_button"));
    EXPECT_FALSE(image->isHidden());
    EXPECT_TRUE(bench.view.isVisible());
}

INSTANTIATE_TEST_SUITE_P(fields, setup_dialog_errors,
                         ::testing::Values(error_case{"script_time_not_a_number", 0, "script_clock_start_at_textbox", "abc",
                                                      "script_clock_start_at_err_image"},
                                           error_case{"no_start_date", 0, nullptr, "", "start_at_err_image"},
                                           error_case{"smpte_unaligned", 2, nullptr, "", "smpte_align_err_image"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(script_arm_setup_dialog_widgets, confirming_a_computer_start_now_closes_with_the_script_time)
{
    setup_dialog_bench bench;
    bench.view.show();
    // Page and start choice stay at their defaults, so the script time is the only input.
    bench.child<QLineEdit>("script_clock_start_at_textbox")->setText(QStringLiteral("12.5"));
    testing::left_click(*bench.child<QPushButton>("primary_button"));
    EXPECT_FALSE(bench.view.isVisible());
    EXPECT_EQ(bench.view.result(), QDialog::Accepted);
    EXPECT_EQ(bench.dialog.result().clock_type, SCRIPT_ARM_CLOCK_TYPE_COMPUTER);
    EXPECT_DOUBLE_EQ(bench.dialog.result().script_clock_start_at, 12.5);
}

TEST(script_arm_setup_dialog_widgets, the_start_now_choice_and_its_confirm_button_say_the_clock_starts_at_once)
{
    setup_dialog_bench bench;
    bench.view.show();
    auto* now = bench.child<QRadioButton>("start_now_radio_button");
    auto* confirm = bench.child<QPushButton>("primary_button");
    EXPECT_TRUE(now->isChecked());
    EXPECT_EQ(now->text().toStdString(), "Start now");
    EXPECT_EQ(confirm->text().toStdString(), "Confirm and start the clock now");

    bench.child<QRadioButton>("start_at_radio_button")->click();
    EXPECT_EQ(confirm->text().toStdString(), "Confirm");
    // Going back to "start now" restores the long wording, so the next change of text can only
    // come from switching the page.
    now->click();
    EXPECT_EQ(confirm->text().toStdString(), "Confirm and start the clock now");
    bench.child<QTabWidget>("clock_type_pivot")->setCurrentIndex(1);
    EXPECT_EQ(confirm->text().toStdString(), "Confirm") << "a timecode clock starts on timecode or by hand";
}

}  // namespace
}  // namespace Skorvan
