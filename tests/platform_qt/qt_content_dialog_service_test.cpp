/*
 * Opens dialogs through the service, works their widgets as a user would and checks what comes
 * back to the caller. The fixture holds a parent window, the service and a list of results; tests
 * find widgets by object name below open_dialog() and click them, send a key or reject the dialog.
 * The shared completion stores each result as an int: 0 for the close button, 1 for the primary
 * and 2 for the secondary. show returns while its dialog is still open, and a request made
 * meanwhile waits until that dialog is answered.
 */
#include "platform/qt/qt_content_dialog_service.h"

#include "platform_qt/qt_test_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <optional>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;

class qt_content_dialog_service_test : public ::testing::Test {
protected:
    // Fills in all three button texts, because a button without text is not built at all.
    content_dialog_request arming_request() const
    {
        content_dialog_request request;
        request.title = "Arming error.";
        request.content = "Unit address (UA): 3";
        request.primary_button_text = "Retry";
        request.secondary_button_text = "Abort";
        request.close_button_text = "Ignore";
        return request;
    }

    // Searches afresh on each call, since the open dialog changes between steps. Null can mean
    // either that no dialog is open or that the open one lacks this button.
    QPushButton* button(const char* name) const
    {
        return service.open_dialog() ? service.open_dialog()->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    }

    // Members are built in declaration order, so moving this below window would create a QWidget
    // with no QApplication, which Qt aborts on.
    QApplication& app = testing::qt_test_application();  // before any widget
    QWidget window;
    // Receives the address of window and so is declared after it; destruction runs in reverse,
    // which ends the service while its window still exists.
    qt_content_dialog_service service{&window};
    std::vector<int> results;
    // Appends instead of overwriting, so a completion called twice for one dialog would fail the
    // ElementsAre checks.
    content_dialog_service::completion record = [this](content_dialog_result r) { results.push_back(static_cast<int>(r)); };
};

TEST_F(qt_content_dialog_service_test, shows_the_title_the_text_and_the_three_buttons)
{
    service.show(arming_request(), record);
    QDialog* dialog = service.open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Arming error."));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("content_dialog_text"))->text(), QStringLiteral("Unit address (UA): 3"));
    EXPECT_EQ(button("primary_button")->text(), QStringLiteral("Retry"));
    EXPECT_TRUE(button("primary_button")->isDefault());
    EXPECT_EQ(button("secondary_button")->text(), QStringLiteral("Abort"));
    EXPECT_EQ(button("close_button")->text(), QStringLiteral("Ignore"));
    dialog->reject();
}

TEST_F(qt_content_dialog_service_test, each_button_gives_its_result)
{
    struct case_row {
        const char* button;
        int result;
    };
    for (const case_row row : {case_row{"primary_button", 1}, case_row{"secondary_button", 2}, case_row{"close_button", 0}}) {
        // Without this the second row would see {1, 2} and fail against its single expected 2.
        results.clear();
        service.show(arming_request(), record);
        ASSERT_NE(button(row.button), nullptr) << row.button;
        button(row.button)->click();
        EXPECT_THAT(results, ElementsAre(row.result)) << row.button;
        // The service has let go of the dialog by the time click() returns, before any posted
        // event is handled.
        EXPECT_EQ(service.open_dialog(), nullptr);
        testing::process_posted_events();
    }
}

TEST_F(qt_content_dialog_service_test, escape_counts_as_the_close_button)
{
    service.show(arming_request(), record);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once, so the result can be checked on the next line without running an
    // event loop.
    QCoreApplication::sendEvent(service.open_dialog(), &escape);
    EXPECT_THAT(results, ElementsAre(0));
}

TEST_F(qt_content_dialog_service_test, buttons_without_text_are_left_out)
{
    service.show(make_dismiss_dialog("File load error.", "The file could not be read."), record);
    // A null button would also come from having no dialog open; finding the close button below
    // rules that out.
    EXPECT_EQ(button("primary_button"), nullptr);
    EXPECT_EQ(button("secondary_button"), nullptr);
    ASSERT_NE(button("close_button"), nullptr);
    EXPECT_EQ(button("close_button")->text(), QStringLiteral("Dismiss"));
    button("close_button")->click();
    EXPECT_THAT(results, ElementsAre(0));
}

