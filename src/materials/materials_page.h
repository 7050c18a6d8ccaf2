#pragma once

#include "materials/material_editor.h"
#include "materials/materials_exchange.h"
#include "materials/materials_page_services.h"
#include "materials/materials_page_view_interface.h"
#include "materials/stock_link_commands.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "platform/completion.h"
#include "platform/ui_interface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

// The materials page of the design area: the grid of the shared materials database, the editor of
// one material, the database commands (save, clear, import, export) and the stock-link commands.
// The editor works on a copy; the database changes when a material is saved, and its file when
// the database is saved. Leaving or reaching the page reminds the user of what is unsaved.
class materials_page final : public ui_interface {
public:
    using safety_group_list = observable_collection<DataModels::material_safety_group_item>;

    materials_page(const debug_log& dbg_log, safety_group_list& material_safety_group_defaults, DataModels::material_db& material,
                   materials_page_view_interface& view, materials_page_services services);

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return "Materials"; }
    void becomes_active() override { remind_unsaved_changes(); }
    void becomes_inactive() override { remind_unsaved_changes(); }
    // The page lives as long as the design area; it is never destroyed.
    void destroy() override;

    material_editor& editor() { return editor_; }
    const material_editor& editor() const { return editor_; }
    bool record_changes_made() const { return editor_.record_changes_made(); }

    // Database commands.
    completion<void> save_materials_pressed();
    completion<void> clear_database_pressed();
    completion<void> import_materials_pressed();
    completion<void> export_materials_pressed();

    // Grid.
    void materials_data_grid_sorting(const std::string& column_tag);
    completion<void> materials_data_grid_DoubleTapped(std::shared_ptr<DataModels::material_item> selected);

    // Editor (Parts of the editor reached through the page, as the controls name them).
    void editor_text_changed(material_editor_field field, const std::string& text, bool by_user)
    {
        editor_.editor_text_changed(field, text, by_user);
    }
    void safety_group_grid_view_SelectionChanged(std::vector<bool> selected)
    {
        editor_.safety_group_grid_view_SelectionChanged(std::move(selected));
    }
    void is_switch_checkbox_checked() { editor_.is_switch_checkbox_checked(); }
    void is_switch_checkbox_unchecked() { editor_.is_switch_checkbox_unchecked(); }
    void new_guid_pressed() { editor_.new_guid_pressed(); }
    bool save_material_pressed();
    completion<void> delete_material_pressed();

    // Colours and media.
    void predominant_colour_picker_changed(std::uint32_t argb) { editor_.predominant_colour_picker_changed(argb); }
    void main_colours_selection_changed(std::optional<std::size_t> index) { editor_.main_colours_selection_changed(index); }
    void main_colour_add_pressed() { editor_.main_colour_add_pressed(); }
    void main_colour_remove_pressed() { editor_.main_colour_remove_pressed(); }
    void main_colour_move_up_pressed() { editor_.main_colour_move_up_pressed(); }
    void main_colour_move_down_pressed() { editor_.main_colour_move_down_pressed(); }
    completion<void> add_media_file_pressed() { return editor_.media().add_media_file_pressed(); }
    completion<void> add_media_url_pressed() { return editor_.media().add_media_url_pressed(); }
    completion<void> add_media_yt_id_pressed() { return editor_.media().add_media_yt_id_pressed(); }
    void remove_media_pressed() { editor_.media().remove_media_pressed(); }
    void media_flip_view_selection_changed(std::size_t index) { editor_.media().media_flip_view_selection_changed(index); }
    completion<void> media_video_play_requested(std::uint64_t element_id)
    {
        return editor_.media().media_video_play_requested(element_id);
    }

    // Stock links.
    completion<void> stock_link_update_pressed() { return stock_.stock_link_update_pressed(); }
    completion<void> stock_link_update_materials_pressed() { return stock_.stock_link_update_materials_pressed(); }
    completion<void> stock_link_id_set_from_guid_pressed() { return stock_.stock_link_id_set_from_guid_pressed(); }
    completion<void> stock_link_id_set_from_pn_pressed() { return stock_.stock_link_id_set_from_pn_pressed(); }
    completion<void> stock_link_id_set_from_spn_pressed() { return stock_.stock_link_id_set_from_spn_pressed(); }
    completion<void> stock_link_id_set_from_mpn_pressed() { return stock_.stock_link_id_set_from_mpn_pressed(); }
    completion<void> stock_link_file_write_materials_pressed() { return stock_.stock_link_file_write_materials_pressed(); }
    completion<std::optional<stock_link_record>> stock_link_record_get(std::string stock_link, std::string stock_link_id)
    {
        return stock_.stock_link_record_get(std::move(stock_link), std::move(stock_link_id));
    }

private:
    void remind_unsaved_changes();
    // The list stays as it is while the update of every material runs over it.
    bool list_locked() const { return stock_.update_running(); }

    const debug_log& dbg_log_;
    DataModels::material_db& material_;
    materials_page_view_interface& view_;
    materials_page_services services_;
    material_editor editor_;
    materials_exchange exchange_;
    stock_link_commands stock_;
    std::string sorted_column_;
    grid_sort_direction sort_direction_ = grid_sort_direction::none;
};

}  // namespace Skorvan
