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

}  // namespace Skorvan
