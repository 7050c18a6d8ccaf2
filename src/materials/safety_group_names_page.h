/*
 * Defines one page class template and two traits types that fit it to material or position safety
 * groups. The template reaches whatever differs, such as the item type, the texts and the file
 * functions, through its traits alone. The page holds the shared list by reference and reaches its
 * widgets only through the view interface.
 */
#pragma once

#include "materials/safety_group_page_interfaces.h"
#include "model/debug_log.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"
#include "model/safety_group_utils.h"
#include "platform/ui_interface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

// The differences between the two twin pages.
struct material_safety_group_page_traits {
    using item = DataModels::material_safety_group_item;
    using utils = DataModels::material_safety_group_utils;
    // Also starts the log lines about skipped groups and, in lower case with underscores, names
    // the page's widget.
    static constexpr std::string_view display_name = "Material Safety Groups";
    // The start of the file name suggested for an export; the date part is added when the command
    // runs.
    static constexpr std::string_view export_prefix = "material_safety_groups_export_";
    static constexpr std::string_view save_error = "Unable to save the material safety groups.";
    // Gives the differently named save functions one name that the template can call. The page
    // takes any result but 0 as a failure.
    static std::int32_t save(const utils::list& groups) { return utils::save_material_safety_groups(groups); }
};

// Must offer the same members as the material traits, since the template uses them by name.
struct position_safety_group_page_traits {
    using item = DataModels::position_safety_group_item;
    using utils = DataModels::position_safety_group_utils;
    static constexpr std::string_view display_name = "Position Safety Group Defaults";
    static constexpr std::string_view export_prefix = "position_safety_group_defaults_export_";
    static constexpr std::string_view save_error = "Unable to save the position safety groups.";
    static std::int32_t save(const utils::list& groups) { return utils::save_position_safety_groups(groups); }
};

// A page that renames the groups of one application-wide safety-group default list, one group at
// a time, saves the list to its defaults file and imports and exports it. Renames change the
// shared list at once; the file changes only through save all.
template <class traits>
class safety_group_names_page final : public ui_interface, public safety_group_page_commands {
public:
    using item = typename traits::item;
    using list = observable_collection<item>;

    // The log, the list and the view are kept by reference and must outlive the page.
    safety_group_names_page(const debug_log& dbg_log, list& groups, safety_group_page_view_interface& view,
                            safety_group_page_services services);

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return std::string(traits::display_name); }
    // Nothing to do on a switch: typed text stays in the members while another page is active.
    void becomes_active() override {}
    void becomes_inactive() override {}
    // The page lives as long as the design area; it is never destroyed.
    void destroy() override;

    list& groups() { return groups_; }

    // `index` is a position in the list, or empty when no tile is selected.
    void safety_group_grid_view_selection_changed(std::optional<std::size_t> index) override;
    // Only stores the text, so an unfinished number shows no error while the user types.
    void group_number_text_changed(const std::string& text) override { number_text_ = text; }
    void group_name_text_changed(const std::string& text) override { name_text_ = text; }
    void save_safety_group_pressed() override;
    // This and the next two may wait for a dialog or a picker, so they return before their work is
    // done.
    completion<void> save_safety_groups_pressed() override;
    completion<void> import_safety_groups_pressed() override;
    completion<void> export_safety_groups_pressed() override;

private:
    void write_name(const std::string& text);

    const debug_log& dbg_log_;
    list& groups_;
    safety_group_page_view_interface& view_;
    safety_group_page_services services_;
    // What the number box holds, unparsed; it may be empty or not a number until a save checks it.
    std::string number_text_;
    std::string name_text_;
};

using material_safety_groups_page = safety_group_names_page<material_safety_group_page_traits>;
using position_safety_group_defaults_page = safety_group_names_page<position_safety_group_page_traits>;

// Tells other files not to instantiate the class themselves, since the larger member bodies are
// defined in the source file.
extern template class safety_group_names_page<material_safety_group_page_traits>;
extern template class safety_group_names_page<position_safety_group_page_traits>;

}  // namespace Skorvan
