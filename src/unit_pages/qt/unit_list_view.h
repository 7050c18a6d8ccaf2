#pragma once

// What the widgets of both unit list pages share: the navigation view "nav_view" of the units'
// device pages, icon buttons that send the page's commands, and the ownership of the page's logic
// and of the factory of its device pages, which live as long as the widget.

#include "platform/qt/exception_boundary.h"
#include "platform/qt/icon_glyphs.h"
#include "platform/qt/navigation_view.h"
#include "platform/ui_interface.h"
#include "unit_pages/device_page_factory.h"
#include "unit_pages/unit_list_view_interface.h"
#include "unit_pages/unit_page_glyphs.h"

#include <QListWidget>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Skorvan {

template <class ViewInterface>
class unit_list_view : public QWidget, public ViewInterface {
public:
    explicit unit_list_view(QWidget* parent) : QWidget(parent), nav_(new navigation_view(QStringLiteral("nav_view"), this))
    {
        nav_->select_by_item([this](std::size_t index) {
            if (commands_.item_selected) {
                commands_.item_selected(index);
            }
        });
    }

    ~unit_list_view() override
    {
        // The logic goes before the widgets: no choice may reach it on the way.
        nav_->item_list()->blockSignals(true);
    }

    unit_list_view(const unit_list_view&) = delete;
    unit_list_view& operator=(const unit_list_view&) = delete;

    void set_commands(unit_list_commands commands) override { commands_ = std::move(commands); }
    navigation_host& nav_view() override { return nav_->host(); }
    void insert_nav_item(std::size_t index, navigation_item item, navigation_page page) override
    {
        nav_->insert_item(index, std::move(item), page.contract, page.widget);
    }
    void remove_nav_item(std::size_t index) override { nav_->remove_item(index); }
    std::optional<std::size_t> selected_nav_item() const override
    {
        const QList<QListWidgetItem*> picked = nav_->item_list()->selectedItems();
        if (picked.isEmpty()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(nav_->item_list()->row(picked.front()));
    }

    navigation_view& navigation() const { return *nav_; }

    // Keeps the page's logic and its device pages' factory for the life of the widget.
    void own(std::unique_ptr<device_page_factory> device_pages, std::unique_ptr<ui_interface> page)
    {
        device_pages_ = std::move(device_pages);
        page_ = std::move(page);
    }
    ui_interface* page() const { return page_.get(); }

protected:
    // An icon button named `name` whose click runs the command in `command`.
    QToolButton* make_command_button(const QString& name, char32_t glyph, std::function<void()> unit_list_commands::*command)
    {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(glyph_icon(unit_list_glyph_font, glyph));
        button->setIconSize(QSize(unit_list_button_glyph_size, unit_list_button_glyph_size));
        button->setAutoRaise(true);
        QObject::connect(button, &QToolButton::clicked, this, [this, where = name.toStdString(), command] {
            run_guarded(where, [&] {
                if (commands_.*command) {
                    (commands_.*command)();
                }
            });
        });
        return button;
    }

private:
    unit_list_commands commands_;
    navigation_view* nav_;  // a child: deleted with the widget
    std::unique_ptr<device_page_factory> device_pages_;
    std::unique_ptr<ui_interface> page_;  // last: goes first, while the factory and widgets exist
};

}  // namespace Skorvan
