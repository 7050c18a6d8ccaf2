/*
 * Keeps each media element as one page of a widget stack whose page 0 is a fixed "No media" page,
 * so element n sits at stack index n + 1. Elements come in through add and replace, which build a
 * page to suit the element's kind. A flip button changes nothing by itself: it reports the wanted
 * index through `flipped`, and the page turns only when show_element is called. Each method that
 * changes the stack ends by refreshing the buttons and the position text.
 */
#include "materials/qt/media_flip_view.h"

#include "materials/qt/media_player_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

namespace {

using kind = material_media_element::kind;

// The box a picture is scaled into with its proportions kept: 800 by 400 becomes 360 by 180, and
// 100 by 100 grows to 240 by 240. Its height is also the least height of the stack.
constexpr QSize picture_size(360, 240);

// Plain text format matters because the text may come from an element: with the default format, Qt
// would render a string that looks like markup.
QLabel* plain_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The stretches above and below centre the children vertically. The children can be made without a
// parent, since each is given to the page here and is deleted with it.
QWidget* column_of(QWidget* parent, const char* name, std::initializer_list<QWidget*> children)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    for (QWidget* child : children) {
        child->setParent(page);
        layout->addWidget(child);
    }
    layout->addStretch();
    return page;
}

// Shows the element's own text under the notice, so the user can tell which entry failed.
QWidget* unavailable_page(const std::string& entry, QWidget* parent)
{
    return column_of(parent, "media_unavailable",
                     {plain_label(QStringLiteral("unavailable"), nullptr), plain_label(QString::fromStdString(entry), nullptr)});
}

}  // namespace

media_flip_view::media_flip_view(std::string video_page_address, QWidget* parent)
    : QWidget(parent),
      video_page_address_(std::move(video_page_address)),
      stack_(new QStackedWidget(this)),
      previous_(new QPushButton(QStringLiteral("<"), this)),
      next_(new QPushButton(QStringLiteral(">"), this)),
      position_(new QLabel(this)),
      empty_(plain_label(QStringLiteral("No media"), this))
{
    setObjectName(QStringLiteral("media_flip_view"));
    stack_->setObjectName(QStringLiteral("media_flip_view_items"));
    previous_->setObjectName(QStringLiteral("media_flip_view_previous"));
    next_->setObjectName(QStringLiteral("media_flip_view_next"));
    // The empty page must go in first: count, element_widget and update_buttons all rely on it
    // being at index 0.
    stack_->addWidget(empty_);
    stack_->setMinimumHeight(picture_size.height());

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(previous_);
    buttons->addStretch();
    buttons->addWidget(position_);
    buttons->addStretch();
    buttons->addWidget(next_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_, 1);
    layout->addLayout(buttons);

    const auto flip_by = [this](int by) {
        const int at = stack_->currentIndex() - 1 + by;  // index 0 of the stack is the empty page
        // The sign is tested before the cast, as -1 would turn into a huge index. With element 1
        // shown (stack index 2), a step of -1 gives 2 - 1 - 1 = 0 and reports element 0. On the
        // empty page a step forward would also give 0, but update_buttons keeps both buttons
        // disabled there.
        if (at >= 0 && static_cast<std::size_t>(at) < count() && flipped) {
            flipped(static_cast<std::size_t>(at));
        }
    };
    connect(previous_, &QPushButton::clicked, this, [flip_by] { flip_by(-1); });
    connect(next_, &QPushButton::clicked, this, [flip_by] { flip_by(+1); });
    update_buttons();
}

std::size_t media_flip_view::count() const
{
    return static_cast<std::size_t>(stack_->count() - 1);
}

// Gives null for an index out of range, which replace, remove and show_element use as their range
// check.
QWidget* media_flip_view::element_widget(std::size_t index) const
{
    return index < count() ? stack_->widget(static_cast<int>(index) + 1) : nullptr;
}

