/*
 * Draws the navigation pane, a list of items beside a header and a stack of pages, and keeps it in
 * step with the navigation host. A selection in the list goes through chosen() to a handler or to
 * the host, and the host calls back into show_page and show_header. List rows and host indices
 * must stay equal, so adding, inserting and removing an item changes both sides. Stack positions
 * are independent of them, which is why pages are found by widget.
 */
#include "platform/qt/navigation_view.h"

#include "platform/qt/exception_boundary.h"
#include "platform/qt/icon_glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

namespace {

constexpr int pane_width = 220;
constexpr int icon_size = 24;
constexpr qreal header_scale = 1.8;

}  // namespace

// The host only stores the reference it is given here, so passing *this before the other members
// are set up is harmless as long as its constructor makes no calls on the view.
navigation_view::navigation_view(const QString& object_name, QWidget* parent)
    : QWidget(parent),
      host_(*this),
      list_(new QListWidget(this)),
      pane_(new QVBoxLayout()),
      header_(new QLabel(this)),
      content_(new QStackedWidget(this))
{
    setObjectName(object_name + QStringLiteral("_frame"));
    list_->setObjectName(object_name);
    header_->setObjectName(object_name + QStringLiteral("_header"));
    content_->setObjectName(object_name + QStringLiteral("_content"));

    list_->setFixedWidth(pane_width);
    list_->setIconSize(QSize(icon_size, icon_size));
    list_->setSpacing(2);
    QFont header_font = header_->font();
    // The title scales with the label's own font: 10 points become 18.
    header_font.setPointSizeF(header_font.pointSizeF() * header_scale);
    header_->setFont(header_font);
    header_->setVisible(false);
    // Index 0 stays an empty area: nothing is shown until the user picks an item.
    content_->addWidget(new QWidget(content_));

    auto* right = new QVBoxLayout();
    right->addWidget(header_);
    right->addWidget(content_, 1);
    pane_->setContentsMargins(0, 0, 0, 0);
    pane_->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pane_);
    layout->addLayout(right, 1);

    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection, not the current item: a list that gains the focus makes its first item current
    // without the user choosing anything.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> picked = list_->selectedItems();
        // Clearing the selection emits the signal too; the page on show then stays.
        if (picked.isEmpty()) {
            return;
        }
        chosen(list_->row(picked.front()), picked.front()->text().toStdString());
    });
}

// An installed handler replaces the host's own reaction, so the page changes only if that handler
// sees to it. In by-item mode the row decides, which tells items with equal texts apart; otherwise
// the text does. Exceptions from either path stop at run_guarded instead of passing through Qt's
// signal delivery.
void navigation_view::chosen(int row, const std::string& text)
{
    run_guarded("navigation selection", [&] {
        if (by_item_) {
            const auto index = static_cast<std::size_t>(row);
            if (item_selection_handler_) {
                item_selection_handler_(index);
            } else {
                host_.item_selected(index);
            }
        } else if (selection_handler_) {
            selection_handler_(text);
        } else {
            host_.selection_changed(text);
        }
    });
}

// Switches to by-item mode for good; with an empty handler the host gets the row index. A handler
// from set_selection_handler is no longer called after this.
void navigation_view::select_by_item(item_selection_handler handler)
{
    by_item_ = true;
    item_selection_handler_ = std::move(handler);
}

std::size_t navigation_view::add_item(navigation_item item)
{
    // The entry copies what it needs before `item` is moved into the host below.
    auto* entry = new QListWidgetItem(glyph_icon(item.icon_font_family, item.icon_glyph), QString::fromStdString(item.text));
    entry->setData(Qt::UserRole, QString::fromStdString(item.object_name));
    list_->addItem(entry);
    return host_.add_item(std::move(item));
}

std::size_t navigation_view::insert_item(std::size_t index, navigation_item item, ui_interface* contract, QWidget* widget)
{
    auto* entry = new QListWidgetItem(glyph_icon(item.icon_font_family, item.icon_glyph), QString::fromStdString(item.text));
    entry->setData(Qt::UserRole, QString::fromStdString(item.object_name));
    // The host goes first because the index it returns decides the row the entry is inserted at.
    const std::size_t at = host_.insert_item(index, std::move(item), navigation_page{contract, widget});
    // Inserting moves no selection, so no choice is reported.
    const QSignalBlocker quiet(list_);
    list_->insertItem(static_cast<int>(at), entry);
    if (widget != nullptr && content_->indexOf(widget) < 0) {
        // Adding a widget does not bring it to the front, since the stack already has the empty
        // area as its current page.
        content_->addWidget(widget);
    }
    return at;
}

void navigation_view::remove_item(std::size_t index)
{
    // Read before the host drops the item; afterwards the index would refer to the item that
    // followed it.
    QWidget* widget = host_.item_page(index).widget;
    host_.remove_item(index);
    {
        // Removing the selected row is not a choice of another item.
        const QSignalBlocker quiet(list_);
        // takeItem removes the entry from the list and hands over its ownership, so it has to be
        // deleted here.
        delete list_->takeItem(static_cast<int>(index));
    }
    if (widget != nullptr) {
        // removeWidget neither hides nor deletes the page. deleteLater waits for the event loop,
        // so a handler of that page which led here can still finish.
        content_->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
}

// Without by-item mode a choice is matched by text, so the list entry and the host's item have to
// change together.
void navigation_view::set_item_text(std::size_t index, std::string text)
{
    if (QListWidgetItem* entry = list_->item(static_cast<int>(index))) {
        entry->setText(QString::fromStdString(text));
    }
    host_.set_item_text(index, std::move(text));
}

// Registers the page without showing it: the stack's current widget stays until the host calls
// show_page.
void navigation_view::set_item_page(std::size_t index, ui_interface* contract, QWidget* widget)
{
    if (widget != nullptr && content_->indexOf(widget) < 0) {
        content_->addWidget(widget);
    }
    host_.set_item_page(index, navigation_page{contract, widget});
}

void navigation_view::add_pane_footer(QWidget* widget)
{
    widget->setParent(this);
    // The list has a fixed width, so the footer matches it without following later resizes. The
    // list takes all the spare height, which keeps footers at the bottom in the order they were
    // added.
    widget->setFixedWidth(list_->width());
    pane_->addWidget(widget);
}

void navigation_view::set_selection_handler(selection_handler handler)
{
    selection_handler_ = std::move(handler);
}

void navigation_view::select_item(std::size_t index)
{
    // In single selection mode, making a row current also selects it, so this takes the same path
    // as a click. A row that is already selected emits no signal and nothing is run.
    list_->setCurrentRow(static_cast<int>(index));
}

void navigation_view::show_page(const navigation_page& page)
{
    if (page.widget == nullptr) {
        // An item without a widget shows the empty area from the constructor, so index 0 must stay
        // reserved for it.
        content_->setCurrentIndex(0);
        return;
    }
    if (content_->indexOf(page.widget) < 0) {
        content_->addWidget(page.widget);
    }
    content_->setCurrentWidget(page.widget);
}

void navigation_view::show_header(const std::optional<std::string>& header)
{
    // No header hides the label and gives its space to the page; an empty string still counts as a
    // header and keeps the label visible.
    header_->setVisible(header.has_value());
    header_->setText(header ? QString::fromStdString(*header) : QString());
}

}  // namespace Skorvan
