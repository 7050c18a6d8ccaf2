#pragma once

// What a script page asks of its view. Controls are named by their element names
// ("script_title_text_block", "wiring_report_button", ...), so the page holds every rule and the
// view only maps names to widgets; a name the view has no control of is an error
// (std::invalid_argument), a control of another kind than the call needs is noted and ignored.
// Called on the UI thread only, and never after the page was destroyed.

#include "design/script_page_item_sources.h"
#include "platform/grid_sort_direction.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

class print_canvas;

class script_page_view_interface {
public:
    virtual ~script_page_view_interface() = default;

    virtual void set_text(std::string_view element, std::string text) = 0;
    // Shown, or collapsed so that it takes no room.
    virtual void set_visible(std::string_view element, bool visible) = 0;
    virtual void set_checked(std::string_view element, bool checked) = 0;
    // A button's icon: glyphs of an icon font, drawn one over the other.
    virtual void set_icon_glyphs(std::string_view element, std::string_view font_family, std::u32string glyphs) = 0;
    virtual void set_enabled(std::string_view element, bool enabled) = 0;
    virtual void set_tooltip(std::string_view element, std::string text) = 0;

    // What the user entered: a text box's, suggestion box's or text block's text (a date picker's
    // as "yyyy-MM-dd", a time picker's as "HH:mm:ss"), and whether a check box, radio or toggle
    // button is checked.
    virtual std::string text(std::string_view element) const = 0;
    virtual bool is_checked(std::string_view element) const = 0;

    // A suggestion box's drop-down list.
    virtual void set_suggestions(std::string_view element, std::vector<std::string> suggestions) = 0;
    // Rows of a grid or grid view, in the order of its list.
    virtual std::vector<std::size_t> selected_rows(std::string_view element) const = 0;
    virtual void set_selected_rows(std::string_view element, std::vector<std::size_t> rows) = 0;
    // The sort mark of a grid's column; every other column of that grid loses its mark.
    virtual void set_sort_indicator(std::string_view element, std::string_view column_tag, grid_sort_direction order) = 0;
    // The header of the item a pivot shows.
    virtual std::string selected_header(std::string_view pivot) const = 0;
    virtual bool has_focus(std::string_view element) const = 0;
    virtual void set_focus(std::string_view element) = 0;
    // Opens the flyout a button carries, at the button.
    virtual void open_flyout(std::string_view element) = 0;

    // The lists the grids show; called once.
    virtual void set_item_sources(const script_page_item_sources& sources) = 0;
    // The number of cues the cue list shows (after its filter).
    virtual void set_cue_count(std::size_t count) = 0;

    // Where print jobs lay out their pages, off screen; it lives as long as the view.
    virtual print_canvas& printing_canvas() = 0;
};

}  // namespace Skorvan
