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

}  // namespace Skorvan
