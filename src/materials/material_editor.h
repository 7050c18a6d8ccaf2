#pragma once

#include "materials/material_editor_field.h"
#include "materials/material_media_editor.h"
#include "materials/materials_page_services.h"
#include "materials/materials_page_view_interface.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "platform/completion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

// The material editor of the materials page: a copy of one material held in its controls. Nothing
// reaches the database until the user saves the material; saving stores into the material whose
// guid the guid field holds, or appends a new one.
class material_editor {
public:
    using safety_group_list = observable_collection<DataModels::material_safety_group_item>;

    material_editor(const debug_log& dbg_log, safety_group_list& material_safety_group_defaults, DataModels::material_db& material,
                    materials_page_view_interface& view, materials_page_services& services);

    // What a control holds.
    const std::string& text(material_editor_field field) const { return texts_[static_cast<std::size_t>(field)]; }
    // Writes a control, as the page does; marks nothing.
    void write_text(material_editor_field field, std::string text);
    bool is_switch() const { return is_switch_; }
    const std::vector<bool>& selected_safety_groups() const { return selected_groups_; }
    const std::vector<std::uint32_t>& colours() const { return colours_; }
    std::uint32_t picker_colour() const { return picker_colour_; }
    material_media_editor& media() { return media_; }
    const material_media_editor& media() const { return media_; }

    // The record differs from what was last opened or saved: a box was typed into and holds
    // another text, the switch box, the groups or the colours differ, or a change that cannot be
    // compared (media, a new guid, a stock update, a deletion) was made since. A text typed and
    // typed back, or a selection reported again unchanged, is no change.
    bool record_changes_made() const;
    void mark_record_changed() { marked_changed_ = true; }

    // A control's text changed; `by_user` when the user typed it (the box has the focus), which
    // marks the record changed and, in a suggest box, offers the suggestions for the new text.
    void editor_text_changed(material_editor_field field, const std::string& text, bool by_user);
    // The suggestions of a suggest box for a typed text; empty for other fields.
    std::vector<std::string> suggestions_for(material_editor_field field, const std::string& typed) const;

    void is_switch_checkbox_checked();
    void is_switch_checkbox_unchecked();
    void is_switch_set_visibility(bool is_switch);
    void safety_group_grid_view_SelectionChanged(std::vector<bool> selected);
    // Also hides the line that says why the last save failed.
    void clear_errors();
    void show_error(material_editor_field field);
    // The line shown when a save stops at `field`.
    static std::string not_saved_text(material_editor_field field);

    completion<void> materials_data_grid_DoubleTapped(std::shared_ptr<DataModels::material_item> selected);
    completion<void> materials_grid_selection_changed(std::shared_ptr<DataModels::material_item> selected);
    void new_guid_pressed();
    // False when a check failed (its error image shows) and nothing was stored.
    bool save_material_pressed();
    completion<void> delete_material_pressed();

    // Colours.
    void predominant_colour_picker_changed(std::uint32_t argb);
    void main_colours_selection_changed(std::optional<std::size_t> index);
    void main_colour_add_pressed();
    void main_colour_remove_pressed();
    void main_colour_move_up_pressed();
    void main_colour_move_down_pressed();

private:
    struct checked_values;
    struct record_state {
        std::array<std::string, material_editor_field_count> texts;
        bool is_switch = false;
        std::vector<bool> groups;
        std::vector<std::uint32_t> colours;
        bool operator==(const record_state&) const = default;
    };

    record_state current_state() const;
    // The record as opened or saved, against which changes are told.
    void take_saved_state();

    void write_material(const DataModels::material_item& material);
    void set_safety_group_selection(std::uint32_t mask);
    void set_colours(std::vector<std::uint32_t> colours);
    void move_selected_colour(std::ptrdiff_t by);
    std::optional<double> number(material_editor_field field) const;
    std::optional<std::int32_t> whole(material_editor_field field) const;
    std::optional<material_editor_field> first_failed_check(checked_values& values) const;
    std::optional<material_editor_field> first_failed_non_switch_check(checked_values& values) const;
    void store(DataModels::material_item& material, const checked_values& values) const;

    safety_group_list& material_safety_group_defaults_;
    DataModels::material_db& material_;
    materials_page_view_interface& view_;
    materials_page_services& services_;

    std::array<std::string, material_editor_field_count> texts_;
    bool is_switch_ = false;
    std::vector<bool> selected_groups_;
    std::vector<std::uint32_t> colours_;
    std::optional<std::size_t> selected_colour_;
    std::uint32_t picker_colour_ = 0xFFFFFFFF;
    record_state saved_state_;
    // Boxes whose typed text differs from the saved one.
    std::array<bool, material_editor_field_count> typed_changes_{};
    bool marked_changed_ = false;
    material_media_editor media_;
};

}  // namespace Skorvan
