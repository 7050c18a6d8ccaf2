#pragma once

#include "materials/material_editor_field.h"
#include "materials/material_media_element.h"
#include "platform/grid_sort_direction.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

// What the materials page asks of its widgets. Every call writes what the logic decided; none of
// them reports back into the logic (the view forwards only the user's own acts).
class materials_page_view_interface {
public:
    virtual ~materials_page_view_interface() = default;

    // Editor.
    virtual void set_field_text(material_editor_field field, const std::string& text) = 0;
    virtual void set_field_error_visible(material_editor_field field, bool visible) = 0;
    virtual void set_field_suggestions(material_editor_field field, const std::vector<std::string>& suggestions) = 0;
    virtual void set_is_switch_checked(bool checked) = 0;
    // The twelve panels of fields that switch items do not use.
    virtual void set_non_switch_panels_visible(bool visible) = 0;
    // Tile i selected when selected[i] is true.
    virtual void set_safety_group_selection(const std::vector<bool>& selected) = 0;
    // Selects the editor's item of the pivot.
    virtual void show_editor_pivot() = 0;
    // Scrolls the field into sight and gives it the focus.
    virtual void focus_field(material_editor_field field) = 0;
    // The one line below the fields that says why the material was not saved; none hides it.
    virtual void set_editor_message(const std::optional<std::string>& text) = 0;

    // Colours: the swatches of the list, in order, none selected; and the picker's colour.
    virtual void set_colour_swatches(const std::vector<std::uint32_t>& colours) = 0;
    virtual void set_picker_colour(std::uint32_t argb) = 0;

    // Media flip view.
    virtual void clear_media() = 0;
    virtual void add_media(const material_media_element& element) = 0;
    virtual void replace_media(std::size_t index, const material_media_element& element) = 0;
    virtual void remove_media(std::size_t index) = 0;
    // None shows the empty flip view.
    virtual void show_media(std::optional<std::size_t> index) = 0;

    // Grid: sort by the property `column_tag` (none: database order); only that column shows an arrow.
    virtual void set_grid_sort(const std::string& column_tag, grid_sort_direction direction) = 0;

    // Commands that change the database list, off while an update of every material runs.
    virtual void set_list_commands_enabled(bool enabled) = 0;
    // None collapses the text.
    virtual void set_stock_link_progress(const std::optional<std::string>& text) = 0;
    // What a long import or export is doing; none when nothing runs.
    virtual void set_status_text(const std::optional<std::string>& text) = 0;
};

}  // namespace Skorvan
