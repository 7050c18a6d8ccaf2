#pragma once

// What a device page's logic asks of its widgets. Controls are named (unit_page_controls.h); texts,
// colours (ARGB), glyphs and enabled states are decided by the logic, the view only shows them and
// reports what the user did. Recording views in tests and the Qt views implement it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan {

class unit_page_view_interface {
public:
    // The user clicked a button, toggled a check box, or a flyout closed; named by that control.
    using action_handler = std::function<void(std::string_view control)>;

    static constexpr std::uint32_t black = 0xFF000000;

    virtual ~unit_page_view_interface() = default;

    // A text block's or a text box's text, in a colour.
    virtual void set_text(std::string_view control, const std::string& text, std::uint32_t argb = black) = 0;
    // Glyphs of an icon font (UTF-8, first glyph first) as a text block's content or a button's
    // icon; `size` is the font size, none for the control's own.
    virtual void set_glyphs(std::string_view control, std::string_view font, const std::string& glyphs,
                            std::uint32_t argb = black, std::optional<double> size = std::nullopt) = 0;
    virtual void set_visible(std::string_view control, bool visible) = 0;
    virtual void set_enabled(std::string_view control, bool enabled) = 0;
    // The activity lamp: one of the comms_quality lamp images.
    virtual void set_lamp_image(std::string_view image) = 0;
    virtual void show_html(const std::string& html) = 0;
    // Whether a password box shows its text or hides it.
    virtual void set_revealed(std::string_view control, bool revealed) = 0;
    virtual void close_flyout(std::string_view flyout) = 0;
    // A pivot item (tab) held out of its pivot or put back at the end.
    virtual void set_pivot_item_shown(std::string_view item, bool shown) = 0;

    // What the user typed into a text box, and whether a check box or radio button is checked.
    virtual std::string field_text(std::string_view control) const = 0;
    virtual bool is_checked(std::string_view control) const = 0;

    // Where the view sends the user's actions; an empty handler sends them nowhere.
    virtual void set_action_handler(action_handler handler) = 0;
};

}  // namespace Skorvan
