// The page itself, the label print adjustments, the service-mode access code and the test print.
#include "shell/app_settings_page.h"

#include "build_settings.h"
#include "model/number_formatter.h"
#include "model/number_parser.h"
#include "printing/print_element.h"

#include <algorithm>
#include <utility>

namespace Skorvan {

namespace {

using DataModels::label_settings;

// The six boxes in the order they are read; the first that does not parse is marked.
constexpr std::array<std::pair<settings_text_box, settings_error_mark>, 6> adjustment_boxes{{
    {settings_text_box::top_adjust, settings_error_mark::top_adjust},
    {settings_text_box::left_adjust, settings_error_mark::left_adjust},
    {settings_text_box::label_width_adjust, settings_error_mark::label_width_adjust},
    {settings_text_box::label_height_adjust, settings_error_mark::label_height_adjust},
    {settings_text_box::row_adjust, settings_error_mark::row_adjust},
    {settings_text_box::column_adjust, settings_error_mark::column_adjust},
}};
// Positions in the six-value arrays. They must keep the order of adjustment_boxes,
// adjustment_captions and stored_adjustments, which are walked side by side by one index. Here row
// comes before column; the grid's columns have the two the other way round.
enum adjustment_index : std::size_t { top, left, label_width, label_height, row, column };

// The captions of the six boxes, in the order they are read.
constexpr std::array<std::string_view, 6> adjustment_captions{
    settings_page_texts::top_caption,          settings_page_texts::left_caption,
    settings_page_texts::label_width_caption,  settings_page_texts::label_height_caption,
    settings_page_texts::row_caption,          settings_page_texts::column_caption,
};

// Returns the values in adjustment_index order, so that element i belongs to box i and caption i.
// Swapping two of them would show one adjustment in the box of another.
std::array<double, 6> stored_adjustments(const label_settings& settings)
{
    return {settings.top_adj_mm(),          settings.left_adj_mm(), settings.label_width_adj_mm(),
            settings.label_height_adj_mm(), settings.row_adj_mm(),  settings.column_adj_mm()};
}

// Has to hold every mark the page can show: clear_errors hides just these, and one left out would
// stay on the page once shown. The label form and the FSK form share the list, so an action in one
// also clears the marks of the other.
constexpr std::array<settings_error_mark, 9> all_marks{
    settings_error_mark::label_type,          settings_error_mark::top_adjust,   settings_error_mark::left_adjust,
    settings_error_mark::label_width_adjust,  settings_error_mark::label_height_adjust,
    settings_error_mark::column_adjust,       settings_error_mark::row_adjust,   settings_error_mark::fsk_ff_id,
    settings_error_mark::fsk_duration,
};

const DataModels::colour black{0, 0, 0, 255};
constexpr double test_label_stroke_thickness = 1.0;

// Ordinal and whole, in time that does not depend on where the texts differ.
bool is_access_code(std::string_view typed)
{
    const std::string_view code = build_settings::service_access_code;
    if (typed.size() != code.size()) {
        return false;
    }
    // Gathers the differing bits of all byte pairs instead of leaving at the first mismatch. 'A' ^
    // 'C' gives 2, and since OR takes no bit away again, the result stays non-zero whatever the
    // later bytes are.
    unsigned difference = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        difference |= static_cast<unsigned char>(typed[i]) ^ static_cast<unsigned char>(code[i]);
    }
    return difference == 0;
}

}  // namespace

// The indices follow label_settings_columns, where the column adjustment is 5 and the row
// adjustment 6. A new grid column needs a case here as well; an index without one gives an empty
// cell.
std::string AppSettingsPage::label_settings_cell_text(const label_settings& settings, std::size_t column)
{
    using DataModels::general_number_text;
    switch (column) {
    case 0:
        return settings.label_type();
    case 1:
        return general_number_text(settings.top_adj_mm());
    case 2:
        return general_number_text(settings.left_adj_mm());
    case 3:
        return general_number_text(settings.label_width_adj_mm());
    case 4:
        return general_number_text(settings.label_height_adj_mm());
    case 5:
        return general_number_text(settings.column_adj_mm());
    case 6:
        return general_number_text(settings.row_adj_mm());
    default:
        return {};
    }
}

