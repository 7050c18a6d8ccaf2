/*
 * Tests the pairing of a dialog's logic with its Qt view, using a small name dialog made for the
 * purpose. Registration ties the logic type to the view type; show then opens the matching view
 * for a logic object. A press in the view asks the logic's button_pressed, and only a true answer
 * closes the view and reports the button. Escape and dismiss skip that question and report
 * dismissed.
 */
#include "platform/qt/qt_logic_dialog_service.h"

#include "platform_qt/qt_test_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;

class name_dialog final : public logic_dialog {
public:
    // Returning false keeps the view open. Only the primary button with an empty name is refused,
    // and each press is recorded either way.
    bool button_pressed(logic_dialog_result button) override
    {
        presses.push_back(button);
        return button != logic_dialog_result::primary || !name.empty();
    }
    std::string name;
    std::vector<logic_dialog_result> presses;
};

class name_dialog_view final : public logic_dialog_view {
public:
    name_dialog_view(name_dialog& logic, QWidget* parent) : logic_dialog_view(logic, parent), logic_(logic)
    {
        auto* layout = new QVBoxLayout(this);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("name_box"));
        // textChanged also fires for setText, unlike textEdited, so text set by a test reaches the
        // logic just as typing does.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { logic_.name = text.toStdString(); });
        auto* confirm = new QPushButton(QStringLiteral("Confirm"), this);
        confirm->setObjectName(QStringLiteral("primary_button"));
        connect(confirm, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
        layout->addWidget(box);
        layout->addWidget(confirm);
    }

private:
    // Holds the logic under its concrete type, which gives the view access to name.
    name_dialog& logic_;
};

class qt_logic_dialog_service_test : public ::testing::Test {
protected:
    qt_logic_dialog_service_test() { service.register_view<name_dialog, name_dialog_view>(); }

    void show()
    {
        service.show(dialog, [this](logic_dialog_result r) { results.push_back(r); });
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_NE(service.open_dialog(), nullptr);
    }
    QPushButton* confirm() const { return service.open_dialog()->findChild<QPushButton*>(QStringLiteral("primary_button")); }

    QApplication& app = testing::qt_test_application();  // before any widget
    QWidget window;
    qt_logic_dialog_service service{&window};
    name_dialog dialog;
    std::vector<logic_dialog_result> results;
};

TEST_F(qt_logic_dialog_service_test, a_refused_confirm_keeps_the_view_open_and_a_good_one_closes_it)
{
    show();
    confirm()->click();
    // The name is still empty, so the press is refused: nothing is reported and the view stays.
    EXPECT_TRUE(results.empty());
    ASSERT_NE(service.open_dialog(), nullptr);

    service.open_dialog()->findChild<QLineEdit*>(QStringLiteral("name_box"))->setText(QStringLiteral("P1"));
    confirm()->click();

    EXPECT_THAT(results, ElementsAre(logic_dialog_result::primary));
    EXPECT_EQ(dialog.name, "P1");
}

TEST_F(qt_logic_dialog_service_test, escape_and_dismiss_close_without_running_a_handler)
{
    show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(service.open_dialog(), &escape);
    // Shows the same logic object a second time, now that Escape has closed its first view.
    show();
    service.dismiss(dialog);

    EXPECT_THAT(results, ElementsAre(logic_dialog_result::dismissed, logic_dialog_result::dismissed));
    // An empty list proves that button_pressed was not asked on either way out.
    EXPECT_TRUE(dialog.presses.empty());
}

TEST_F(qt_logic_dialog_service_test, a_dialog_kind_without_a_view_is_refused)
{
    class unknown final : public logic_dialog {
    public:
        bool button_pressed(logic_dialog_result) override { return true; }
    } other;
    // No view was registered for this type, so show throws instead of opening a dialog.
    EXPECT_THROW(service.show(other, {}), std::logic_error);
}

}  // namespace
}  // namespace Skorvan
