#pragma once

namespace Skorvan {

class content_dialog_service;
class device_page_factory;
class ui_dispatcher;

// What a unit list page reaches the event loop, the user and the device pages through. The
// application owns them for the life of the window.
struct unit_list_page_services {
    ui_dispatcher& dispatcher;
    content_dialog_service& dialogs;
    device_page_factory& device_pages;
};

}  // namespace Skorvan