TEST_F(qt_content_dialog_service_test, a_message_longer_than_the_screen_scrolls_and_keeps_its_button_on_it)
{
    struct case_row {
        int lines;
        bool scrolls;
    };
    // Three lines fit without a scroll area, while 2000 are taller than the screen and need one.
    for (const case_row row : {case_row{3, false}, case_row{2000, true}}) {
        std::string content;
        for (int line = 1; line <= row.lines; ++line) {
            // The running number makes every line different and the last one also ends in a
            // newline, so the comparison with the label catches lost, repeated or trimmed lines.
            content += "Position unknown: Left (sequence " + std::to_string(line) + ")\n";
        }
        service.show(make_dismiss_dialog("Sequence restore failure.", content), record);
        QDialog* dialog = service.open_dialog();
        ASSERT_NE(dialog, nullptr);
        const auto* text = dialog->findChild<QLabel*>(QStringLiteral("content_dialog_text"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text().toStdString(), content) << "the whole message, scrolled or not";
        EXPECT_EQ(dialog->findChild<QScrollArea*>() != nullptr, row.scrolls) << row.lines;
        // availableGeometry() already excludes space reserved for panels and task bars, so the
        // dialog is held to the usable part of the screen.
        EXPECT_LE(dialog->height(), dialog->screen()->availableGeometry().height()) << row.lines;
        dialog->reject();
        testing::process_posted_events();
    }
}

TEST_F(qt_content_dialog_service_test, a_second_dialog_waits_for_the_first_to_close)
{
    service.show(arming_request(), record);
    QDialog* first = service.open_dialog();
    service.show(make_dismiss_dialog("Second", "after the first"), record);
    // The same pointer shows that the second request neither replaced the first dialog nor opened
    // over it.
    EXPECT_EQ(service.open_dialog(), first);

    // Answers the first dialog and opens the waiting one within the same call, so no events are
    // processed before the next check.
    button("secondary_button")->click();
    ASSERT_NE(service.open_dialog(), nullptr);
    EXPECT_EQ(service.open_dialog()->windowTitle(), QStringLiteral("Second"));
    button("close_button")->click();
    EXPECT_THAT(results, ElementsAre(2, 0));
}

TEST_F(qt_content_dialog_service_test, a_dialog_asked_for_from_a_result_opens_after_it)
{
    // The completion calls show again while the service is still handling the first answer, so the
    // service has to accept a request made from inside its own callback.
    service.show(arming_request(), [this](content_dialog_result r) {
        results.push_back(static_cast<int>(r));
        service.show(make_dismiss_dialog("Follow-up", "asked from the first result"), record);
    });
    button("primary_button")->click();
    ASSERT_NE(service.open_dialog(), nullptr);
    EXPECT_EQ(service.open_dialog()->windowTitle(), QStringLiteral("Follow-up"));
    button("close_button")->click();
    // The 1 is pushed by the outer lambda for Retry, the 0 by record for the follow-up's Dismiss.
    EXPECT_THAT(results, ElementsAre(1, 0));
}

TEST_F(qt_content_dialog_service_test, a_yes_no_question_makes_no_the_default_and_shows_no_empty_title)
{
    service.show(make_yes_no_dialog("Overwrite?"), record);
    // Push buttons in a QDialog are auto-default unless told otherwise, and focus then moves the
    // default among them; here the default must be set outright.
    EXPECT_FALSE(button("close_button")->autoDefault());
    EXPECT_TRUE(button("close_button")->isDefault());
    EXPECT_FALSE(button("primary_button")->isDefault());
    EXPECT_EQ(button("primary_button")->text(), QStringLiteral("Yes"));
    // The title label exists even when there is no title, but is hidden. isVisibleTo checks that
    // own hidden state, whether or not the dialog is on screen.
    EXPECT_FALSE(service.open_dialog()->findChild<QLabel*>(QStringLiteral("content_dialog_title"))->isVisibleTo(service.open_dialog()));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // QDialog answers Return by clicking its default button, so the 0 below comes from the close
    // button being the default.
    QCoreApplication::sendEvent(service.open_dialog(), &enter);
    EXPECT_THAT(results, ElementsAre(0)) << "Enter answers no";
}

TEST_F(qt_content_dialog_service_test, a_text_entry_reports_its_button_and_the_typed_line)
{
    text_entry_request request;
    request.title = "Enter URL";
    request.primary_button_text = "Ok";
    request.secondary_button_text = "Cancel";
    std::vector<text_entry_result> entered;
    const auto keep = [&](text_entry_result r) { entered.push_back(std::move(r)); };

    service.show_text_entry(request, keep);
    auto* box = service.open_dialog()->findChild<QLineEdit*>(QStringLiteral("content_dialog_text_box"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("https://example.com/a.png"));
    button("primary_button")->click();
    testing::process_posted_events();

    service.show_text_entry(request, keep);
    service.open_dialog()->findChild<QLineEdit*>(QStringLiteral("content_dialog_text_box"))->setText(QStringLiteral("typed"));
    // Closing without a button still reports the text typed so far, with none as the button.
    service.open_dialog()->reject();
    testing::process_posted_events();

    // Stops the test if an answer is missing, since the indexing below would otherwise run past
    // the end.
    ASSERT_EQ(entered.size(), 2U);
    EXPECT_EQ(entered[0].button, content_dialog_result::primary);
    EXPECT_EQ(entered[0].text, "https://example.com/a.png");
    EXPECT_EQ(entered[1].button, content_dialog_result::none) << "closed without a button";
    EXPECT_EQ(entered[1].text, "typed");
}

TEST_F(qt_content_dialog_service_test, a_text_entry_waits_for_an_open_content_dialog)
{
    service.show(arming_request(), record);
    bool answered = false;
    // Text entries wait in line with content dialogs, so this one opens only once the arming error
    // is answered.
    service.show_text_entry(text_entry_request{"Enter URL", "Ok", "Cancel", ""}, [&](text_entry_result) { answered = true; });
    EXPECT_EQ(service.open_dialog()->windowTitle(), QStringLiteral("Arming error."));
    button("secondary_button")->click();
    ASSERT_NE(service.open_dialog(), nullptr);
    EXPECT_EQ(service.open_dialog()->windowTitle(), QStringLiteral("Enter URL"));
    // Cancelling also calls the completion; the flag records that an answer came, not which one.
    button("secondary_button")->click();
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace Skorvan
