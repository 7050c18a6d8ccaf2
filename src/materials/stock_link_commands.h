#pragma once

#include "materials/material_editor.h"
#include "materials/materials_page_services.h"
#include "materials/materials_page_view_interface.h"
#include "materials/stock_link_document.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "platform/completion.h"

#include <map>
#include <optional>
#include <string>

namespace Skorvan {

// The stock-link commands of the materials page: refresh the edited material's price and stock
// from its link, refresh every material, fill the edited link id from another identifier, and
// write the database's own stock document.
class stock_link_commands {
public:
    stock_link_commands(const debug_log& dbg_log, DataModels::material_db& material, material_editor& editor,
                        materials_page_view_interface& view, materials_page_services& services);

    // Never fails: every failure gives none.
    completion<std::optional<stock_link_record>> stock_link_record_get(std::string stock_link, std::string stock_link_id);

    completion<void> stock_link_update_pressed();
    completion<void> stock_link_update_materials_pressed();
    completion<void> stock_link_id_set_from_guid_pressed();
    completion<void> stock_link_id_set_from_pn_pressed();
    completion<void> stock_link_id_set_from_spn_pressed();
    completion<void> stock_link_id_set_from_mpn_pressed();
    completion<void> stock_link_file_write_materials_pressed();

    // True while every material is being updated; the page's list commands wait for it.
    bool update_running() const { return update_running_; }

private:
    using document_cache = std::map<std::string, std::optional<std::string>>;

    // The body of the document at `stock_link`; fetched once per update run through `cache`.
    completion<std::optional<std::string>> document_body(std::string stock_link, document_cache* cache);
    completion<void> fill_link_id_from(material_editor_field source);
    callback_awaiter<content_dialog_result> show_update_error_async(std::string message);
    std::string now_text() const;

    const debug_log& dbg_log_;
    DataModels::material_db& material_;
    material_editor& editor_;
    materials_page_view_interface& view_;
    materials_page_services& services_;
    bool update_running_ = false;
};

}  // namespace Skorvan
