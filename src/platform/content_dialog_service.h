#pragma once

// Modal content dialogs as a service, so page logic asks the user without touching widgets and
// tests answer with a scripted fake. A dialog has a title, a one-line text and up to three buttons;
// a button whose text is empty is not shown.

#include "platform/callback_awaiter.h"

#include <functional>
#include <string>

namespace Skorvan {

// The button the user chose. Closing the dialog any other way (Escape, the window's close box)
// counts as the close button.
enum class content_dialog_result : int { none = 0, primary = 1, secondary = 2 };

// The button that Enter presses.
enum class content_dialog_button : int { primary = 1, secondary = 2, close = 3 };

struct content_dialog_request {
    std::string title;
    std::string content;
    std::string primary_button_text;
    std::string secondary_button_text;
    std::string close_button_text;
    content_dialog_button default_button = content_dialog_button::primary;
};

// The common case: a title, a message and a single "Dismiss" button.
content_dialog_request make_dismiss_dialog(std::string title, std::string content);

// A question whose safe answer is "No": "Yes" is the primary button, "No" the close button and
// the default, so Enter, Escape and the close box all decline.
content_dialog_request make_yes_no_dialog(std::string content);

// A titled question whose close button (`stop`) is the default, so Enter, Escape and the close
// box all decline; `go` is the primary button.
content_dialog_request make_question_dialog(std::string title, std::string content, std::string go, std::string stop);

// A dialog that asks for one line of text (no line breaks) under a title.
struct text_entry_request {
    std::string title;
    std::string primary_button_text;
    std::string secondary_button_text;
    std::string close_button_text;
};

struct text_entry_result {
    // As for content dialogs: closing without a button counts as the close button.
    content_dialog_result button = content_dialog_result::none;
    // What the box held when the dialog closed, whichever way it closed.
    std::string text;
};

class content_dialog_service {
public:
    using completion = std::function<void(content_dialog_result)>;
    using text_entry_completion = std::function<void(text_entry_result)>;

    virtual ~content_dialog_service() = default;

    // Shows the dialog modally and reports the choice through `done` on the UI thread. Only one
    // dialog is open at a time: a request made while another is open waits for it to close.
    virtual void show(content_dialog_request request, completion done) = 0;

    // The same for a text-entry dialog; it waits its turn with the content dialogs.
    virtual void show_text_entry(text_entry_request request, text_entry_completion done) = 0;

    [[nodiscard]] callback_awaiter<content_dialog_result> show_async(content_dialog_request request)
    {
        return callback_awaiter<content_dialog_result>(
            [this, request = std::move(request)](completion done) mutable { show(std::move(request), std::move(done)); });
    }
    [[nodiscard]] callback_awaiter<text_entry_result> show_text_entry_async(text_entry_request request)
    {
        return callback_awaiter<text_entry_result>([this, request = std::move(request)](text_entry_completion done) mutable {
            show_text_entry(std::move(request), std::move(done));
        });
    }
};

}  // namespace Skorvan