AppSettingsPage::AppSettingsPage(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                 DataModels::application_settings& app_settings, app_settings_page_view_interface& view,
                                 app_settings_page_services services)
    : dbg_log(dbg_log), calib_activation(calib_activation), app_settings(app_settings), view_(view), services_(services)
{
    // A row that leaves the list (an import refills it) is no longer the grid's choice.
    labels_hook_ = app_settings.labels_settings.CollectionChanged.subscribe(
        [this](const observable_collection<label_settings>& list, const collection_changed_args<label_settings>&) {
            // Drops the choice only. The boxes and label_type_text_ keep their contents, so a save
            // after an import still works: it looks the settings up by type and not through
            // selected_.
            if (selected_ && !list.contains(selected_)) {
                selected_.reset();
            }
        });
    clear_errors();
    view_.set_log_viewers_visible(false);
}

AppSettingsPage::~AppSettingsPage()
{
    // The viewers go first, while the view and the services they were made with are still in
    // place.
    for (const auto& viewer : viewers_) {
        viewer->destroy();
    }
    if (print_help) {
        print_help->unregister();
    }
    // The FSK jobs hold passes of this gate and log through a reference to dbg_log. The gate is
    // closed before the wait, and the members are released only after it.
    work_gate_->close();
    work_gate_->wait_idle();
    // Viewers the user closed earlier are no longer in viewers_, but their work may still be
    // running, so it is waited for through this separate list.
    for (const auto& work : viewer_work_) {
        work.wait();
    }
}

void AppSettingsPage::becomes_active()
{
    // The inner navigation view has its own shown page, which learns of activation only through
    // this page. becomes_inactive passes on the opposite call.
    if (ui_interface* shown = view_.nav_view().shown_page()) {
        shown->becomes_active();
    }
    if (printing_supported()) {
        view_.set_test_print_visible(true);
        // Each activation makes a new helper and replaces the one the last becomes_inactive
        // unregistered but kept. The result may be null; the button is visible even then, and
        // test_print_pressed tells the user that printing is not available.
        print_help = services_.test_prints->create_print_helper(dbg_log, *this, *services_.printing);
        if (print_help) {
            print_help->register_for_printing();
        }
    } else {
        view_.set_test_print_visible(false);
        print_help.reset();
    }
}

bool AppSettingsPage::printing_supported() const
{
    // Both pointers may be null where the application cannot print, so they are tested before
    // is_supported is called through one of them.
    return services_.printing != nullptr && services_.test_prints != nullptr && services_.printing->is_supported();
}

void AppSettingsPage::becomes_inactive()
{
    if (ui_interface* shown = view_.nav_view().shown_page()) {
        shown->becomes_inactive();
    }
    // Only the page shown may receive the platform's print requests.
    if (print_help) {
        print_help->unregister();
    }
}

void AppSettingsPage::destroy()
{
    dbg_log.log("AppSettingsPage: destroy is not implemented for a top page");
}

void AppSettingsPage::clear_errors()
{
    // Also empties the message line, so callers run it at the start of an action, before they set
    // a mark or a message of their own.
    for (const settings_error_mark mark : all_marks) {
        view_.set_mark_visible(mark, false);
    }
    view_.set_message({}, message_done_argb);
}

void AppSettingsPage::label_settings_grid_selection_changed(std::optional<std::size_t> row)
{
    // The index comes from the view and is checked against the list as it is now. An index past
    // the end or an empty entry counts as no choice. The boxes and label_type_text_ then stay as
    // they were: a test print asks for a selection, while a save still applies to the type last
    // shown.
    if (!row || *row >= app_settings.labels_settings.size() || !app_settings.labels_settings[*row]) {
        selected_.reset();
        return;
    }
    selected_ = app_settings.labels_settings[*row];
    clear_errors();
    label_type_text_ = selected_->label_type();
    view_.set_label_type_text(label_type_text_);
    show_adjustments(*selected_);
}

