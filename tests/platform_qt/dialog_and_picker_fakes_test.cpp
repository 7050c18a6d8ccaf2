// The awaitable forms of the dialog and picker services, driven through the scripted fakes that
// page tests use.
#include "platform/content_dialog_service.h"
#include "platform/file_picker_service.h"

#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <coroutine>
#include <exception>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::scripted_content_dialog_service;
using testing::scripted_file_picker_service;

// The smallest coroutine a handler can be: starts at once and runs to its end unobserved.
struct detached {
    // Nothing holds a handle to the coroutine: without a suspension at the end, its frame frees
    // itself when the body finishes.
    struct promise_type {
        detached get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        // No caller awaits the coroutine, so an escaping exception would have nobody to receive
        // it.
        void unhandled_exception() { std::terminate(); }
    };
};

// Both references are used again after each resume, which can happen long after this call has
// returned, so the service and the vector must outlive the last answer.
detached ask_three_times(content_dialog_service& dialogs, std::vector<int>& results)
{
    for (int i = 0; i < 3; ++i) {
        content_dialog_request request;
        request.title = "Arming";
        request.content = "Unit address (UA): " + std::to_string(i + 1);
        request.primary_button_text = "Retry";
        request.secondary_button_text = "Abort";
        request.close_button_text = "Ignore";
        // The coroutine stops here while its dialog is open, so the next request is built only
        // after an answer. The cast exposes the numeric results the tests compare: primary is 1,
        // secondary 2 and none 0.
        results.push_back(static_cast<int>(co_await dialogs.show_async(request)));
    }
}

TEST(content_dialog_service, awaited_dialogs_resume_with_one_two_or_zero)
{
    scripted_content_dialog_service dialogs;
    dialogs.script(content_dialog_result::primary);
    dialogs.script(content_dialog_result::secondary);
    dialogs.script(content_dialog_result::none);
    std::vector<int> results;

    // With three answers scripted beforehand no dialog has to wait, and the coroutine has run to
    // its end when this call returns.
    ask_three_times(dialogs, results);

    EXPECT_THAT(results, ElementsAre(1, 2, 0));
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[2].content, "Unit address (UA): 3");
    EXPECT_EQ(dialogs.shown()[0].secondary_button_text, "Abort");
}

TEST(content_dialog_service, a_handler_waits_until_the_user_answers)
{
    scripted_content_dialog_service dialogs;
    std::vector<int> results;

    // Nothing is scripted, so the first dialog stays open and control comes back here with the
    // loop still in its first round.
    ask_three_times(dialogs, results);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(dialogs.open_count(), 1u);

    // Answering resumes the coroutine inside this call: it stores 2 and opens the next dialog,
    // which is what the following answer_open then closes.
    dialogs.answer_open(content_dialog_result::secondary);
    EXPECT_THAT(results, ElementsAre(2));
    dialogs.answer_open(content_dialog_result::primary);
    dialogs.answer_open(content_dialog_result::none);
    EXPECT_THAT(results, ElementsAre(2, 1, 0));
    EXPECT_EQ(dialogs.open_count(), 0u);
}

TEST(content_dialog_service, the_dismiss_dialog_has_one_button)
{
    const auto request = make_dismiss_dialog("File load error.", "The file could not be read.");
    EXPECT_EQ(request.title, "File load error.");
    EXPECT_EQ(request.content, "The file could not be read.");
    EXPECT_EQ(request.close_button_text, "Dismiss");
    EXPECT_TRUE(request.primary_button_text.empty());
    EXPECT_TRUE(request.secondary_button_text.empty());
}

// Built outside the coroutine: GCC 12 cannot keep braced lists of strings in a coroutine frame.
save_file_request script_save_request()
{
    save_file_request save;
    save.suggested_file_name = "show";
    save.file_type_choices = {{"Skorvan script", {".sks"}}};
    return save;
}

open_file_request fire_file_open_request()
{
    return open_file_request{{".skf"}};
}

// The three pickers run strictly one after another, so the size of results tells which one is
// still waiting.
detached save_then_open(file_picker_service& pickers, std::vector<picked_path>& results)
{
    results.push_back(co_await pickers.pick_save_file_async(script_save_request()));
    results.push_back(co_await pickers.pick_open_file_async(fire_file_open_request()));
    results.push_back(co_await pickers.pick_folder_async());
}

TEST(file_picker_service, awaited_pickers_give_the_path_or_nothing)
{
    scripted_file_picker_service pickers;
    pickers.script_save(std::filesystem::path("/tmp/show.sks"));
    // An empty path is a scripted answer too, as when the user cancels. It differs from having no
    // script, which leaves the picker open.
    pickers.script_open(std::nullopt);
    std::vector<picked_path> results;

    // The save and open pickers finish at once from their scripts. The folder picker has none, so
    // the coroutine is suspended with two results stored.
    save_then_open(pickers, results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(pickers.open_count(), 1u);  // the folder picker waits for the user
    // Resumes the coroutine for its last push_back, so the third result is there when this call
    // returns.
    pickers.answer_open(std::filesystem::path("/tmp"));

    EXPECT_THAT(results, ElementsAre(picked_path(std::filesystem::path("/tmp/show.sks")), std::nullopt, picked_path(std::filesystem::path("/tmp"))));
    ASSERT_EQ(pickers.save_requests().size(), 1u);
    EXPECT_EQ(pickers.save_requests()[0].suggested_file_name, "show");
    ASSERT_EQ(pickers.open_requests().size(), 1u);
    EXPECT_THAT(pickers.open_requests()[0].file_type_filter, ElementsAre(".skf"));
    EXPECT_EQ(pickers.folder_requests(), 1u);
}

TEST(callback_awaiter, a_second_report_of_one_operation_is_ignored)
{
    std::vector<int> results;
    callback_awaiter<int>::completion kept;
    // The coroutine reaches its captures through the closure object, also after it resumes. The
    // lambda therefore has to be a named local that still exists when the completion is called.
    auto run = [&]() -> detached {
        results.push_back(co_await callback_awaiter<int>([&](callback_awaiter<int>::completion done) { kept = done; }));
    };
    run();
    // The first report resumes the coroutine, which stores 7, ends and frees its frame. The second
    // report must therefore neither resume it nor add an 8.
    kept(7);
    kept(8);
    EXPECT_THAT(results, ElementsAre(7));
}

}  // namespace
}  // namespace Skorvan
