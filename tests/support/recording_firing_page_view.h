/*
 * Keeps the state a firing page would show, without any widgets. The setters store the latest
 * value per element name, and the getters read the same maps back through one lookup that supplies
 * a default for an element never written. Text gets more care: besides the latest value, the class
 * counts the writes and keeps the sequence of changes. Calls that carry no value to keep, such as
 * the refreshes, are only counted.
 */
#pragma once

// A firing page view that remembers the last value the logic gave each element, so tests read the
// page as the operator would. Elements never written read as empty, enabled, unchecked.
//
//     recording_firing_page_view view;
//     page.attach_view(&view);
//     EXPECT_EQ(view.texts["overall_state_textblock"], "DISARMED");
//     EXPECT_FALSE(view.enabled("do_cue_test"));

#include "firing/firing_page_view_interface.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

// Most of the maps are public so that tests can index them directly. Indexing with [] inserts a
// default entry for a missing element, while the const getters leave the maps untouched.
class recording_firing_page_view final : public firing_page_view_interface {
public:
    void set_text(std::string_view element, std::string text) override
    {
        // Counts repeated writes of the same text too, so a test can tell a redundant write from
        // none at all.
        ++text_writes[std::string(element)];
        auto& last = texts[std::string(element)];
        // The [] above has already created an empty entry, so a first write of "" would look
        // unchanged; the history check lets it in. Writing "", "", "A", "A", "" gives the history
        // "", "A", "" and a count of five.
        if (last != text || !history_.contains(element)) {
            history_[std::string(element)].push_back(text);
        }
        // The move comes last because the comparison and the history entry still need the text.
        last = std::move(text);
    }
    // Every distinct text the element showed, in order.
    std::vector<std::string> history(std::string_view element) const
    {
        // An element never written gives an empty list. A text that comes back after a different
        // one is listed again.
        return find(history_, element, std::vector<std::string>());
    }
    std::string text(std::string_view element) const override { return find(texts, element, std::string()); }
    void set_foreground(std::string_view element, std::uint32_t argb) override { foregrounds[std::string(element)] = argb; }
    void set_enabled(std::string_view element, bool value) override { enabled_[std::string(element)] = value; }
    void set_tooltip(std::string_view element, std::string tooltip) override
    {
        tooltips[std::string(element)] = std::move(tooltip);
    }
    void set_checked(std::string_view element, bool value) override { checked_[std::string(element)] = value; }
    bool is_checked(std::string_view element) const override { return find(checked_, element, false); }
    void set_border(std::string_view element, std::uint32_t argb) override { borders[std::string(element)] = argb; }
    void set_background(std::string_view element, std::uint32_t argb) override { backgrounds[std::string(element)] = argb; }
    void set_selection_highlight(std::string_view element, std::optional<std::uint32_t> argb) override
    {
        // An empty optional is stored as well, so a highlight that was taken away differs from an
        // element that was never touched.
        highlights[std::string(element)] = argb;
    }
    void select_text(std::string_view element, std::int32_t start, std::int32_t length) override
    {
        selections[std::string(element)] = {start, length};
    }
    void focus(std::string_view element) override { focused = std::string(element); }
    void set_loading(bool value) override { loading = value; }
    void set_time_line(const std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>>& items) override
    {
        // Copies the list but shares the items, so a later change to an item shows up here too.
        time_line = items;
    }
    void set_firing_units_test_groups(
        const std::vector<GroupInfoList<std::string, std::shared_ptr<DataModels::firing_unit_test_data>>>& groups) override
    {
        test_groups = groups;
    }
    void select_all_items(std::string_view list_view) override { ++selected_all[std::string(list_view)]; }
    void refresh_firing_unit_test_items() override { ++test_item_refreshes; }
    void refresh_pin_board_items() override { ++pin_board_refreshes; }

    // Ask here rather than through enabled_[...], which would insert false for an element never
    // written and turn the default around.
    bool enabled(std::string_view element) const { return find(enabled_, element, true); }
    // Gives 0 for an element without a colour, which looks the same as a colour of 0 that was set.
    std::uint32_t foreground(std::string_view element) const { return find(foregrounds, element, std::uint32_t{0}); }

    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int, std::less<>> text_writes;
    std::map<std::string, std::uint32_t, std::less<>> foregrounds;
    std::map<std::string, bool, std::less<>> enabled_;
    std::map<std::string, std::string, std::less<>> tooltips;
    std::map<std::string, bool, std::less<>> checked_;
    std::map<std::string, std::uint32_t, std::less<>> borders;
    std::map<std::string, std::uint32_t, std::less<>> backgrounds;
    std::map<std::string, std::optional<std::uint32_t>, std::less<>> highlights;
    std::map<std::string, std::pair<std::int32_t, std::int32_t>, std::less<>> selections;
    std::string focused;
    bool loading = false;
    std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>> time_line;
    std::vector<GroupInfoList<std::string, std::shared_ptr<DataModels::firing_unit_test_data>>> test_groups;
    std::map<std::string, int, std::less<>> selected_all;
    int test_item_refreshes = 0;
    int pin_board_refreshes = 0;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> history_;

    // Value is deduced from the default, so callers pass one of the mapped type, such as
    // std::uint32_t{0}. The result is a copy, and the maps' std::less<> allows the lookup by
    // string_view.
    template <class Map, class Value>
    static Value find(const Map& map, std::string_view element, Value otherwise)
    {
        const auto found = map.find(element);
        return found == map.end() ? otherwise : found->second;
    }
};

}  // namespace Skorvan::testing
