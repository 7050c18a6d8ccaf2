/*
 * Stands in for a page's widgets with plain public containers. The page writes through the setters
 * and reads back through the const getters, and both work on the same members, so a test can check
 * what was written or plant what will be read next. Each setter replaces the element's former
 * value, while opened flyouts pile up in a list. Only the setters raise `calls`; reads leave it
 * alone. Nothing is locked, so page and test must use a view from one thread at a time.
 */
#pragma once

// A script page view that remembers what the page last gave each element, counts every call, and
// records each view the page handed over for the grids. Elements never written read as empty and
// not shown, enabled, and unchecked; texts the tests put in `texts` read as typed.
//
//     recording_script_page_view view;
//     page->attach_view(&view);
//     EXPECT_EQ(view.texts["firing_pulse_textbox"], "0.05");

#include "design/script_page_view_interface.h"
#include "support/recording_print_canvas.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::testing {

class recording_script_page_view final : public script_page_view_interface {
public:
    void set_text(std::string_view element, std::string text) override
    {
        ++calls;
        texts[std::string(element)] = std::move(text);
    }
    void set_visible(std::string_view element, bool visible) override
    {
        ++calls;
        visibility[std::string(element)] = visible;
    }
    void set_checked(std::string_view element, bool checked) override
    {
        ++calls;
        checked_[std::string(element)] = checked;
    }
    // The unnamed second argument is dropped, so a test can check the glyphs but not what came
    // with them.
    void set_icon_glyphs(std::string_view element, std::string_view, std::u32string glyphs) override
    {
        ++calls;
        icons[std::string(element)] = std::move(glyphs);
    }
    void set_enabled(std::string_view element, bool enabled) override
    {
        ++calls;
        enabled_[std::string(element)] = enabled;
    }
    void set_tooltip(std::string_view element, std::string text) override
    {
        ++calls;
        tooltips[std::string(element)] = std::move(text);
    }
    // The tests type into `texts` and `checked_` as a user would.
    std::string text(std::string_view element) const override
    {
        // Uses find, not operator[], so that reading an unwritten element adds no entry and the
        // method can stay const.
        const auto found = texts.find(element);
        return found == texts.end() ? std::string() : found->second;
    }
    bool is_checked(std::string_view element) const override
    {
        const auto found = checked_.find(element);
        return found != checked_.end() && found->second;
    }
    void set_suggestions(std::string_view element, std::vector<std::string> given) override
    {
        ++calls;
        suggestions[std::string(element)] = std::move(given);
    }
    std::vector<std::size_t> selected_rows(std::string_view element) const override
    {
        const auto found = selections.find(element);
        return found == selections.end() ? std::vector<std::size_t>() : found->second;
    }
    void set_selected_rows(std::string_view element, std::vector<std::size_t> rows) override
    {
        ++calls;
        // The rows are replaced, not merged: {2, 5} followed by {1} leaves {1}.
        selections[std::string(element)] = std::move(rows);
    }
    void set_sort_indicator(std::string_view element, std::string_view column_tag, grid_sort_direction order) override
    {
        ++calls;
        sort_indicators[std::string(element)] = {std::string(column_tag), order};
    }
    // No setter fills `pivot_headers`; a test puts the header there before the page asks.
    std::string selected_header(std::string_view pivot) const override
    {
        const auto found = pivot_headers.find(pivot);
        return found == pivot_headers.end() ? std::string() : found->second;
    }
    bool has_focus(std::string_view element) const override { return focused == element; }
    void set_focus(std::string_view element) override
    {
        ++calls;
        // One string holds the focus, so giving it to an element takes it from the one before.
        focused = std::string(element);
    }
    void open_flyout(std::string_view element) override
    {
        ++calls;
        // Repeats are kept in order: opening the same flyout twice leaves two entries.
        flyouts_opened.emplace_back(element);
    }
    bool enabled(std::string_view element) const
    {
        const auto found = enabled_.find(element);
        // A missing entry counts as true here, the reverse of `visible` and `is_checked`.
        return found == enabled_.end() || found->second;
    }

    void set_item_sources(const script_page_item_sources& given) override
    {
        ++calls;
        ++item_source_hand_overs;
        // emplace destroys the former value and copy-constructs the new one, so the type needs no
        // assignment operator. Only the last hand-over survives, which is why they are counted
        // separately.
        sources.emplace(given);
    }
    void set_cue_count(std::size_t count) override
    {
        ++calls;
        cue_count = count;
    }
    // The canvas is a member of this view, so the reference dangles once the view is gone; whoever
    // keeps it must go first.
    print_canvas& printing_canvas() override { return canvas; }

    bool visible(std::string_view element) const
    {
        const auto found = visibility.find(std::string(element));
        return found != visibility.end() && found->second;
    }
    // Tells an element hidden on purpose from one never written, since `visible` returns false for
    // both.
    bool written_visibility(std::string_view element) const { return visibility.contains(std::string(element)); }

    // std::less<> lets find take a string_view directly; operator[] still needs a std::string key,
    // hence the conversions in the setters.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> visibility;
    std::map<std::string, bool, std::less<>> checked_;
    std::map<std::string, std::u32string, std::less<>> icons;
    std::map<std::string, bool, std::less<>> enabled_;
    std::map<std::string, std::string, std::less<>> tooltips;
    std::map<std::string, std::vector<std::string>, std::less<>> suggestions;
    std::map<std::string, std::vector<std::size_t>, std::less<>> selections;
    struct sort_mark {
        std::string column_tag;
        grid_sort_direction order = grid_sort_direction::none;
    };
    std::map<std::string, sort_mark, std::less<>> sort_indicators;
    std::map<std::string, std::string, std::less<>> pivot_headers;
    std::string focused;
    std::vector<std::string> flyouts_opened;
    std::optional<script_page_item_sources> sources;
    int item_source_hand_overs = 0;
    std::size_t cue_count = 0;
    // Two set_text calls and one text call leave 2 here, so an unchanged count shows that the page
    // wrote nothing.
    int calls = 0;
    recording_print_canvas canvas;
};

}  // namespace Skorvan::testing
