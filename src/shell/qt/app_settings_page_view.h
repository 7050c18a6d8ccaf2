/*
 * Pairs a Qt widget with the settings page logic it owns and acts as that logic's view. The page
 * reads and changes the screen through the overridden interface methods, naming text boxes and
 * error marks by enum value and passing text as std::string rather than as a Qt type. In the other
 * direction, run_async takes the AppSettingsPage method to start for an action on the screen.
 */
#pragma once

#include "shell/app_settings_page.h"
#include "shell/app_settings_page_view_interface.h"

#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace Skorvan {

class navigation_view;
class label_settings_table_model;

// The widgets of the settings page, and the page's logic, which they own. Control names are those
// of the page's fields ("top_adjust_text_block", "save_label", "nav_view"...).
class app_settings_page_view final : public QWidget, public app_settings_page_view_interface {
public:
    app_settings_page_view(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                           DataModels::application_settings& app_settings, app_settings_page_services services,
                           QWidget* parent = nullptr);
    ~app_settings_page_view() override;

    // Dereferences page_ unchecked, so it can be called only once the constructor has made the
    // page. The top page factory uses it to pass the logic on beside the widget.
    AppSettingsPage& page() { return *page_; }

    std::string box_text(settings_text_box box) const override;
    void set_box_text(settings_text_box box, const std::string& text) override;
    void set_label_type_text(const std::string& text) override;
    void set_mark_visible(settings_error_mark mark, bool visible) override;
    void set_test_print_visible(bool visible) override;
    void set_timecode_progress_active(bool active) override;
    void set_message(const std::string& text, std::uint32_t argb) override;
    void set_log_viewers_visible(bool visible) override;
    navigation_host& nav_view() override;
    std::size_t insert_nav_item(std::size_t index, navigation_item item, navigation_page page) override;
    void remove_nav_item(std::size_t index) override;

private:
    QWidget* build_labels_section();
    // The grid is as high as its rows, so no empty box stands below them.
    void fit_grid_height();
    QWidget* build_settings_section();
    QWidget* build_fsk_section();
    QWidget* build_logs_section();
    QLineEdit* add_box(settings_text_box box, const char* name);
    QLabel* add_mark(settings_error_mark mark, const char* name, std::string_view tooltip);
    QPushButton* add_button(const char* name, std::string_view caption);
    void connect_handlers();
    // Fits AppSettingsPage methods that take no arguments and return completion<void>; a handler
    // with arguments or a result needs another route.
    void run_async(completion<void> (AppSettingsPage::*handler)());

    // Held by reference, so the dispatcher has to outlive this view.
    ui_dispatcher& dispatcher_;
    // Finds the widget for the enum value the page passes. The map does not own its widgets:
    // erasing an entry leaves the widget alive.
    std::map<settings_text_box, QLineEdit*> boxes_;
    std::map<settings_error_mark, QLabel*> marks_;
    // The raw pointers from here on own nothing and stay null until their widgets are built.
    label_settings_table_model* grid_model_ = nullptr;
    QTableView* label_settings_data_grid_ = nullptr;
    QLabel* label_type_text_block_ = nullptr;
    QPushButton* save_label_ = nullptr;
    QPushButton* test_print_ = nullptr;
    QPushButton* save_settings_ = nullptr;
    QPushButton* import_settings_ = nullptr;
    QPushButton* export_settings_ = nullptr;
    QPushButton* load_log_ = nullptr;
    QPushButton* generate_fsk_ = nullptr;
    QProgressBar* timecode_file_save_progress_ = nullptr;
    QLabel* message_ = nullptr;
    navigation_view* nav_view_ = nullptr;
    // Made last, once every widget it talks to exists; destroyed first, before the widgets.
    std::unique_ptr<AppSettingsPage> page_;
};

}  // namespace Skorvan
