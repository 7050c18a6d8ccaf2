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

struct content_dialog_request {
    std::string title;
    std::string content;
    std::string primary_button_text;
    std::string secondary_button_text;
    std::string close_button_text;
};

// The common case: a title, a message and a single "Dismiss" button.
content_dialog_request make_dismiss_dialog(std::string title, std::string content);

class content_dialog_service {
public:
    using completion = std::function<void(content_dialog_result)>;

    virtual ~content_dialog_service() = default;

    // Shows the dialog modally and reports the choice through `done` on the UI thread. Only one
    // dialog is open at a time: a request made while another is open waits for it to close.
    virtual void show(content_dialog_request request, completion done) = 0;

    [[nodiscard]] callback_awaiter<content_dialog_result> show_async(content_dialog_request request)
    {
        return callback_awaiter<content_dialog_result>(
            [this, request = std::move(request)](completion done) mutable { show(std::move(request), std::move(done)); });
    }
};

}  // namespace Skorvan
