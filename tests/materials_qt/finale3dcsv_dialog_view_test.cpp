// The Finale 3D import options drawn by the Qt logic dialog service: Import stays disabled while a
// box is in error, the igniter buttons and the pulse box follow each other, and Import hands the
// typed id and pulse to the firing page.
#include "materials/qt/finale3dcsv_dialog_view.h"

#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <stdexcept>
#include <string>

namespace Skorvan {
namespace {

class finale3dcsv_dialog_view_test : public ::testing::Test {
protected:
    finale3dcsv_dialog_view_test()
    {
        service.register_view<finale3dcsv_dialog, finale3dcsv_dialog_view>();
        service.show(dialog, [this](logic_dialog_result r) { result = r; });
    }

    template <class Widget>
    Widget& control(const char* name) const
    {
        return testing::named_child<Widget>(*service.open_dialog(), name);
    }

    bool import_enabled() const { return control<QPushButton>("primary_button").isEnabled(); }
    bool marked(const char* image) const { return !control<QLabel>(image).isHidden(); }

    QApplication& app = testing::qt_test_application();
    QWidget window;
    qt_logic_dialog_service service{&window};
    finale3dcsv_dialog dialog;
    std::optional<logic_dialog_result> result;
};

TEST_F(finale3dcsv_dialog_view_test, import_is_disabled_while_a_box_is_in_error)
{
    EXPECT_EQ(control<QLineEdit>("firing_pulse_textbox").text().toStdString(), "0.05");
    EXPECT_TRUE(marked("ffid_err_image")) << "an empty id cannot be read";
    EXPECT_FALSE(import_enabled());

    control<QLineEdit>("ffid_text_box").setText(QStringLiteral("1234"));
    EXPECT_FALSE(marked("ffid_err_image"));
    EXPECT_TRUE(import_enabled());
    EXPECT_TRUE(control<QRadioButton>("igniter_used_ematch_radio_button").isChecked());

    control<QLineEdit>("firing_pulse_textbox").setText(QStringLiteral("0"));
    EXPECT_TRUE(marked("firing_pulse_err_image")) << "a pulse of 0 would fire nothing";
    EXPECT_FALSE(import_enabled());

    control<QLineEdit>("ffid_text_box").setText(QStringLiteral("70000"));
    EXPECT_TRUE(marked("ffid_err_image"));
    EXPECT_FALSE(import_enabled());
}

TEST_F(finale3dcsv_dialog_view_test, the_talon_button_sets_a_two_second_pulse_that_import_hands_over)
{
    control<QLineEdit>("ffid_text_box").setText(QStringLiteral("77"));
    testing::left_click(control<QRadioButton>("igniter_used_talon_radio_button"));
    EXPECT_EQ(control<QLineEdit>("firing_pulse_textbox").text().toStdString(), "2");
    ASSERT_TRUE(import_enabled());

    testing::left_click(control<QPushButton>("primary_button"));
    app.processEvents();
    EXPECT_EQ(result, logic_dialog_result::primary);
    EXPECT_EQ(dialog.firing_file_id, 77);
    EXPECT_DOUBLE_EQ(dialog.firing_pulse, 2.0);
}

}  // namespace
}  // namespace Skorvan
