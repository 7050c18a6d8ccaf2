/*
 * Fills in content_dialog_request values for the usual prompts; nothing is shown until such a
 * request is passed to a content_dialog_service. Fields a builder leaves alone stay empty, so none
 * of these dialogs gets a secondary button.
 */
#include "platform/content_dialog_service.h"

#include <utility>

namespace Skorvan {

content_dialog_request make_dismiss_dialog(std::string title, std::string content)
{
    content_dialog_request request;
    request.title = std::move(title);
    request.content = std::move(content);
    request.close_button_text = "Dismiss";
    return request;
}

content_dialog_request make_yes_no_dialog(std::string content)
{
    content_dialog_request request;
    request.content = std::move(content);
    request.primary_button_text = "Yes";
    request.close_button_text = "No";
    // A new request starts with the primary button as default, so without this line Enter would
    // answer "Yes".
    request.default_button = content_dialog_button::close;
    return request;
}

content_dialog_request make_question_dialog(std::string title, std::string content, std::string go, std::string stop)
{
    content_dialog_request request;
    request.title = std::move(title);
    request.content = std::move(content);
    request.primary_button_text = std::move(go);
    request.close_button_text = std::move(stop);
    request.default_button = content_dialog_button::close;
    return request;
}

}  // namespace Skorvan
