#pragma once

// The logic of a navigation view: items with a text, an icon and a header beside a content area.
// It decides which page is shown and tells the pages, and leaves drawing to a view interface, so
// it is tested without widgets. The main page and every page with its own navigation view use it.

#include "platform/ui_interface.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace Skorvan {

// A page a navigation view can show: its contract and the widget that draws it (none in tests
// that run without widgets).
struct navigation_page {
    ui_interface* contract = nullptr;
    QWidget* widget = nullptr;
};

struct navigation_item {
    std::string object_name;
    std::string text;
    // Icon as a glyph of an icon font (see icon_glyphs.h).
    std::string icon_font_family;
    char32_t icon_glyph = 0;
    // Header shown above the page; none means no header at all.
    std::optional<std::string> header;
};

// What the host asks of the widgets.
class navigation_view_interface {
public:
    virtual ~navigation_view_interface() = default;
    virtual void show_page(const navigation_page& page) = 0;
    virtual void show_header(const std::optional<std::string>& header) = 0;
};

class navigation_host {
public:
    explicit navigation_host(navigation_view_interface& view);

    std::size_t add_item(navigation_item item);
    // Puts the item before the one now at `index` (at the end when `index` is the item count) and
    // returns where it went. The shown item keeps being shown.
    std::size_t insert_item(std::size_t index, navigation_item item, navigation_page page = {});
    // Takes the item out. When it was shown, the content area and the header are cleared and no
    // page is shown; the page itself is not told, since the caller is the one discarding it.
    void remove_item(std::size_t index);
    // Until its page is set, choosing an item is treated like choosing an unknown text.
    void set_item_page(std::size_t index, navigation_page page);
    // A retitled page's item shows its new text; which item is shown does not change.
    void set_item_text(std::size_t index, std::string text);

    // The user chose the item with this text. The shown page is told becomes_inactive first; the
    // item whose text matches exactly (case-sensitive) becomes the content with its header; then
    // the shown page, new or unchanged, is told becomes_active.
    void selection_changed(std::string_view selected_text);
    // The user chose the item at this index. Lists whose items can share a text (two units of
    // one model) select by item, never by text.
    void item_selected(std::size_t index);

    // Where the item showing this page is, or none.
    std::optional<std::size_t> index_of(const ui_interface* page) const;
    const navigation_page& item_page(std::size_t index) const;

    const std::vector<navigation_item>& items() const { return items_; }
    // The page in the content area, or none before the first choice.
    ui_interface* shown_page() const { return shown_.contract; }
    std::optional<std::size_t> shown_item() const { return shown_item_; }

private:
    void show_item(std::optional<std::size_t> index);
    void check_index(std::size_t index, std::size_t limit) const;

    navigation_view_interface& view_;
    std::vector<navigation_item> items_;
    std::vector<navigation_page> pages_;  // pages_[i] belongs to items_[i]
    navigation_page shown_;
    std::optional<std::size_t> shown_item_;
};

// A navigation view whose items a page adds and removes while it runs (the open scripts): the
// widgets' list and the host change together. The Qt navigation view is one; tests use one over a
// bare host.
class navigation_menu {
public:
    virtual ~navigation_menu() = default;

    virtual navigation_host& host() = 0;
    // Puts the item with its page before the one at `index`; the menu owns `widget` from then on.
    virtual std::size_t insert_item(std::size_t index, navigation_item item, ui_interface* contract, QWidget* widget) = 0;
    // Takes the item out; its widget goes once control returns to the event loop.
    virtual void remove_item(std::size_t index) = 0;
    virtual void set_item_text(std::size_t index, std::string text) = 0;
    // Selects the item as a click would, so the choice reaches the menu's selection handler.
    virtual void select_item(std::size_t index) = 0;
};

}  // namespace Skorvan
