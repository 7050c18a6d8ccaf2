/*
 * Holds the editable state of a text item: number and text boxes, toggles, and three list
 * selections for font family, weight and wrapping. Each selection is an optional index, and the
 * getters fall back to the value the dialog was opened with when there is none. A stored value
 * that the lists do not offer therefore survives unless the user picks another. Button presses and
 * selections take effect at once and notify, while the boxes are read back in check_fields.
 */
#include "placement_surface/text_placement_item_setup_dialog.h"

#include <algorithm>
#include <cctype>

namespace Skorvan {

namespace {

bool same_ignoring_case(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The unsigned char parameters keep tolower from getting a negative value for non-ASCII bytes.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

template <class List, class Match>
std::optional<std::size_t> index_where(const List& list, Match match)
{
    const auto found = std::find_if(list.begin(), list.end(), match);
    return found == list.end() ? std::nullopt : std::optional<std::size_t>(found - list.begin());
}

// Turns an index past the end into no selection, so the getters can index their lists without
// checking again.
template <class List>
std::optional<std::size_t> within(const List& list, std::optional<std::size_t> index)
{
    return index && *index < list.size() ? index : std::nullopt;
}

}  // namespace

text_placement_item_setup_dialog::text_placement_item_setup_dialog(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    std::string font_family, double font_size, const DataModels::colour& font_colour, std::int32_t font_weight,
    std::int32_t font_style, std::int32_t text_decoration, std::int32_t text_alignment, std::int32_t text_wrapping,
    std::string text, std::vector<DataModels::tag_list_item> tags, std::vector<std::string> installed_font_families)
    : left(left), top(top), width(width), height(height), tooltip_text(std::move(tooltip_text)), z_order(z_order),
      interaction(interaction), font_size(font_size), font_style(font_style), text_decoration(text_decoration),
      text_alignment(text_alignment), tags(std::move(tags)), own_font_family_(std::move(font_family)),
      own_font_weight_(font_weight), own_text_wrapping_(text_wrapping),
      font_families_(std::move(installed_font_families))
{
    // Sorting has to precede the search below, since the selection is an index into the sorted
    // list.
    std::sort(font_families_.begin(), font_families_.end());
    set_text("text_edit_box", std::move(text));
    add_box_fields(left, top, width, height);
    add_number_box("font_size", font_size);
    add_picker("font_colour_picker", font_colour);
    // Compares with own_font_family_ because the font_family parameter has already been moved
    // from.
    font_family_selection_ =
        index_where(font_families_, [&](const std::string& f) { return same_ignoring_case(f, own_font_family_); });
    font_weight_selection_ = index_where(available_font_weights, [&](const auto& w) { return w.weight == font_weight; });
    text_wrap_selection_ =
        index_where(available_text_wrap_options, [&](const auto& w) { return w.text_wrap == text_wrapping; });
    clear_errors();
}

// Returns the installed list's spelling when there is a match: an item stored with "arial" gives
// "Arial" if that is the installed name.
std::string text_placement_item_setup_dialog::get_font_family() const
{
    return font_family_selection_ ? font_families_[*font_family_selection_] : own_font_family_;
}

std::int32_t text_placement_item_setup_dialog::get_font_weight() const
{
    return font_weight_selection_ ? available_font_weights[*font_weight_selection_].weight : own_font_weight_;
}

std::int32_t text_placement_item_setup_dialog::get_text_wrapping() const
{
    return text_wrap_selection_ ? available_text_wrap_options[*text_wrap_selection_].text_wrap : own_text_wrapping_;
}

void text_placement_item_setup_dialog::italic_toggle_pressed(bool checked)
{
    font_style = checked ? 2 : 0;
    notify();
}

void text_placement_item_setup_dialog::underline_toggle_pressed(bool checked)
{
    text_decoration = checked ? 1 : 0;
    notify();
}

void text_placement_item_setup_dialog::alignment_pressed(alignment_button button)
{
    // Indexed by the button's enumerator value, so it depends on the enum's order. It must remain
    // the inverse of button_of in alignment_background, or a press would highlight a different
    // button.
    static constexpr std::int32_t alignment_of[] = {1, 0, 2, 3};
    text_alignment = alignment_of[button];
    notify();
}

std::optional<std::uint32_t> text_placement_item_setup_dialog::alignment_background(alignment_button button) const
{
    static constexpr alignment_button button_of[] = {ta_centre, ta_left, ta_right, ta_justify};
    // Keeps the table index in range; a stored alignment such as 7 gives no background for any
    // button, so none appears current.
    if (text_alignment < 0 || text_alignment > 3) {
        return std::nullopt;
    }
    return button_of[text_alignment] == button ? current_alignment_background : other_alignment_background;
}

// Appends the tag's form to the end of the box's text, whatever is there; an index past the last
// tag changes nothing and does not notify.
void text_placement_item_setup_dialog::tag_pressed(std::size_t index)
{
    if (index < tags.size()) {
        set_text("text_edit_box", text("text_edit_box") + tags[index].tag_form);
        notify();
    }
}

void text_placement_item_setup_dialog::select_font_family(std::optional<std::size_t> index)
{
    font_family_selection_ = within(font_families_, index);
    notify();
}

void text_placement_item_setup_dialog::select_font_weight(std::optional<std::size_t> index)
{
    font_weight_selection_ = within(available_font_weights, index);
    notify();
}

void text_placement_item_setup_dialog::select_text_wrap(std::optional<std::size_t> index)
{
    text_wrap_selection_ = within(available_text_wrap_options, index);
    notify();
}

// Checks the text, then the box fields, then the font size, and stops at the first failure, so one
// problem is reported at a time.
bool text_placement_item_setup_dialog::check_fields()
{
    if (get_text().empty()) {
        show_error("text_err_image");
        return false;
    }
    if (!read_box_fields(left, top, width, height)) {
        return false;
    }
    // The upper limit is the height member, so the box fields must be read first. With height 3, a
    // font size of 3 passes and 3.5 is refused.
    const auto size = read_number("font_size", [this](double v) { return v <= 0.0 || v > height; });
    if (!size) {
        return false;
    }
    font_size = *size;
    return true;
}

}  // namespace Skorvan
