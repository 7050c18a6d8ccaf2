#pragma once

// The top page "Settings & Tools": the print adjustments of each label sheet type with a test
// print of one sheet, the service-mode access code, the settings file and its export and import,
// unit log files opened in viewers of the page's own navigation view, and FSK timecode tracks
// written as WAV files. Plain logic over a view interface; every handler runs on the UI thread.

#include "devices/background_work_gate.h"
#include "devices/unit_log_content.h"
#include "model/application_settings.h"
#include "model/debug_log.h"
#include "model/time_source.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"
#include "platform/executor.h"
#include "platform/file_picker_service.h"
#include "platform/ui_dispatcher.h"
#include "platform/ui_interface.h"
#include "platform/print_manager.h"
#include "platform/print_page.h"
#include "printing/label_page_interface.h"
#include "printing/print_helper_interface.h"
#include "shell/app_settings_page_view_interface.h"
#include "unit_pages/calibration_activation.h"
#include "shell/test_print_support.h"
#include "unit_pages/unit_log_view_page.h"
#include "unit_pages/unit_log_view_page_events.h"
#include "unit_pages/unit_log_view_page_factory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// What the page reaches the user, the platform and the background through.
struct app_settings_page_services {
    ui_dispatcher& dispatcher;
    content_dialog_service& dialogs;
    file_picker_service& pickers;
    // The window's print manager, or none where the application cannot print.
    print_manager* printing;
    // The print pipeline and label sheets of the test print, or none while the application has none.
    test_print_support* test_prints;
    unit_log_view_page_factory& log_viewers;
    const wall_time_source& wall_clock;
    // Where FSK tracks are generated and written, and log files read.
    executor& background;
};

// A tool button's icon: glyphs of an icon font drawn one over the other.
struct tool_button_icon {
    std::string_view control;
    std::string_view font_family;
    std::u32string_view glyphs;
};

inline constexpr std::string_view settings_icon_font = "Segoe MDL2 Assets";

inline constexpr std::array<tool_button_icon, 4> tool_button_icons{{
    {"save_settings", settings_icon_font, U"\uE713\uE74E"},
    {"import_settings", settings_icon_font, U"\uE713\uE8B5"},
    {"export_settings", settings_icon_font, U"\uE713\uEDE1"},
    {"load_log", settings_icon_font, U"\uE736\uE8E5"},
}};

// The icon of each log viewer's item in the inner navigation view.
inline constexpr char32_t log_viewer_item_glyph = U'\uF584';

class AppSettingsPage final : public ui_interface, public print_helper_interface, public unit_log_view_page_events {
public:
    static constexpr std::string_view display_name = "Application settings and tools";
    static constexpr std::string_view activated_text = "ACTIVATED";
    static constexpr std::string_view test_print_job_title = "Skorvan Firing unit test labels";
    static constexpr int fsk_frames_per_second = 48000;
    // The colours of the page's message line.
    static constexpr std::uint32_t message_done_argb = 0xFF006400;   // dark green
    static constexpr std::uint32_t message_failed_argb = 0xFFC50F1F; // red
    static constexpr double fsk_min_duration_s = 1.0;

    // The grid's columns, in their order: the sheet type and its six adjustments.
    static constexpr std::array<std::string_view, 7> label_settings_columns{
        "Label type", "Top (mm)", "Left (mm)", "Label width (mm)", "Label height (mm)", "Column (mm)", "Row (mm)"};
    static std::string label_settings_cell_text(const DataModels::label_settings& settings, std::size_t column);

    AppSettingsPage(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                    DataModels::application_settings& app_settings, app_settings_page_view_interface& view,
                    app_settings_page_services services);
    // Destroys the open viewers, unregisters the print driver and waits for the background work
    // still running (a track being written, a viewer merging), which would post to a UI thread
    // that ends with the page.
    ~AppSettingsPage() override;
    AppSettingsPage(const AppSettingsPage&) = delete;
    AppSettingsPage& operator=(const AppSettingsPage&) = delete;

