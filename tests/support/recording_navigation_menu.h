#pragma once

// A navigation menu without widgets: a host over a view that records the header, and the list's
// selection kept here. Selecting an item that is not selected yet reaches the selection handler,
// as a click would; selecting the selected one does nothing, as in the widget.
//
//     recording_navigation_menu menu;
//     menu.selection_handler = [&](std::size_t i) { area.nav_view_selection_changed(i); };
//     menu.select_item(0);

#include "platform/navigation_host.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class recording_navigation_menu final : public navigation_menu, private navigation_view_interface {
public:
    navigation_host& host() override { return host_; }

    std::size_t add_item(navigation_item item, ui_interface* contract)
    {
        return insert_item(host_.items().size(), std::move(item), contract, nullptr);
    }

    std::size_t insert_item(std::size_t index, navigation_item item, ui_interface* contract, QWidget* widget) override
    {
        const std::size_t at = host_.insert_item(index, std::move(item), navigation_page{contract, widget});
        if (selected && *selected >= at) {
            ++*selected;
        }
        return at;
    }

    void remove_item(std::size_t index) override
    {
        host_.remove_item(index);
        ++removals;
        if (selected && *selected == index) {
            selected.reset();
        } else if (selected && *selected > index) {
            --*selected;
        }
    }

    void set_item_text(std::size_t index, std::string text) override { host_.set_item_text(index, std::move(text)); }

    void select_item(std::size_t index) override
    {
        if (selected == index) {
            return;
        }
        selected = index;
        if (selection_handler) {
            selection_handler(index);
        } else {
            host_.item_selected(index);
        }
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> shown;
        for (const auto& item : host_.items()) {
            shown.push_back(item.text);
        }
        return shown;
    }

    std::function<void(std::size_t)> selection_handler;
    std::optional<std::size_t> selected;
    std::optional<std::string> header;
    int removals = 0;

private:
    void show_page(const navigation_page&) override {}
    void show_header(const std::optional<std::string>& shown) override { header = shown; }

    navigation_host host_{*this};
};

}  // namespace Skorvan::testing
