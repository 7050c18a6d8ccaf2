#pragma once

// The values of a site-plan text: its box, the text (with merge tags a tag list may append), the
// font family, size (metres), colour, weight, style, decoration, alignment and wrapping.

#include "placement_surface/font_weight_options.h"
#include "placement_surface/setup_dialog_logic.h"
#include "placement_surface/tag_list_item.h"
#include "placement_surface/text_wrap_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

class text_placement_item_setup_dialog final : public setup_dialog_logic {
public:
    static constexpr std::uint32_t current_alignment_background = 0xFFADD8E6U;  // LightBlue
    static constexpr std::uint32_t other_alignment_background = 0xFFD3D3D3U;    // LightGray
    enum alignment_button { ta_left, ta_centre, ta_right, ta_justify };

    // `installed_font_families`: the families the platform has; the list shows them sorted.
    text_placement_item_setup_dialog(double left, double top, double width, double height, std::string tooltip_text,
                                     double z_order, bool interaction, std::string font_family, double font_size,
                                     const DataModels::colour& font_colour, std::int32_t font_weight,
                                     std::int32_t font_style, std::int32_t text_decoration,
                                     std::int32_t text_alignment, std::int32_t text_wrapping, std::string text,
                                     std::vector<DataModels::tag_list_item> tags,
                                     std::vector<std::string> installed_font_families);

    // Results.
    const std::string& get_text() const { return text("text_edit_box"); }
    std::string get_font_family() const;
    DataModels::colour get_font_colour() const { return picked("font_colour_picker"); }
    std::int32_t get_font_weight() const;
    std::int32_t get_text_wrapping() const;

    // Controls.
    void italic_toggle_pressed(bool checked);
    void underline_toggle_pressed(bool checked);
    void alignment_pressed(alignment_button button);
    // Appends the tag's form to the end of the text, wherever the caret is.
    void tag_pressed(std::size_t index);
    bool italic_checked() const { return font_style == 2; }
    bool underline_checked() const { return text_decoration == 1; }
    // The background of an alignment button; none when the current alignment is none of the four.
    std::optional<std::uint32_t> alignment_background(alignment_button button) const;
    bool add_tag_button_visible() const { return !tags.empty(); }

    const std::vector<std::string>& font_families() const { return font_families_; }
    const std::optional<std::size_t>& font_family_selection() const { return font_family_selection_; }
    const std::optional<std::size_t>& font_weight_selection() const { return font_weight_selection_; }
    const std::optional<std::size_t>& text_wrap_selection() const { return text_wrap_selection_; }
    void select_font_family(std::optional<std::size_t> index);
    void select_font_weight(std::optional<std::size_t> index);
    void select_text_wrap(std::optional<std::size_t> index);

    const std::vector<DataModels::font_weight_options>& available_font_weights =
        DataModels::font_weight_options::weights();
    const std::vector<DataModels::text_wrap_options>& available_text_wrap_options =
        DataModels::text_wrap_options::options();
    double left;
    double top;
    double width;
    double height;
    std::string tooltip_text;
    double z_order;
    bool interaction;
    double font_size;
    std::int32_t font_style;
    std::int32_t text_decoration;
    std::int32_t text_alignment;
    std::vector<DataModels::tag_list_item> tags;

private:
    bool check_fields() override;

    // Kept for Confirm with a list left unselected.
    std::string own_font_family_;
    std::int32_t own_font_weight_;
    std::int32_t own_text_wrapping_;
    std::vector<std::string> font_families_;
    std::optional<std::size_t> font_family_selection_;
    std::optional<std::size_t> font_weight_selection_;
    std::optional<std::size_t> text_wrap_selection_;
};

}  // namespace Skorvan
