/*
 * Joins the parts of the materials page: it passes commands to the editor, the exchange and the
 * stock-link commands, and itself handles saving, clearing, sorting and the reminder of unsaved
 * changes. These parts share one database, whose save_needed flag is set by changes and cleared by
 * a successful save. Commands that alter the list first ask list_locked, because a running
 * stock-link update walks over the same list.
 */
#include "materials/materials_page.h"

#include "materials/materials_grid_columns.h"
#include "model/material_file_utils.h"
#include "model/random_guid.h"
#include "platform/content_dialog_service.h"

#include <stdexcept>
#include <utility>

namespace Skorvan {

// The parts receive the member services_, not the parameter, which is gone once the constructor
// returns. Members are built in the order of their declaration, so services_ must stay declared
// before the parts, and editor_ before stock_.
materials_page::materials_page(const debug_log& dbg_log, safety_group_list& material_safety_group_defaults,
                               DataModels::material_db& material, materials_page_view_interface& view,
                               materials_page_services services)
    : dbg_log_(dbg_log),
      material_(material),
      view_(view),
      services_(services),
      editor_(dbg_log, material_safety_group_defaults, material, view, services_),
      exchange_(dbg_log, material, view, services_),
      stock_(dbg_log, material, editor_, view, services_)
{
    editor_.clear_errors();
    // The editor starts ready to create a new material.
    editor_.write_text(material_editor_field::guid, DataModels::random_guid_text());
    view_.set_stock_link_progress(std::nullopt);
    view_.set_status_text(std::nullopt);
}

// Calling this is a programming error, hence the exception instead of a silent return.
void materials_page::destroy()
{
    throw std::logic_error("the materials page lives as long as the design area");
}

void materials_page::remind_unsaved_changes()
{
    // The record is the material in the editor and the database is the shared list; they are saved
    // separately, so either can be unsaved alone.
    const bool record = editor_.record_changes_made();
    const bool database = material_.save_needed;
    if (!record && !database) {
        return;
    }
    const char* const unsaved = record && database ? "both the Record and Database, be sure to save them."
                                : record           ? "the Record, be sure to save it."
                                                   : "the Database, be sure to save it.";
    // Shown without waiting: the navigation goes on.
    content_dialog_request reminder;
    reminder.title = "Changes made";
    reminder.content = std::string("You have changes to ") + unsaved;
    reminder.primary_button_text = "OK";
    services_.dialogs.show(std::move(reminder), {});
}

completion<void> materials_page::save_materials_pressed()
{
    // Zero means success. After a failure save_needed is left as it was, so pending changes still
    // bring up the reminder.
    if (DataModels::material_file_utils::save_materials(material_.material_items) == 0) {
        material_.save_needed = false;
        co_return;
    }
    dbg_log_.log("materials_page: the materials database could not be written");
    co_await services_.dialogs.show_async(make_dismiss_dialog("Save error", "Unable to save the materials."));
}

completion<void> materials_page::clear_database_pressed()
{
    if (list_locked()) {
        co_return;
    }
    const auto choice = co_await services_.dialogs.show_async(
        make_yes_no_dialog("Are you sure you want to clear the database?\nBe sure you have a backup!"));
    // The lock is tested again because an update of every material can start while the question is
    // open.
    if (choice != content_dialog_result::primary || list_locked()) {
        co_return;
    }
    material_.material_items.clear();
    // Clearing empties the list in memory; the file changes when the database is next saved.
    material_.save_needed = true;
}

completion<void> materials_page::import_materials_pressed()
{
    if (list_locked()) {
        // This is not a coroutine, so a locked list is answered with a completion that has already
        // finished.
        return completion<void>::from_value({});
    }
    return exchange_.import_materials_pressed();
}

completion<void> materials_page::export_materials_pressed()
{
    return exchange_.export_materials_pressed();
}

bool materials_page::save_material_pressed()
{
    // False while the list is locked, without the editor being asked; otherwise the editor's own
    // result.
    return !list_locked() && editor_.save_material_pressed();
}

completion<void> materials_page::delete_material_pressed()
{
    if (list_locked()) {
        return completion<void>::from_value({});
    }
    return editor_.delete_material_pressed();
}

completion<void> materials_page::materials_data_grid_DoubleTapped(std::shared_ptr<DataModels::material_item> selected)
{
    return editor_.materials_data_grid_DoubleTapped(std::move(selected));
}

void materials_page::materials_data_grid_sorting(const std::string& column_tag)
{
    // An unknown tag or the swatch leaves the current sort untouched.
    const materials_grid_column* column = materials_grid_columns::find_sortable(column_tag);
    if (column == nullptr) {
        return;
    }
    // Only one column sorts: another column starts from no direction.
    const grid_sort_direction current = column_tag == sorted_column_ ? sort_direction_ : grid_sort_direction::none;
    sort_direction_ = next_grid_sort_direction(current);
    // When the direction returns to none the column is forgotten, so sorted_column_ is empty
    // exactly when nothing is sorted.
    sorted_column_ = sort_direction_ == grid_sort_direction::none ? std::string() : column_tag;
    // The tag is passed even when the direction is none, which tells the view which column the
    // change concerns.
    view_.set_grid_sort(column_tag, sort_direction_);
}

}  // namespace Skorvan
