/*
 * Checks that exceptions leaving handlers and Qt slots are stopped at the boundary and shown to
 * the user as a dialog. The fixture makes its boundary the process-wide current one, which is how
 * code that is not called through run finds it. A scripted dialog service records what would be
 * shown, and a dialog without a scripted answer stays open until the test answers it.
 */
#include "platform/qt/exception_boundary.h"

#include "platform_qt/qt_test_application.h"
#include "support/scripted_content_dialog_service.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>

namespace Skorvan {
namespace {

class exception_boundary_test : public ::testing::Test {
protected:
    exception_boundary_test()
    {
        boundary.set_dialog_service(&dialogs);
        exception_boundary::set_current(&boundary);
    }
    // Clears the current pointer before the members go, so later tests do not find a destroyed
    // boundary.
    ~exception_boundary_test() override { exception_boundary::set_current(nullptr); }

    debug_log log;
    testing::scripted_content_dialog_service dialogs;
    // Declared last, so it is destroyed before the log and the dialog service it refers to.
    exception_boundary boundary{log};
};

TEST_F(exception_boundary_test, a_throwing_handler_is_stopped_and_reported_to_the_user)
{
    EXPECT_FALSE(boundary.run("save_pressed", [] { throw std::runtime_error("disk full"); }));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Unexpected error.");
    EXPECT_EQ(dialogs.shown()[0].content, "disk full");
    EXPECT_EQ(dialogs.shown()[0].close_button_text, "Dismiss");
}

TEST_F(exception_boundary_test, anything_thrown_is_contained)
{
    dialogs.script(content_dialog_result::none);
    // An int carries no message, so the dialog falls back to a fixed text.
    EXPECT_FALSE(boundary.run("handler", [] { throw 42; }));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].content, "unknown exception");
    EXPECT_TRUE(boundary.run("handler", [] {}));
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(exception_boundary_test, errors_while_an_error_dialog_is_open_are_only_logged)
{
    // No answer is scripted: the first failure opens a dialog that stays open, and the other four
    // add none.
    for (int tick = 0; tick < 5; ++tick) {
        boundary.run("status poll", [] { throw std::runtime_error("poll failed"); });
    }
    EXPECT_EQ(dialogs.shown().size(), 1u) << "one dialog, not one per failure";

    dialogs.answer_open(content_dialog_result::none);
    boundary.run("status poll", [] { throw std::runtime_error("poll failed again"); });
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].content, "poll failed again");
}

TEST_F(exception_boundary_test, a_slot_that_throws_does_not_end_the_event_loop)
{
    testing::qt_test_application();
    bool later_slot_ran = false;
    // This slot is not wrapped in run, so the dialog expected below shows that the exception still
    // reached the current boundary.
    QTimer::singleShot(0, [] { throw std::logic_error("slot failed"); });
    QTimer::singleShot(0, [&] { later_slot_ran = true; });
    testing::process_posted_events();
    QCoreApplication::processEvents();

    EXPECT_TRUE(later_slot_ran);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].content, "slot failed");
}

TEST(exception_boundary, without_a_boundary_guarded_code_still_contains_its_exception)
{
    exception_boundary::set_current(nullptr);
    EXPECT_FALSE(run_guarded("early", [] { throw std::runtime_error("before the window"); }));
}

}  // namespace
}  // namespace Skorvan
