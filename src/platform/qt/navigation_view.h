#pragma once

#include "platform/navigation_host.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QStackedWidget;
class QVBoxLayout;

namespace Skorvan {

// The widgets of a navigation view: a list of items with icon and text beside a header and a
// content area. The list is named as the view, the header "<name>_header", the content area
// "<name>_content"; each list item keeps its object name under Qt::UserRole.
class navigation_view final : public QWidget, public navigation_menu, private navigation_view_interface {
public:
    explicit navigation_view(const QString& object_name, QWidget* parent = nullptr);

    navigation_host& host() override { return host_; }
    const navigation_host& host() const { return host_; }

    std::size_t add_item(navigation_item item);
    // Puts the item before the one at `index`, its page with it (the view owns `widget`).
    std::size_t insert_item(std::size_t index, navigation_item item, ui_interface* contract, QWidget* widget) override;
    // Takes the item out and deletes its widget once control returns to the event loop; the caller
    // has finished with the page's contract (destroy) before this.
    void remove_item(std::size_t index) override;
    void set_item_text(std::size_t index, std::string text) override;
    // The view takes `widget` into its content area (and owns it from then on).
    void set_item_page(std::size_t index, ui_interface* contract, QWidget* widget);
    // Selects an item as a click would.
    void select_item(std::size_t index) override;

    // Where the user's choice goes; by default straight to the host. A page that names its own
    // selection handler routes the choice through it.
    using selection_handler = std::function<void(const std::string& selected_text)>;
    void set_selection_handler(selection_handler handler);
    // Routes the choice by item instead: lists whose items can share a text select this way. The
    // handler gets the chosen row; without a handler the row goes straight to the host.
    using item_selection_handler = std::function<void(std::size_t index)>;
    void select_by_item(item_selection_handler handler = {});

    // Puts `widget` under the item list (buttons beside the items, such as "New"); the view owns it.
    void add_pane_footer(QWidget* widget);

    QListWidget* item_list() const { return list_; }
    QLabel* header_label() const { return header_; }
    QStackedWidget* content_area() const { return content_; }

private:
    void show_page(const navigation_page& page) override;
    void show_header(const std::optional<std::string>& header) override;

    void chosen(int row, const std::string& text);

    navigation_host host_;
    selection_handler selection_handler_;
    bool by_item_ = false;
    item_selection_handler item_selection_handler_;
    QListWidget* list_;
    QVBoxLayout* pane_;
    QLabel* header_;
    QStackedWidget* content_;
};

}  // namespace Skorvan
