// The print commands of the script page: the eight reports, the four label jobs and the site plan.
// Each checks there is something to print, asks what it must (the label dialog), sets the show
// description, and hands a job title and a print id to the page's print helper; the pages follow
// through the print callbacks (script_page_print_callbacks.cpp).

#include "design/script_page.h"
#include "design/script_page_print_job.h"

#include "model/date_format_text.h"
#include "model/merge_cultures.h"
#include "model/merge_value.h"
#include "platform/content_dialog_service.h"
#include "platform/logic_dialog_service.h"
#include "printing/firing_unit_al_l7654.h"
#include "printing/material_position_al_j8165.h"
#include "printing/position_al_j8165.h"
#include "printing/print_label_content_dialog.h"
#include "printing/report_jobs.h"
#include "printing/wiring_connection_al_l7654.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace Skorvan {

using DataModels::merge_values;

// One label command as data, so that print_labels can serve all four buttons. The grid names the
// control whose selection is printed, and print_id chooses the rows and the label type.
struct script_page_label_command {
    print_helper_print_ids print_id;
    std::string_view grid;
    // No dialog when nothing is selected where this is empty.
    std::string_view empty_title;
    std::string_view empty_message;
    std::string_view dialog_title;
    avery_sheet_kind sheet;
    // Goes only to the dialog; start_job receives the sheet kind, so the two must agree.
    std::int32_t labels_per_sheet;
    std::string_view job_title;
    // When set, the user's typed quantity multiplies the labels; otherwise each selected row gives
    // one.
    bool per_position_quantity;
    // When set, the show description is renewed before printing and handed to each label.
    bool prints_description;
};

