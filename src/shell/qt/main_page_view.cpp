/*
 * Fills the main page with one navigation view and forwards the interface's calls to it, so the
 * items, their pages and the selection handler are kept there and not here.
 */
#include "shell/qt/main_page_view.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

main_page_view::main_page_view(QWidget* parent)
    : QWidget(parent), nav_view_(new navigation_view(QStringLiteral("nav_view"), this))
{
    setObjectName(QStringLiteral("MainPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(nav_view_);
}

std::size_t main_page_view::add_nav_item(navigation_item item)
{
    return nav_view_->add_item(std::move(item));
}

void main_page_view::set_nav_item_page(std::size_t index, navigation_page page)
{
    // navigation_page carries one page as two pointers, which the navigation view takes
    // separately.
    nav_view_->set_item_page(index, page.contract, page.widget);
}

void main_page_view::set_selection_handler(selection_handler handler)
{
    nav_view_->set_selection_handler(std::move(handler));
}

void main_page_view::set_navigation_enabled(bool enabled)
{
    // Disables the item list alone; the navigation view around it keeps its own enabled state.
    nav_view_->item_list()->setEnabled(enabled);
}

void main_page_view::select_nav_item(std::size_t index)
{
    nav_view_->select_item(index);
}

}  // namespace Skorvan
