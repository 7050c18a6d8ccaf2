/*
 * Ties the Qt window, the dialog and picker services and the main page together, from launch to
 * exit. OnLaunched builds them in dependency order, shows the window and posts page_loaded to the
 * dispatcher. A failing MainPage constructor and a page_load_error from page_loaded both end in
 * OnNavigationFailed, which reports the page and, once its dialog is dismissed, posts the exit.
 * Window close, failed start and destructor all go through close_main_page, which may therefore
 * run several times.
 */
#include "shell/qt/app.h"

#include "model/merge_cultures.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/qt_culture.h"
#include "platform/qt/qt_file_picker_service.h"
#include "platform/qt/qt_logic_dialog_service.h"
#include "platform/qt/qt_print_manager.h"
#include "shell/main_page.h"
#include "shell/qt/main_page_view.h"
#include "shell/qt/qt_top_page_factory.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Skorvan {

namespace {

constexpr int window_width = 1280;
constexpr int window_height = 800;

// The main window tells the application when it closes, so every worker stops while the event
// loop still runs.
class main_window final : public QMainWindow {
public:
    explicit main_window(std::function<void()> closing) : closing_(std::move(closing))
    {
        setObjectName(QStringLiteral("MainWindow"));
        setWindowTitle(QStringLiteral("Skorvan"));
        resize(window_width, window_height);
    }

protected:
    // The callback runs before the base class handles the event, so the workers are stopped while
    // the window and its pages still exist.
    void closeEvent(QCloseEvent* event) override
    {
        run_guarded("main window close", closing_);
        QMainWindow::closeEvent(event);
    }

private:
    std::function<void()> closing_;
};

}  // namespace

// The boundary takes the log by its member, which works because boundary_log_ is declared, and so
// constructed, before boundary_.
App::App(app_services services) : boundary_(boundary_log_), services_(services)
{
    exception_boundary::set_current(&boundary_);
    // Merge tags render numbers and dates in the user's culture.
    DataModels::merge_cultures::install(std::make_shared<qt_culture_lookup>());
}

App::~App()
{
    // Must come before the window is reset: MainPage::close calls destroy on the firing page,
    // which belongs to the window's content.
    close_main_page();
    // The pages go with the window, before the shared objects they refer to.
    window_.reset();
    main_page_.reset();
    DataModels::merge_cultures::install(nullptr);
    // boundary_ is a member, so the shared pointer to it is cleared before the members are
    // destroyed.
    exception_boundary::set_current(nullptr);
}

QMainWindow* App::window() const
{
    return window_.get();
}

// A service passed to the constructor wins. Without one, this may be called only after OnLaunched
// has made own_dialogs_; pickers and logic_dialogs follow the same rule.
content_dialog_service& App::dialogs() const
{
    return services_.dialogs != nullptr ? *services_.dialogs : *own_dialogs_;
}

file_picker_service& App::pickers() const
{
    return services_.pickers != nullptr ? *services_.pickers : *own_pickers_;
}

logic_dialog_service& App::logic_dialogs() const
{
    return services_.logic_dialogs != nullptr ? *services_.logic_dialogs : *own_logic_dialogs_;
}

void App::OnLaunched()
{
    if (window_ && main_page_) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    window_ = std::make_unique<main_window>([this] { close_main_page(); });
    own_dialogs_ = std::make_unique<qt_content_dialog_service>(window_.get());
    own_pickers_ = std::make_unique<qt_file_picker_service>(window_.get());
    own_logic_dialogs_ = std::make_unique<qt_logic_dialog_service>(window_.get());
    // Calls dialogs(), so own_dialogs_ has to be made above.
    own_printing_ = std::make_unique<qt_print_manager>(dialogs(), window_.get());
    boundary_.set_dialog_service(&dialogs());

    auto* view = new main_page_view(window_.get());
    window_->setCentralWidget(view);
    view_ = view;
    top_page_factory* pages = services_.pages;
    if (pages == nullptr) {
        // The pages register their dialog views with the Qt service only when it is the one in use.
        qt_logic_dialog_service* qt_logic_dialogs = services_.logic_dialogs == nullptr ? own_logic_dialogs_.get() : nullptr;
        own_pages_ = std::make_unique<qt_top_page_factory>(
            view, page_services{dispatcher_, dialogs(), pickers(), logic_dialogs(), own_printing_.get()}, qt_logic_dialogs);
        pages = own_pages_.get();
    }
    try {
        main_page_ = std::make_unique<MainPage>(*view, *pages);
    } catch (const std::exception& e) {
        boundary_log_.log(std::string("App: MainPage failed: ") + e.what());
        OnNavigationFailed("MainPage");
        // The window has not been shown and page_loaded is not posted; only the failure dialog
        // appears.
        return;
    }
    window_->show();
    dispatcher_.post(ui_dispatcher::priority::normal, [this] { page_loaded(); });
}

void App::page_loaded()
{
    if (!main_page_) {
        return;
    }
    // Only page_load_error is turned into the start-up message; other exceptions leave this
    // method.
    try {
        main_page_->page_loaded();
    } catch (const page_load_error& e) {
        OnNavigationFailed(e.page_type());
    }
}

void App::OnNavigationFailed(const std::string& page_type)
{
    // The text comes from the exception class, so stderr, log and dialog agree: "FiringPage" gives
    // "Failed to load Page FiringPage".
    const std::string message = page_load_error(page_type).what();
    std::fprintf(stderr, "%s\n", message.c_str());
    boundary_log_.log("App: " + message);
    // Set before the dialog is shown, so exit_code() reports the failure even while the message is
    // open.
    exit_code_ = 1;
    dialogs().show(make_dismiss_dialog("Start-up error.", message), [this](content_dialog_result) {
        close_main_page();
        // Posted, so the exit also takes effect when the failure came before the event loop ran.
        dispatcher_.post(ui_dispatcher::priority::high, [code = exit_code_] { QCoreApplication::exit(code); });
    });
}

void App::close_main_page()
{
    // Empty when the MainPage constructor threw.
    if (main_page_) {
        main_page_->close();
    }
}

}  // namespace Skorvan
