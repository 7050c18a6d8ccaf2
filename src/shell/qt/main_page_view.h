#pragma once

#include "platform/qt/navigation_view.h"
#include "shell/main_page_view_interface.h"

#include <QWidget>

namespace Skorvan {

// The widgets of the main page: the top navigation view "nav_view" filling the window.
class main_page_view final : public QWidget, public main_page_view_interface {
public:
    explicit main_page_view(QWidget* parent = nullptr);

    navigation_host& nav_view() override { return nav_view_->host(); }
    std::size_t add_nav_item(navigation_item item) override;
    void set_nav_item_page(std::size_t index, navigation_page page) override;
    void set_selection_handler(selection_handler handler) override;
    void set_navigation_enabled(bool enabled) override;
    void select_nav_item(std::size_t index) override;

    navigation_view& navigation() const { return *nav_view_; }

private:
    navigation_view* nav_view_;
};

}  // namespace Skorvan
