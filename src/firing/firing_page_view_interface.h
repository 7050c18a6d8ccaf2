#pragma once

// What the firing page logic asks of its view. Every control is named by its element name
// ("arm_disarm_button", "overall_state_textblock", ...), so the logic holds every rule and the view
// only maps names to widgets. Called on the UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    // Text boxes: the colour of selected text's highlight, none for the view's own.
    virtual void set_selection_highlight(std::string_view element, std::optional<std::uint32_t> argb) = 0;
    // Selects `length` characters (UTF-8 code points) from `start`.
    virtual void select_text(std::string_view element, std::int32_t start, std::int32_t length) = 0;
    virtual void focus(std::string_view element) = 0;

    // The script clock's pending pause points changed; `script_pause_points_data_grid` shows them
    // afresh. A view without the grid ignores it.
    virtual void pause_points_changed() {}
};

}  // namespace Skorvan
