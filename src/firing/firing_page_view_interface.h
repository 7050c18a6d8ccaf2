#pragma once

// What the firing page logic asks of its view. Every control is named by its element name
// ("arm_disarm_button", "overall_state_textblock", ...), so the logic holds every rule and the view
// only maps names to widgets. Called on the UI thread only.

#include "devices/firing_unit_test_data.h"
#include "model/firing_file_time_line_view_data.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

class firing_page_view_interface {
public:
    virtual ~firing_page_view_interface() = default;

    virtual void set_text(std::string_view element, std::string text) = 0;
    virtual std::string text(std::string_view element) const = 0;
    virtual void set_foreground(std::string_view element, std::uint32_t argb) = 0;
    virtual void set_enabled(std::string_view element, bool enabled) = 0;
    virtual void set_tooltip(std::string_view element, std::string tooltip) = 0;
    // Toggles, check boxes and radio buttons.
    virtual void set_checked(std::string_view element, bool checked) = 0;
    virtual bool is_checked(std::string_view element) const = 0;
    virtual void set_border(std::string_view element, std::uint32_t argb) = 0;
    // A button's face; transparent gives it back its ordinary look.
    virtual void set_background(std::string_view element, std::uint32_t argb) = 0;
    // Text boxes: the colour of selected text's highlight, none for the view's own.
    virtual void set_selection_highlight(std::string_view element, std::optional<std::uint32_t> argb) = 0;
    // Selects `length` characters (UTF-8 code points) from `start`.
    virtual void select_text(std::string_view element, std::int32_t start, std::int32_t length) = 0;
    virtual void focus(std::string_view element) = 0;

    // The script clock's pending pause points changed; `script_pause_points_data_grid` shows them
    // afresh. A view without the grid ignores it.
    virtual void pause_points_changed() {}

    // The show's views. They have bodies that do nothing, so a view that does not draw one yet
    // still builds.

    // `loading_indicator_panel` visible and `firing_file_load_progress` active, or neither.
    virtual void set_loading(bool /*loading*/) {}
    // `time_line_view`'s items, in the order shown; each call is a new source.
    virtual void set_time_line(const std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>>& /*items*/) {}
    // `firing_units_test_view`'s groups, keyed by firing address plus one, in the order shown.
    virtual void set_firing_units_test_groups(
        const std::vector<GroupInfoList<std::string, std::shared_ptr<DataModels::firing_unit_test_data>>>& /*groups*/)
    {
    }
    // Every item of a list view (`material_safety_groups_list_view`, ...) selected.
    virtual void select_all_items(std::string_view /*list_view*/) {}
    // Every test tile and pin-board tile shows its data afresh (their data does not announce a
    // show being closed).
    virtual void refresh_firing_unit_test_items() {}
    virtual void refresh_pin_board_items() {}
};

}  // namespace Skorvan