void AppSettingsPage::show_adjustments(const label_settings& settings)
{
    const auto values = stored_adjustments(settings);
    for (std::size_t i = 0; i < adjustment_boxes.size(); ++i) {
        view_.set_box_text(adjustment_boxes[i].first, DataModels::general_number_text(values[i]));
    }
}

// The code is neither logged nor kept: the box shows "ACTIVATED" in its place.
bool AppSettingsPage::take_access_code()
{
    // The code is typed into the box of the top adjustment and compared as raw text, before
    // anything tries to read it as a number.
    if (!is_access_code(view_.box_text(settings_text_box::top_adjust))) {
        return false;
    }
    view_.set_box_text(settings_text_box::top_adjust, std::string(activated_text));
    calib_activation.set_activated(true);
    dbg_log.log("AppSettingsPage: service mode on");
    return true;
}

std::optional<std::array<double, 6>> AppSettingsPage::read_adjustments()
{
    // All or nothing: the first box that does not parse is marked and ends the reading. With bad
    // text in both the left and the row box, only the left one is marked. Range is no concern
    // here, as the setters limit the values.
    std::array<double, 6> values{};
    for (std::size_t i = 0; i < adjustment_boxes.size(); ++i) {
        const auto value = DataModels::number_parser::parse_decimal(view_.box_text(adjustment_boxes[i].first));
        if (!value) {
            show_mark(adjustment_boxes[i].second);
            return std::nullopt;
        }
        values[i] = *value;
    }
    return values;
}

void AppSettingsPage::store_adjustments(label_settings& settings, const std::array<double, 6>& values)
{
    // The setters keep each value within +-50 mm.
    settings.set_top_adj_mm(values[top]);
    // The values are picked by name, so these lines need not follow the order of the array.
    settings.set_left_adj_mm(values[left]);
    settings.set_label_height_adj_mm(values[label_height]);
    settings.set_label_width_adj_mm(values[label_width]);
    settings.set_column_adj_mm(values[column]);
    settings.set_row_adj_mm(values[row]);
}

// Changes the settings in memory only; the save-settings button writes the file.
void AppSettingsPage::save_label_pressed()
{
    // Has to come before the boxes are read, or the code would be taken for a top adjustment. Once
    // it is accepted the press is used up and no adjustment is stored.
    if (take_access_code()) {
        return;
    }
    clear_errors();
    // Filled by choosing a grid row, so it is empty until the first choice.
    if (label_type_text_.empty()) {
        show_mark(settings_error_mark::label_type);
        return;
    }
    // All six values are read before the first is stored, so one bad box leaves the settings
    // entirely unchanged.
    const auto values = read_adjustments();
    if (!values) {
        return;
    }
    // Looked up by type because selected_ may have been dropped by an import since the row was
    // chosen.
    const auto settings = app_settings.find_label_settings(label_type_text_);
    if (!settings) {
        return;
    }
    store_adjustments(*settings, *values);
    // The boxes show what was stored, not what was typed: a value beyond the range was limited.
    show_adjustments(*settings);
    show_done(stored_text(*settings, *values));
}

std::string AppSettingsPage::stored_text(const label_settings& settings, const std::array<double, 6>& typed)
{
    const auto stored = stored_adjustments(settings);
    std::string limited;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Exact comparison suffices, since a value the setter kept as typed compares equal. Typing
        // 60 for the top stores 50: the two differ, and the top caption is listed with the stored
        // 50.
        if (stored[i] != typed[i]) {
            limited += (limited.empty() ? "" : ", ") + std::string(adjustment_captions[i]) + " to " +
                       DataModels::general_number_text(stored[i]);
        }
    }
    std::string text = "Adjustments of " + settings.label_type() + " stored";
    if (!limited.empty()) {
        text += "; limited to the range " + DataModels::general_number_text(label_settings::min_adjustment_mm) + " to " +
                DataModels::general_number_text(label_settings::max_adjustment_mm) + " mm: " + limited;
    }
    return text + ". Save settings writes them to the file.";
}

callback_awaiter<content_dialog_result> AppSettingsPage::show_dismiss(std::string title, std::string content)
{
    return services_.dialogs.show_async(make_dismiss_dialog(std::move(title), std::move(content)));
}

