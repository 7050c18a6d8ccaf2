#pragma once

#include "platform/qt/navigation_host.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QStackedWidget;

namespace Skorvan {

// The widgets of a navigation view: a list of items with icon and text beside a header and a
// content area. The list is named as the view, the header "<name>_header", the content area
// "<name>_content"; each list item keeps its object name under Qt::UserRole.
class navigation_view final : public QWidget, private navigation_view_interface {
public:
    explicit navigation_view(const QString& object_name, QWidget* parent = nullptr);

    navigation_host& host() { return host_; }
    const navigation_host& host() const { return host_; }

    std::size_t add_item(navigation_item item);
    // The view takes `widget` into its content area (and owns it from then on).
    void set_item_page(std::size_t index, ui_interface* contract, QWidget* widget);
    // Selects an item as a click would.
    void select_item(std::size_t index);

    // Where the user's choice goes; by default straight to the host. A page that names its own
    // selection handler routes the choice through it.
    using selection_handler = std::function<void(const std::string& selected_text)>;
    void set_selection_handler(selection_handler handler);

    QListWidget* item_list() const { return list_; }
    QLabel* header_label() const { return header_; }
    QStackedWidget* content_area() const { return content_; }

private:
    void show_page(const navigation_page& page) override;
    void show_header(const std::optional<std::string>& header) override;

    navigation_host host_;
    selection_handler selection_handler_;
    QListWidget* list_;
    QLabel* header_;
    QStackedWidget* content_;
};

}  // namespace Skorvan
