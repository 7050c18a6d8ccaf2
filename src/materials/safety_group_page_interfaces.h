#pragma once

#include "platform/completion.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Skorvan {

class content_dialog_service;
class file_picker_service;
class wall_time_source;

// What a safety-group name page asks of its widgets.
class safety_group_page_view_interface {
public:
    virtual ~safety_group_page_view_interface() = default;
    virtual void set_group_number_text(const std::string& text) = 0;
    virtual void set_group_name_text(const std::string& text) = 0;
    virtual void set_group_number_error_visible(bool visible) = 0;
    virtual void set_group_name_error_visible(bool visible) = 0;
};

// What the widgets of a safety-group name page report: the user's acts. Both twin pages answer
// the same calls, so one view serves both.
class safety_group_page_commands {
public:
    virtual ~safety_group_page_commands() = default;
    // The tile at `index` is selected; none when the selection was cleared.
    virtual void safety_group_grid_view_selection_changed(std::optional<std::size_t> index) = 0;
    virtual void group_number_text_changed(const std::string& text) = 0;
    virtual void group_name_text_changed(const std::string& text) = 0;
    virtual void save_safety_group_pressed() = 0;
    virtual completion<void> save_safety_groups_pressed() = 0;
    virtual completion<void> import_safety_groups_pressed() = 0;
    virtual completion<void> export_safety_groups_pressed() = 0;
};

struct safety_group_page_services {
    content_dialog_service& dialogs;
    file_picker_service& pickers;
    wall_time_source& wall_clock;
};

}  // namespace Skorvan
