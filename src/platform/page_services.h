#pragma once

// The application's services that every page reaches the user and the event loop through. The
// application owns them for the life of the window; pages hold references. Tests pass a manual
// dispatcher and scripted dialogs and pickers.

namespace Skorvan {

class ui_dispatcher;
class content_dialog_service;
class file_picker_service;
class logic_dialog_service;
class print_manager;

struct page_services {
    ui_dispatcher& dispatcher;
    content_dialog_service& dialogs;
    file_picker_service& pickers;
    logic_dialog_service& logic_dialogs;
    // The print manager of the window; null where the application has none (no printing).
    print_manager* printing = nullptr;
};

}  // namespace Skorvan