namespace {

// The label type names are those of the sheets' settings records.
std::string sheet_type_name(avery_sheet_kind sheet)
{
    return sheet == avery_sheet_kind::j8165 ? "Avery J8165" : "Avery L7654";
}

// A whole number and nothing else, or none.
std::optional<std::int32_t> whole_number(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail. "12a" stops before
    // the end and is refused below, and a number too large for 32 bits gives an error. "-4" does
    // read, so the caller checks the sign.
    const auto [stopped, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stopped != end) {
        return std::nullopt;
    }
    return value;
}

// "yyyy-MM-dd" and "HH:mm:ss" as the pickers give them; a part that does not read counts as 0.
DataModels::merge_date_time date_time_of(const std::string& date, const std::string& time)
{
    int year = 1;
    unsigned month = 1;
    unsigned day = 1;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // A scan that fails halfway has already stored some parts: "2024-07" sets the year and month.
    // All three are therefore put back, giving 1 January of year 1.
    if (std::sscanf(date.c_str(), "%d-%u-%u", &year, &month, &day) != 3) {
        year = 1;
        month = 1;
        day = 1;
    }
    if (std::sscanf(time.c_str(), "%d:%d:%d", &hours, &minutes, &seconds) != 3) {
        hours = minutes = seconds = 0;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // A date can read as three numbers and still not exist, such as 2024-02-30; it then becomes
    // day zero of the clock, 1 January 1970.
    const auto days = ymd.ok() ? std::chrono::local_days{ymd} : std::chrono::local_days{};
    // Hours, minutes and seconds are simply added to midnight, without a range check.
    return std::chrono::local_seconds{days} + std::chrono::hours{hours} + std::chrono::minutes{minutes} +
           std::chrono::seconds{seconds};
}

template <class Value, class... Args>
void add_value(merge_values& values, std::string key, Args&&... args)
{
    // A key already there keeps its first value.
    values.emplace(std::move(key), std::make_shared<Value>(std::forward<Args>(args)...));
}

}  // namespace

// Made on first use and kept for later jobs, so paging state and stored rows last from a print
// command through its callbacks. Use this where a job may have to be started, and print_job_ where
// its absence means there is nothing to do.
script_page_print_job& script_page::print_job()
{
    if (!print_job_) {
        print_job_ = std::make_shared<script_page_print_job>(dbg_log_);
        // Without label views the paging object stays null; print_labels and the page callbacks
        // check for that.
        if (services_.label_views != nullptr) {
            print_job_->labels = std::make_unique<label_paging>(dbg_log_, app_settings_, *services_.label_views);
        }
    }
    return *print_job_;
}

// Null until a site plan has been printed. Being const, it reads print_job_ directly and creates
// no job.
std::shared_ptr<const DataModels::merge_document_data> script_page::print_document_merge() const
{
    return print_job_ ? print_job_->document_merge : nullptr;
}

// Builds the line that reports and the site plan receive when their pages are made, for example
// "Harbour Show, Pier 2 @ " followed by the date and time. An empty location or client is left out
// with its punctuation. Without a view the former description stays.
void script_page::print_description_set()
{
    const auto* v = view();
    if (v == nullptr) {
        return;
    }
    std::string description = title_;
    if (const std::string location = v->text("location_text_block"); !location.empty()) {
        description += ", " + location;
    }
    if (const std::string client = v->text("client_text_block"); !client.empty()) {
        description += " (" + client + ") ";
    }
    const auto when = date_time_of(v->text("show_date_picker"), v->text("show_time_picker"));
    const auto shown = DataModels::format_date_time(when, "G", *DataModels::merge_cultures::lookup()->current());
    // If the date cannot be formatted, the text simply ends after the "@".
    print_description_ = description + " @ " + shown.value_or(std::string());
}

// Gives the view as its base type, which is enough for counting rows. start_report_pagination
// repeats this mapping with typed views, so a new report needs a case in both. Null for ids that
// are not reports.
collection_view_base* script_page::report_view(print_helper_print_ids print_id)
{
    switch (print_id) {
    case PRINT_ID_WIRING_REPORT:
        return &wiring_connections_list_view_;
    case PRINT_ID_PICK_LIST_REPORT:
        return &pick_list_view_;
    case PRINT_ID_FIRING_UNITS_REPORT:
        return &firing_units_list_view_;
    case PRINT_ID_MATERIAL_POSITION_REPORT:
        return &material_position_list_view_;
    case PRINT_ID_OBSOLETE_WIRING_REPORT:
        return &obsolete_wiring_connections_list_view_;
    case PRINT_ID_CLASSIFICATION_WEIGHTS_REPORT:
        return &classification_weights_view_;
    case PRINT_ID_MORTAR_PICKER_REPORT:
        return &mortar_pick_list_view_;
    case PRINT_ID_CUE_LIST_REPORT:
        return &script_cue_list_view_;
    default:
        return nullptr;
    }
}

completion<void> script_page::print_report(print_helper_print_ids print_id)
{
    const report_job* job = find_report_job(print_id);
    collection_view_base* shown = report_view(print_id);
    // The order matters: shown must be known to be non-null before its rows are counted. An empty
    // report ends silently, without a message.
    if (destroyed_ || !print_help_ || job == nullptr || shown == nullptr || shown->count() == 0) {
        co_return;
    }
    // Must come before the print helper is called, because the page callbacks read
    // print_description_ when they make pages.
    print_description_set();
    co_await print_help_->show_print_ui_async(std::string(job->job_title), print_id);
}

void script_page::wiring_report_button_pressed()
{
    // The completion is dropped on purpose here and in the other button handlers: a handler
    // returns nothing and has no work left to do after the printing.
    static_cast<void>(print_report(PRINT_ID_WIRING_REPORT));
}

void script_page::obsolete_wiring_report_button_pressed()
{
    static_cast<void>(print_report(PRINT_ID_OBSOLETE_WIRING_REPORT));
}

void script_page::firing_units_report_button_pressed()
{
    static_cast<void>(print_report(PRINT_ID_FIRING_UNITS_REPORT));
}

void script_page::material_position_report_button_pressed()
{
    static_cast<void>(print_report(PRINT_ID_MATERIAL_POSITION_REPORT));
}

void script_page::mortar_pick_list_report_button_pressed()
{
    static_cast<void>(print_report(PRINT_ID_MORTAR_PICKER_REPORT));
}

void script_page::pick_list_report_button_pressed()
{
    static_cast<void>(print_report(PRINT_ID_PICK_LIST_REPORT));
}

void script_page::classification_weights_report_button_pressed()
{
    static_cast<void>(print_report(PRINT_ID_CLASSIFICATION_WEIGHTS_REPORT));
}

void script_page::print_cues_list_button_pressed()
{
    static_cast<void>(print_report(PRINT_ID_CUE_LIST_REPORT));
}

namespace {

// Static storage matters: print_labels is a coroutine that holds a reference to its entry across
// suspensions, so the entry must outlive the button handler that passed it.
constexpr std::array<script_page_label_command, 4> label_commands{{
    {PRINT_ID_WIRING_LABELS, "wiring_connections_data_grid", "Print wiring labels.", "Select some wiring to print",
     "Print wiring labels.", avery_sheet_kind::l7654, 40, "Skorvan Wiring labels", false, false},
    {PRINT_ID_FIRING_UNIT_LABELS, "firing_units_data_grid", "Print firing unit labels.",
     "Select some firing units to print", "Print firing unit labels.", avery_sheet_kind::l7654, 40,
     "Skorvan Firing unit labels", false, true},
    {PRINT_ID_MATERIAL_POSITION_LABELS, "material_position_data_grid", "Print material positioning labels.",
     "Select some materials to print", "Print material positioning labels.", avery_sheet_kind::j8165, 8,
     "Skorvan material positioning labels", false, true},
    {PRINT_ID_POSITION_LABELS, "positions_print_data_grid", "", "", "Print position labels.", avery_sheet_kind::j8165, 8,
     "Skorvan Position Labels", true, true},
}};

// Null for an id that is not in the table. The button handlers dereference the result unchecked,
// so each id they pass must have an entry.
const script_page_label_command* label_command_of(print_helper_print_ids id)
{
    const auto found = std::find_if(label_commands.begin(), label_commands.end(),
                                    [id](const script_page_label_command& command) { return command.print_id == id; });
    return found == label_commands.end() ? nullptr : &*found;
}

}  // namespace

void script_page::wiring_labels_button_pressed()
{
    static_cast<void>(print_labels(*label_command_of(PRINT_ID_WIRING_LABELS)));
}

void script_page::firing_unit_labels_button_pressed()
{
    static_cast<void>(print_labels(*label_command_of(PRINT_ID_FIRING_UNIT_LABELS)));
}

void script_page::material_position_labels_button_pressed()
{
    static_cast<void>(print_labels(*label_command_of(PRINT_ID_MATERIAL_POSITION_LABELS)));
}

void script_page::position_labels_button_pressed()
{
    static_cast<void>(print_labels(*label_command_of(PRINT_ID_POSITION_LABELS)));
}

// Turns the grid's selected row numbers into the rows of the view that the grid shows; the numbers
// only mean something while the view has the same order as the grid. Without a page view the
// result is empty.
template <class Row>
std::vector<std::shared_ptr<Row>> script_page::selected_rows_of(std::string_view grid, const collection_view<Row>& shown) const
{
    std::vector<std::shared_ptr<Row>> rows;
    const auto* v = view();
    if (v == nullptr) {
        return rows;
    }
    const std::vector<std::size_t> selected = v->selected_rows(grid);
    // The set sorts the numbers and drops repeats, so a selection made in the order 5, 2, 2 prints
    // rows 2 and 5 from top to bottom.
    const std::set<std::size_t> in_grid_order(selected.begin(), selected.end());
    for (const std::size_t row : in_grid_order) {
        // A number past the end of the view is passed over, so the result may be shorter than the
        // selection.
        if (row < shown.count()) {
            rows.push_back(shown[row]);
        }
    }
    return rows;
}

// Goes from the selection through the quantity and the dialog to a label job, then opens the print
// UI. The pages come afterwards through the callbacks, so everything they need must be stored in
// the job before that last call.
completion<void> script_page::print_labels(const script_page_label_command& command)
{
    if (destroyed_ || !print_help_ || view() == nullptr) {
        co_return;
    }
    // The page may go while the dialog is open; this weak pointer, held in the coroutine, shows it
    // without touching the page.
    const std::weak_ptr<bool> alive = alive_;
    const std::size_t selected = view()->selected_rows(command.grid).size();
    if (selected == 0) {
        if (!command.empty_message.empty()) {
            auto telling = services_.pages.dialogs.show_async(
                make_dismiss_dialog(std::string(command.empty_title), std::string(command.empty_message)));
            co_await telling;
        }
        co_return;
    }
    std::int32_t quantity_per = 1;
    if (command.per_position_quantity) {
        // Hides the mark of an earlier failed try before the new text is checked.
        view()->set_visible("position_labels_quantity_per_err_image", false);
        const auto typed = whole_number(view()->text("position_labels_quantity_per_text_block"));
        // The quantity must be at least 1, which also keeps the division by it in the position
        // labels from being a division by zero.
        if (!typed || *typed <= 0) {
            view()->set_visible("position_labels_quantity_per_err_image", true);
            co_return;
        }
        quantity_per = *typed;
    }
    // Held in the coroutine, so the dialog outlives the wait and its skip quantity can still be
    // read afterwards.
    auto dialog = std::make_shared<print_label_content_dialog>();
    dialog->set_title(std::string(command.dialog_title));
    dialog->set_label_type_name(sheet_type_name(command.sheet));
    dialog->set_labels_per_sheet(command.labels_per_sheet);
    // With 3 positions selected and a quantity of 4 the dialog is told 12 labels. For the other
    // commands the quantity is 1 and the number is that of the selected rows.
    dialog->set_label_quantity(static_cast<std::int32_t>(selected) * quantity_per);
    auto asking = services_.pages.logic_dialogs.show_async(*dialog);
    const logic_dialog_result choice = co_await asking;
    // The liveness test must stay first: print_help_ is a member and may only be read while the
    // page exists.
    if (alive.expired() || choice != logic_dialog_result::primary || !print_help_) {
        co_return;
    }
    const std::int32_t skip = dialog->get_skip_quantity();
    auto& job = print_job();
    if (!job.labels) {
        dbg_log_.log("Labels: no label views; nothing printed");
        co_return;
    }
    // Wiring labels carry no description, so they leave print_description_ as it was.
    if (command.prints_description) {
        print_description_set();
    }
    label_view_factory& views = *services_.label_views;
    const std::string description = command.prints_description ? print_description_ : std::string();
    std::size_t count = 0;
    switch (command.print_id) {
    case PRINT_ID_WIRING_LABELS: {
        // The selection is read again after the dialog, so the count that goes to the paging
        // matches the rows actually found, even if it differs from the number the dialog was
        // given.
        auto rows = selected_rows_of(command.grid, wiring_connections_list_view_);
        count = rows.size();
        // Kept for print_job_completed, which marks exactly these connections as printed once the
        // job has been submitted.
        job.wiring_labels_rows = rows;
        // The rows are captured by value, since the maker is stored in the job and runs long after
        // this coroutine's locals are gone. The view factory is captured by reference and must
        // outlive the job.
        job.label_content = [&views, rows](std::size_t i) -> std::shared_ptr<print_element> {
            auto label = std::make_shared<wiring_connection_al_l7654>(views);
            label->set_data(*rows[i]);
            return label;
        };
        break;
    }
    case PRINT_ID_FIRING_UNIT_LABELS: {
        auto rows = selected_rows_of(command.grid, firing_units_list_view_);
        count = rows.size();
        // The description is captured as a copy as well, so a later print command that renews
        // print_description_ does not change these labels.
        job.label_content = [&views, rows, description](std::size_t i) -> std::shared_ptr<print_element> {
            auto label = std::make_shared<firing_unit_al_l7654>(views);
            label->set_data(*rows[i], description);
            return label;
        };
        break;
    }
    case PRINT_ID_MATERIAL_POSITION_LABELS: {
        auto rows = selected_rows_of(command.grid, material_position_list_view_);
        count = rows.size();
        job.label_content = [&views, rows, description](std::size_t i) -> std::shared_ptr<print_element> {
            auto label = std::make_shared<material_position_al_j8165>(views);
            label->set_data(*rows[i], description);
            return label;
        };
        break;
    }
    // Position labels, the one remaining id of the table.
    default: {
        auto rows = selected_rows_of(command.grid, positions_list_view_);
        const auto per = static_cast<std::size_t>(quantity_per);
        count = rows.size() * per;
        job.label_content = [&views, rows, per, description](std::size_t i) -> std::shared_ptr<print_element> {
            auto label = std::make_shared<position_al_j8165>(views);
            // Copies of one position stay together: with 2 positions and 3 copies each there are 6
            // labels, and indexes 0 to 2 give the first position, 3 to 5 the second.
            label->set_data(*rows[i / per], description);
            return label;
        };
        break;
    }
    }
    // Comes after the maker is set and hands over the number of labels it can serve; an index at
    // or beyond count would read past the rows.
    job.labels->start_job(command.sheet, count, skip);
    co_await print_help_->show_print_ui_async(std::string(command.job_title), command.print_id);
}

void script_page::site_plan_print_pressed()
{
    static_cast<void>(print_site_plan());
}

completion<void> script_page::print_site_plan()
{
    if (destroyed_ || !print_help_) {
        co_return;
    }
    print_description_set();
    // Must be stored before the print UI opens, as print_helper_get_page gives no site plan page
    // without it. The values are gathered anew for each print command.
    print_job().document_merge = site_plan_merge_data();
    co_await print_help_->show_print_ui_async("Skorvan Site Plan", PRINT_ID_SITE_PLAN);
}

// Collects the values that merge fields on the site plan can show: one set for the document and
// one for its single page. Keys for positions and wiring groups are built from their names, so a
// position "P1" gives P1_WIRING_GROUP, P1_HEIGHT and P1_CUE_COUNT.
std::shared_ptr<DataModels::merge_document_data> script_page::site_plan_merge_data() const
{
    std::map<std::string, double, std::less<>> cues_at;
    for (const auto& connection : script_wiring_.current_connections) {
        // A name met for the first time starts at 0, so each connection adds one to its position's
        // count.
        cues_at[connection->position_name()] += 1.0;
    }
    auto page_values = std::make_shared<merge_values>();
    add_value<DataModels::number_merge_value>(*page_values, "PAGE_NUMBER", 1.0);
    add_value<DataModels::number_merge_value>(*page_values, "PAGE_COUNT", 1.0);
    std::vector<std::string> wiring_groups;
    for (const auto& where : positions_list_) {
        const std::string& name = where->position_name();
        // Keeps each wiring group once, in the order the positions first name it, so the loop
        // below builds one address list for a group shared by several positions.
        if (std::find(wiring_groups.begin(), wiring_groups.end(), where->wiring_group()) == wiring_groups.end()) {
            wiring_groups.push_back(where->wiring_group());
        }
        add_value<DataModels::text_merge_value>(*page_values, name + "_WIRING_GROUP", where->wiring_group());
        add_value<DataModels::number_merge_value>(*page_values, name + "_HEIGHT", where->height());
        const auto counted = cues_at.find(name);
        // A position without connections gets a count of 0 rather than no value at all.
        add_value<DataModels::number_merge_value>(*page_values, name + "_CUE_COUNT",
                                                  counted == cues_at.end() ? 0.0 : counted->second);
    }
    for (const auto& group : wiring_groups) {
        std::vector<double> addresses;
        for (const auto& unit : script_wiring_.all_firing_units) {
            if (unit->wiring_group == group) {
                // Addresses are given counting from 1, so a stored address of 0 appears as 1.
                addresses.push_back(static_cast<double>(unit->firing_address) + 1.0);
            }
        }
        // Units come in the order of the wiring, so the list is sorted to read in ascending order.
        // A group without units gets an empty list.
        std::sort(addresses.begin(), addresses.end());
        add_value<DataModels::number_list_merge_value>(*page_values, group + "_FA_LIST", std::move(addresses));
    }
    // The page has values of its own but no records.
    auto page_data = std::make_shared<DataModels::merge_page_data>(page_values,
                                                                   std::vector<std::shared_ptr<DataModels::merge_record_data>>{});
    auto document_values = std::make_shared<merge_values>();
    const auto* v = view();
    add_value<DataModels::text_merge_value>(*document_values, "TITLE", title_);
    add_value<DataModels::text_merge_value>(*document_values, "LOCATION", v ? v->text("location_text_block") : std::string());
    add_value<DataModels::text_merge_value>(*document_values, "CLIENT", v ? v->text("client_text_block") : std::string());
    // Without a view both texts are empty and neither part reads, so the value is midnight on 1
    // January of year 1.
    add_value<DataModels::date_merge_value>(
        *document_values, "SHOW_DATE_TIME",
        date_time_of(v ? v->text("show_date_picker") : std::string(), v ? v->text("show_time_picker") : std::string()));
    return std::make_shared<DataModels::merge_document_data>(document_values,
                                                             std::vector<std::shared_ptr<DataModels::merge_page_data>>{page_data});
}

}  // namespace Skorvan
