/*
 * Stands in for the drawn page: a test drives the page, then reads the public members to see what
 * it would show. Plain setters overwrite, so their members hold the latest state, while the pivot
 * count and the progress history grow with each call and so also reveal repeated or passing
 * writes. The media calls are replayed on a vector, so it ends up in the order the page asked for.
 * No call goes back to the page.
 */
#pragma once

// A materials page view for headless tests: it keeps what the page last wrote into each widget.

#include "materials/materials_page_view_interface.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Skorvan::testing {

class recording_materials_view final : public materials_page_view_interface {
public:
    void set_field_text(material_editor_field field, const std::string& text) override { texts[index(field)] = text; }
    // The marks form a set, so showing one twice keeps a single entry and hiding one that is not
    // shown changes nothing.
    void set_field_error_visible(material_editor_field field, bool visible) override
    {
        if (visible) {
            errors.insert(field);
        } else {
            errors.erase(field);
        }
    }
    void set_field_suggestions(material_editor_field field, const std::vector<std::string>& offered) override
    {
        suggestions[field] = offered;
    }
    void set_is_switch_checked(bool checked) override { is_switch_checked = checked; }
    void set_non_switch_panels_visible(bool visible) override { non_switch_panels_visible = visible; }
    void set_safety_group_selection(const std::vector<bool>& selected) override { tile_selection = selected; }
    void show_editor_pivot() override { ++editor_pivot_shown; }
    void focus_field(material_editor_field field) override { focused = field; }
    void set_editor_message(const std::optional<std::string>& text) override { editor_message = text; }
    void set_colour_swatches(const std::vector<std::uint32_t>& colours) override { swatches = colours; }
    void set_picker_colour(std::uint32_t argb) override { picker_colour = argb; }
    void clear_media() override { media.clear(); }
    void add_media(const material_media_element& element) override { media.push_back(element); }
    // A position at or past the end throws std::out_of_range, so a wrong index from the page
    // cannot pass unnoticed.
    void replace_media(std::size_t at, const material_media_element& element) override { media.at(at) = element; }
    // Needs a position below media.size(), because vector::erase must be given an existing
    // element; later elements move down by one.
    void remove_media(std::size_t at) override { media.erase(media.begin() + static_cast<std::ptrdiff_t>(at)); }
    void show_media(std::optional<std::size_t> at) override { shown_media = at; }
    void set_grid_sort(const std::string& column_tag, grid_sort_direction direction) override
    {
        sort_tag = column_tag;
        sort_direction = direction;
    }
    void set_list_commands_enabled(bool enabled) override { list_commands_enabled = enabled; }
    // Hiding is logged as "(hidden)", so one list of strings gives the order of texts and hides,
    // which progress alone loses.
    void set_stock_link_progress(const std::optional<std::string>& text) override
    {
        progress = text;
        progress_history.push_back(text ? *text : std::string("(hidden)"));
    }
    void set_status_text(const std::optional<std::string>& text) override { status = text; }

    const std::string& text(material_editor_field field) const { return texts[index(field)]; }

    std::array<std::string, material_editor_field_count> texts{};
    std::set<material_editor_field> errors;
    std::map<material_editor_field, std::vector<std::string>> suggestions;
    bool is_switch_checked = false;
    bool non_switch_panels_visible = true;
    std::vector<bool> tile_selection;
    int editor_pivot_shown = 0;
    std::optional<material_editor_field> focused;
    std::optional<std::string> editor_message;
    std::vector<std::uint32_t> swatches;
    std::uint32_t picker_colour = 0;
    std::vector<material_media_element> media;
    std::optional<std::size_t> shown_media;
    std::string sort_tag;
    grid_sort_direction sort_direction = grid_sort_direction::none;
    bool list_commands_enabled = true;
    std::optional<std::string> progress;
    std::vector<std::string> progress_history;
    std::optional<std::string> status;

private:
    // The enum value is the array slot, so the fields must number from 0 up to
    // material_editor_field_count - 1.
    static std::size_t index(material_editor_field field) { return static_cast<std::size_t>(field); }
};

}  // namespace Skorvan::testing
