#pragma once

// The widgets of a unit list page as a record, for page tests without widgets: the navigation
// host over a recorded content area and header, the items, the selection the test makes as the
// user would, and the buttons' states as the page set them.
//
//     recording_interface_units_view view;
//     InterfaceUnitsPage page(..., view, services);
//     view.click(&unit_list_commands::scan_new);
//     view.select(0);                                   // shows the first unit's page
//     EXPECT_EQ(view.header, "BRANNOCK");

#include "platform/navigation_host.h"
#include "unit_pages/firing_units_page_view_interface.h"
#include "unit_pages/interface_units_page_view_interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan::testing {

template <class ViewInterface>
class recording_unit_list_view : public ViewInterface, private navigation_view_interface {
public:
    recording_unit_list_view() : host_(*this) {}

    void set_commands(unit_list_commands given) override { commands = std::move(given); }
    navigation_host& nav_view() override { return host_; }
    void insert_nav_item(std::size_t index, navigation_item item, navigation_page page) override
    {
        host_.insert_item(index, item, page);
        if (selected && *selected >= index) {
            ++*selected;
        }
        if (on_item_inserted) {
            on_item_inserted(index, item);
        }
    }
    void remove_nav_item(std::size_t index) override
    {
        host_.remove_item(index);
        if (selected == index) {
            selected.reset();
        } else if (selected && *selected > index) {
            --*selected;
        }
    }
    std::optional<std::size_t> selected_nav_item() const override { return selected; }

    // The user's acts.
    void click(std::function<void()> unit_list_commands::*command)
    {
        ASSERT_TRUE(commands.*command) << "the page has no such command";
        (commands.*command)();
    }
    void select(std::size_t index)
    {
        selected = index;
        commands.item_selected(index);
    }

    std::vector<std::string> item_texts() const
    {
        std::vector<std::string> texts;
        for (const auto& item : host_.items()) {
            texts.push_back(item.text);
        }
        return texts;
    }
    std::size_t item_count() const { return host_.items().size(); }
    ui_interface* shown_page() const { return host_.shown_page(); }

    unit_list_commands commands;
    std::optional<std::size_t> selected;
    navigation_page content;
    std::optional<std::string> header;
    std::function<void(std::size_t index, const navigation_item& item)> on_item_inserted;

private:
    void show_page(const navigation_page& page) override { content = page; }
    void show_header(const std::optional<std::string>& shown) override { header = shown; }

    navigation_host host_;
};

class recording_interface_units_view final : public recording_unit_list_view<interface_units_page_view_interface> {
public:
    void set_ui_buttons_enabled(bool enabled) override { buttons_enabled.push_back(enabled); }

    bool buttons_enabled_now() const { return !buttons_enabled.empty() && buttons_enabled.back(); }

    std::vector<bool> buttons_enabled;  // every state the page set, in order
};

class recording_firing_units_view final : public recording_unit_list_view<firing_units_page_view_interface> {
public:
    void set_scan_new_enabled(bool enabled) override { scan_new_enabled = enabled; }
    void set_scan_stop_enabled(bool enabled) override { scan_stop_enabled = enabled; }
    void set_delete_enabled(bool enabled) override { delete_enabled = enabled; }
    void set_progress_panel_visible(bool visible) override
    {
        panel_visible = visible;
        panel_shown_count += visible ? 1 : 0;
    }
    void set_progress_ring_active(bool active) override { ring_active = active; }
    void set_progress_text(const std::string& text) override
    {
        progress_text = text;
        texts.push_back("progress: " + text);
        if (on_progress_text) {
            on_progress_text(text);
        }
    }
    void set_total_text(const std::string& text) override
    {
        total_text = text;
        texts.push_back("total: " + text);
    }

    // Idle as the page leaves it between scans.
    bool idle() const { return scan_new_enabled && delete_enabled && !scan_stop_enabled && !panel_visible; }

    bool scan_new_enabled = false;
    bool scan_stop_enabled = false;
    bool delete_enabled = false;
    bool panel_visible = false;
    int panel_shown_count = 0;
    bool ring_active = false;
    std::string progress_text;
    std::string total_text;
    std::vector<std::string> texts;  // progress and total texts in the order they were set
    std::function<void(const std::string& text)> on_progress_text;
};

}  // namespace Skorvan::testing