completion<void> AppSettingsPage::test_print_pressed()
{
    // Taken before the first wait. While a dialog is open the page may be destroyed, and this
    // token can be tested without touching a member.
    const auto still_here = alive();
    if (!selected_) {
        co_await show_dismiss("Print test labels.", "Select a label type");
        co_return;
    }
    if (!print_help) {
        co_await show_dismiss("Print test labels.", "Printing is not available.");
        co_return;
    }
    // The sheet takes its margins from the stored settings, not from the boxes.
    auto sheet = services_.test_prints->create_label_page(selected_->label_type(), app_settings);
    if (!sheet) {
        co_return;
    }
    // Kept for the print pipeline, which asks for it later through print_helper_get_page. The
    // cleared flag tells test_print_page that this sheet is still unused.
    label_page = sheet;
    label_page_handed_out = false;
    // A copy, because the grid's choice may change or vanish while the print dialog is open, and a
    // later pagination needs the type again.
    test_print_label_type = selected_->label_type();
    content_dialog_request confirm;
    confirm.title = "Print firing unit labels.";
    confirm.content = "Make sure printer is loaded with 1 x " + sheet->name() + " pages.";
    confirm.primary_button_text = "OK";
    confirm.close_button_text = "Abort";
    const content_dialog_result choice = co_await services_.dialogs.show_async(std::move(confirm));
    // The expiry test has to stand first: print_help is a member and may be read only while the
    // page exists. It is tested again because becomes_active may have reset or replaced it during
    // the dialog.
    if (still_here.expired() || choice != content_dialog_result::primary || !print_help) {
        co_return;
    }
    co_await print_help->show_print_ui_async(std::string(test_print_job_title), PRINT_ID_NONE)
        .resume_on(services_.dispatcher);
}

void AppSettingsPage::print_helper_completed(print_helper&, print_helper_print_ids, print_task_completion) {}

std::shared_ptr<print_page> AppSettingsPage::print_helper_get_page(print_helper&, print_helper_print_ids,
                                                                   print_page* previous_page)
{
    return test_print_page(previous_page);
}

void AppSettingsPage::print_helper_populate_page(print_helper&, print_helper_print_ids, print_page& page, double, double,
                                                 const print_page_description&, print_page*)
{
    fill_test_sheet(page);
}

void AppSettingsPage::print_helper_post_process_page(print_helper&, print_helper_print_ids, print_page&, std::int32_t,
                                                     std::int32_t)
{
}

void AppSettingsPage::print_helper_options_set(print_helper&, print_helper_print_ids, print_task& task)
{
    set_test_print_options(task);
}

std::shared_ptr<print_page> AppSettingsPage::test_print_page(const print_page* previous_page)
{
    // A test print has exactly one page.
    if (previous_page != nullptr) {
        return nullptr;
    }
    // A new pagination (another printer or paper) unloads the sheet it had, which then holds no
    // cells and takes none: it gets a fresh sheet of the same type.
    if (label_page_handed_out && label_page && services_.test_prints != nullptr) {
        label_page = services_.test_prints->create_label_page(test_print_label_type, app_settings);
    }
    // The first pagination gets the sheet made by test_print_pressed. Each later one finds the
    // flag set and has a new sheet made before it reaches this line.
    label_page_handed_out = true;
    return label_page;
}

void AppSettingsPage::fill_test_sheet(print_page& page)
{
    // The pipeline knows its pages only as print_page, while the cells are made by the label
    // interface.
    auto* sheet = dynamic_cast<label_page_interface*>(&page);
    if (sheet == nullptr) {
        dbg_log.log("AppSettingsPage: the test print was given a page that is no label sheet");
        return;
    }
    // Solid black areas exactly where labels would print, until the sheet is full.
    while (const auto cell = sheet->create_label()) {
        cell->set_body(std::make_shared<print_rectangle>(black, test_label_stroke_thickness, black, true));
        // The loop has two ends: the sheet offers no further cell, or it refuses the one just
        // filled.
        if (!sheet->add_label(cell)) {
            break;
        }
    }
}

void AppSettingsPage::set_test_print_options(print_task& task)
{
    task.options().set_bordering(print_bordering::borderless);
}

}  // namespace Skorvan
