/*
 * Builds the timecode options dialog from a small state number and drives it purely through its
 * child widgets, without showing it or running its event loop. The fixture makes sure a
 * QApplication exists, then its lookup helpers find buttons by object name inside the dialog under
 * test. Each test compares what the buttons show with what get_mode() or result() reports, so the
 * widgets and the dialog's own answer are held to agree.
 */
#include "firing/qt/timecode_options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstdlib>

namespace Skorvan {
namespace {

// Created on the first call and shared by every later one, since Qt allows one application object
// per process while gtest builds a new fixture for each test.
QApplication& application()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does; locals
    // would dangle.
    static int argc = 1;
    static char name[] = "firing_qt_test";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while the application is constructed, so this has to come
    // first. A value already set in the environment wins.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Never deleted, so no Qt teardown runs during static destruction.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Indexed by the numeric value of timecode_options, so the order here must follow the enum.
constexpr std::array<const char*, 4> radio_names{"timecode_mono_radio_button", "timecode_only_radio_button",
                                                 "timecode_multi_radio_button", "timecode_multi_mono_radio_button"};

class timecode_options_dialog_test : public ::testing::Test {
protected:
    // Gives null when no child has that name and type.
    static QRadioButton* radio(const timecode_options_dialog& dialog, timecode_options mode)
    {
        return dialog.findChild<QRadioButton*>(QString::fromLatin1(radio_names[static_cast<std::size_t>(mode)]));
    }
    static QPushButton* button(const timecode_options_dialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QApplication& app = application();  // before any widget
};

TEST_F(timecode_options_dialog_test, without_audio_only_the_timecode_alone_is_offered_and_selected)
{
    timecode_options_dialog_state state(0);
    timecode_options_dialog dialog(state);
    for (const auto mode : {TIMECODE_OPTION_MONO, TIMECODE_OPTION_MULTI, TIMECODE_OPTION_MULTI_MONO}) {
        // ASSERT leaves the test here, before the next lines dereference a null pointer.
        ASSERT_NE(radio(dialog, mode), nullptr);
        EXPECT_FALSE(radio(dialog, mode)->isEnabled()) << mode;
        EXPECT_FALSE(radio(dialog, mode)->isChecked()) << mode;
    }
    EXPECT_TRUE(radio(dialog, TIMECODE_OPTION_NONE)->isEnabled());
    EXPECT_TRUE(radio(dialog, TIMECODE_OPTION_NONE)->isChecked());
    EXPECT_EQ(dialog.get_mode(), TIMECODE_OPTION_NONE);
    EXPECT_TRUE(button(dialog, "primary_button")->isEnabled());
}

TEST_F(timecode_options_dialog_test, with_mono_audio_the_multi_choice_is_disabled)
{
    timecode_options_dialog_state state(1);
    timecode_options_dialog dialog(state);
    EXPECT_FALSE(radio(dialog, TIMECODE_OPTION_MULTI)->isEnabled());
    EXPECT_TRUE(radio(dialog, TIMECODE_OPTION_MULTI_MONO)->isEnabled());
    EXPECT_TRUE(radio(dialog, TIMECODE_OPTION_MONO)->isChecked());
    EXPECT_EQ(dialog.get_mode(), TIMECODE_OPTION_MONO);
}

TEST_F(timecode_options_dialog_test, clicking_a_choice_changes_the_mode_and_export_accepts)
{
    timecode_options_dialog_state state(2);
    timecode_options_dialog dialog(state);
    radio(dialog, TIMECODE_OPTION_MULTI)->click();
    EXPECT_EQ(dialog.get_mode(), TIMECODE_OPTION_MULTI);
    EXPECT_FALSE(radio(dialog, TIMECODE_OPTION_MONO)->isChecked());
    radio(dialog, TIMECODE_OPTION_MULTI_MONO)->click();
    EXPECT_EQ(dialog.get_mode(), TIMECODE_OPTION_MULTI_MONO);

    button(dialog, "primary_button")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.get_mode(), TIMECODE_OPTION_MULTI_MONO);
}

TEST_F(timecode_options_dialog_test, cancel_rejects_and_a_disabled_choice_cannot_be_clicked)
{
    timecode_options_dialog_state state(1);
    timecode_options_dialog dialog(state);
    // click() does nothing on a disabled button, so the mode stays at the initial mono choice.
    radio(dialog, TIMECODE_OPTION_MULTI)->click();
    EXPECT_EQ(dialog.get_mode(), TIMECODE_OPTION_MONO);
    button(dialog, "secondary_button")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace Skorvan