// Builds the page but does not put it in the stack; the caller does that. The page is a child of
// this view from the start, so it has an owner in the meantime.
QWidget* media_flip_view::make_element(const material_media_element& element)
{
    switch (element.element_kind) {
    case kind::loading:
        return column_of(this, "media_loading", {plain_label(QStringLiteral("Loading..."), nullptr)});
    case kind::picture: {
        QPixmap picture;
        // Absent bytes and bytes that Qt can't decode as an image end in the same unavailable
        // page.
        if (!element.bytes ||
            !picture.loadFromData(element.bytes->data(), static_cast<uint>(element.bytes->size()))) {
            return unavailable_page(element.text, this);
        }
        auto* label = new QLabel();
        label->setObjectName(QStringLiteral("media_picture_image"));
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(picture.scaled(picture_size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return column_of(this, "media_picture", {label});
    }
    case kind::video_file: {
        auto* player = new media_player_widget(this);
        player->open_file(QUrl::fromLocalFile(QString::fromStdString(element.file.string())));
        return player;
    }
    case kind::web_video: {
        auto* player = new media_player_widget(this);
        // With bytes at hand the video starts at once, so replacing a waiting element by one with
        // its bytes goes straight on to playing. Without them the player has no source, and a
        // press on play is passed on with the element's id.
        if (element.bytes) {
            player->open_content(QByteArray(reinterpret_cast<const char*>(element.bytes->data()),
                                          static_cast<qsizetype>(element.bytes->size())),
                               true);
        } else {
            // The id is copied because the element may be gone by the time play is pressed.
            // `play_requested` is looked up at the press, so it can be set after the page is
            // built.
            player->source_wanted = [this, id = element.id] {
                if (play_requested) {
                    play_requested(id);
                }
            };
        }
        return player;
    }
    case kind::video_link: {
        const QString id = QString::fromStdString(element.text);
        // Encoding keeps the id a single piece of the address: "a b&c" becomes "a%20b%26c" and
        // can't add a parameter of its own.
        const QUrl page(QString::fromStdString(video_page_address_) + QString::fromLatin1(QUrl::toPercentEncoding(id)));
        auto* link = new QLabel();
        link->setObjectName(QStringLiteral("media_video_link_address"));
        link->setTextFormat(Qt::RichText);
        link->setOpenExternalLinks(true);
        link->setAlignment(Qt::AlignCenter);
        const QString address = page.toString(QUrl::FullyEncoded);
        // Both values go into one arg call, which fills the markers in a single pass. With chained
        // calls, a "%20" in the address would be taken for a marker. Escaping keeps quotes and
        // ampersands from breaking the markup.
        link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
        return column_of(this, "media_video_link", {plain_label(QStringLiteral("Video ") + id, nullptr), link});
    }
    case kind::unavailable: return unavailable_page(element.text, this);
    }
    // Reached only by a kind value that none of the cases names.
    return unavailable_page(element.text, this);
}

// Takes out index 1 until the empty page alone is left, which then becomes the current one.
void media_flip_view::clear()
{
    while (stack_->count() > 1) {
        QWidget* page = stack_->widget(1);
        stack_->removeWidget(page);
        page->deleteLater();
    }
    update_buttons();
}

// The new page goes last and isn't shown: the stack always holds the empty page, so its current
// page stays as it was.
void media_flip_view::add(const material_media_element& element)
{
    stack_->addWidget(make_element(element));
    update_buttons();
}

// The new page goes in ahead of the old one before the old one is removed. For element 1, the new
// page takes stack index 2 and pushes the old one to 3, so the later elements keep their indexes
// once it is gone.
void media_flip_view::replace(std::size_t index, const material_media_element& element)
{
    QWidget* old = element_widget(index);
    if (old == nullptr) {
        return;
    }
    // Read before the stack changes, because removing the current page makes the stack choose
    // another, which could be the next element.
    const bool was_shown = stack_->currentWidget() == old;
    QWidget* fresh = make_element(element);
    stack_->insertWidget(static_cast<int>(index) + 1, fresh);
    stack_->removeWidget(old);
    // Deletion waits for the event loop, since this call can come from within the old page's own
    // play button by way of `play_requested`.
    old->deleteLater();
    if (was_shown) {
        stack_->setCurrentWidget(fresh);
    }
    update_buttons();
}

// If the removed page was shown, the stack picks a neighbour, perhaps the empty page, and
// `flipped` isn't called. Later elements move down by one.
void media_flip_view::remove(std::size_t index)
{
    QWidget* old = element_widget(index);
    if (old == nullptr) {
        return;
    }
    stack_->removeWidget(old);
    old->deleteLater();
    update_buttons();
}

// No index and an index out of range both show the empty page.
void media_flip_view::show_element(std::optional<std::size_t> index)
{
    QWidget* shown = index ? element_widget(*index) : nullptr;
    stack_->setCurrentWidget(shown != nullptr ? shown : empty_);
    update_buttons();
}

// With the second of three elements shown, `at` is 1 and `total` is 3: both buttons are enabled
// and the text is "2 of 3". On the empty page `at` is -1, which disables both and clears the text.
void media_flip_view::update_buttons()
{
    const int at = stack_->currentIndex() - 1;
    const int total = static_cast<int>(count());
    previous_->setEnabled(at > 0);
    next_->setEnabled(at >= 0 && at + 1 < total);
    position_->setText(at >= 0 ? QStringLiteral("%1 of %2").arg(at + 1).arg(total) : QString());
}

}  // namespace Skorvan