    // Page contract. A top page is never destroyed: destroy only says so in the debug log.
    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return std::string(display_name); }
    void becomes_active() override;
    void becomes_inactive() override;
    void destroy() override;

    // Label print adjustments, test print and service mode.
    // The grid's chosen row (an index into app_settings.labels_settings), or none.
    void label_settings_grid_selection_changed(std::optional<std::size_t> row);
    void save_label_pressed();
    completion<void> test_print_pressed();
    void clear_errors();

    // Settings files.
    completion<void> save_settings_pressed();
    completion<void> export_app_settings_pressed();
    completion<void> import_app_settings_pressed();

    // Unit log viewers in the inner navigation view, chosen by item: two viewers of one file share
    // a name.
    completion<void> load_log_pressed();
    void Nav_view_SelectionChanged(std::size_t index);
    void unit_log_view_page_close(unit_log_view_page& page) override;

    // FSK timecode tracks.
    completion<void> generate_fsk_pressed();

    // The print host contract, called by the print pipeline during a test print. The pipeline
    // passed in is not needed: the page prints through its own `print_help`.
    void print_helper_completed(print_helper& helper, print_helper_print_ids print_id,
                                print_task_completion completion) override;
    std::shared_ptr<print_page> print_helper_get_page(print_helper& helper, print_helper_print_ids print_id,
                                                      print_page* previous_page) override;
    void print_helper_populate_page(print_helper& helper, print_helper_print_ids print_id, print_page& page,
                                    double printable_width, double printable_height,
                                    const print_page_description& description, print_page* previous_page) override;
    void print_helper_post_process_page(print_helper& helper, print_helper_print_ids print_id, print_page& page,
                                        std::int32_t page_index, std::int32_t page_count) override;
    void print_helper_options_set(print_helper& helper, print_helper_print_ids print_id, print_task& task) override;

    // What the host contract answers, apart from the pipeline that asks: the sheet of the last
    // test print as the first and only page; the sheet filled with solid black label areas; the
    // task set to print borderless.
    std::shared_ptr<print_page> test_print_page(const print_page* previous_page);
    void fill_test_sheet(print_page& page);
    static void set_test_print_options(print_task& task);

    // The row the page works on, or none.
    const std::shared_ptr<DataModels::label_settings>& selected_label_settings() const { return selected_; }

private:
    enum class fsk_track_result { written, generation_failed, write_failed };

    void show_mark(settings_error_mark mark) { view_.set_mark_visible(mark, true); }
    void show_done(const std::string& text) { view_.set_message(text, message_done_argb); }
    void show_failed(const std::string& text) { view_.set_message(text, message_failed_argb); }
    // The six boxes show the adjustments of `settings`.
    void show_adjustments(const DataModels::label_settings& settings);
    bool take_access_code();
    // The window can print and the application has the pipeline and sheets of a test print.
    bool printing_supported() const;
    std::optional<std::array<double, 6>> read_adjustments();
    void store_adjustments(DataModels::label_settings& settings, const std::array<double, 6>& values);
    // What the message line says after a store: which values were limited to the allowed range.
    static std::string stored_text(const DataModels::label_settings& settings, const std::array<double, 6>& typed);
    callback_awaiter<content_dialog_result> show_dismiss(std::string title, std::string content);
    completion<fsk_track_result> write_fsk_track(std::uint16_t ff_id, double duration_s, std::filesystem::path file);
    void add_log_viewer(unit_log_content content);
    void generation_started();
    void generation_ended();
    std::weak_ptr<void> alive() const { return alive_; }

    debug_log& dbg_log;
    DataModels::calibration_activation& calib_activation;
    DataModels::application_settings& app_settings;
    app_settings_page_view_interface& view_;
    app_settings_page_services services_;

    std::shared_ptr<DataModels::label_settings> selected_;
    std::string label_type_text_;
    subscription labels_hook_;
    std::unique_ptr<test_print_pipeline> print_help;
    std::shared_ptr<label_page_interface> label_page;
    std::string test_print_label_type;  // of the sheet a new pagination is given
    bool label_page_handed_out = false;
    std::vector<std::shared_ptr<unit_log_view_page>> viewers_;
    // The background work of every viewer opened, closed ones included, until it has ended.
    std::vector<completion<void>> viewer_work_;
    std::shared_ptr<background_work_gate> work_gate_ = std::make_shared<background_work_gate>();
    int running_generations_ = 0;
    // Continuations check it after every wait: the page may be gone when a picker or task ends.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Skorvan
