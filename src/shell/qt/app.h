#pragma once

// The application object: it makes the one main window, shows the main page in it and ends the run
// with a non-zero exit code when a page cannot be built. It keeps no data of its own; every
// long-lived object belongs to the main page.

#include "model/debug_log.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/qt_ui_dispatcher.h"

#include <memory>
#include <string>

class QMainWindow;

namespace Skorvan {

class MainPage;
class content_dialog_service;
class file_picker_service;
class logic_dialog_service;
class qt_logic_dialog_service;
class main_page_view;
class qt_content_dialog_service;
class qt_file_picker_service;
class qt_print_manager;
class top_page_factory;

// What a test puts in place of the application's own parts; none means the real one.
struct app_services {
    top_page_factory* pages = nullptr;
    content_dialog_service* dialogs = nullptr;
    file_picker_service* pickers = nullptr;
    logic_dialog_service* logic_dialogs = nullptr;
};

class App {
public:
    explicit App(app_services services = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Makes and shows the window with the main page; the default files are read once it is on
    // screen. A second launch while the window exists only brings it to the front.
    void OnLaunched();

    // A page could not be built: says so ("Failed to load Page " and the page type) and ends the
    // event loop with exit code 1 once the user has dismissed the message.
    void OnNavigationFailed(const std::string& page_type);

    // 0 while nothing has failed.
    int exit_code() const { return exit_code_; }

    QMainWindow* window() const;
    main_page_view* view() const { return view_; }
    ui_dispatcher& dispatcher() { return dispatcher_; }
    content_dialog_service& dialogs() const;
    file_picker_service& pickers() const;
    logic_dialog_service& logic_dialogs() const;

private:
    void page_loaded();
    void close_main_page();

    debug_log boundary_log_;
    exception_boundary boundary_;
    qt_ui_dispatcher dispatcher_;
    app_services services_;
    std::unique_ptr<QMainWindow> window_;
    main_page_view* view_ = nullptr;  // owned by window_
    std::unique_ptr<qt_content_dialog_service> own_dialogs_;
    std::unique_ptr<qt_file_picker_service> own_pickers_;
    std::unique_ptr<qt_logic_dialog_service> own_logic_dialogs_;
    std::unique_ptr<qt_print_manager> own_printing_;
    std::unique_ptr<top_page_factory> own_pages_;
    std::unique_ptr<MainPage> main_page_;
    int exit_code_ = 0;
};

}  // namespace Skorvan
