/*
 * Draws the rows of the active firing list and the time line, and the headers above them. Each
 * delegate fetches the row behind an index, turns it into display texts, pairs these with the
 * column widths through in_columns and hands them to paint_row. firing_row_header is a separate
 * widget that repeats the same arithmetic from the same column tables, so a change to padding,
 * icon size or widths in paint_row must be matched in paintEvent or the captions drift from their
 * texts.
 */
#include "firing/qt/firing_row_delegates.h"

#include "firing/active_firing_list_view_item.h"
#include "firing/firing_file_time_line_view_item.h"
#include "firing/qt/firing_page_list_models.h"
#include "platform/qt/icon_glyphs.h"

#include <QApplication>
#include <QPainter>

#include <string>
#include <vector>

namespace Skorvan {
namespace {

constexpr int padding = 6;

// fromRgba keeps the alpha in the top byte; the QColor constructor that takes a QRgb would ignore
// it.
QColor argb(std::uint32_t value) { return QColor::fromRgba(value); }

struct cell {
    // A reference, so the string has to outlive the cell. The paint methods keep their display
    // value in a local until paint_row returns.
    const std::string& text;
    int width;  // 0: the rest of the row
};

// The row's background, its selection over it, one icon and the texts in columns.
void paint_row(QPainter& painter, const QStyleOptionViewItem& option, std::uint32_t background, char32_t glyph,
               const std::vector<cell>& cells)
{
    // The view uses one painter for many rows, so the pen set here is undone at the end.
    painter.save();
    painter.fillRect(option.rect, argb(background));
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    if (selected) {
        QColor highlight = option.palette.color(QPalette::Highlight);
        // 90 of 255 is about a third opaque, so the row's own background still shows through the
        // selection.
        highlight.setAlpha(90);
        painter.fillRect(option.rect, highlight);
    }
    painter.setPen(option.palette.color(QPalette::Text));
    const int height = option.rect.height();
    int x = option.rect.left() + padding;
    // In a row 28 pixels high the icon is 28 - 6 = 22 pixels square and starts 3 pixels down,
    // which leaves 3 below it.
    const int icon_size = height - padding;
    // Without a glyph x does not move, so the texts start at the left edge of the row rather than
    // after an icon's room.
    if (glyph != 0) {
        glyph_icon(segoe_mdl2_assets, glyph).paint(&painter, QRect(x, option.rect.top() + padding / 2, icon_size, icon_size));
        x += icon_size + padding;
    }
    const QFontMetrics metrics(option.font);
    for (const auto& [text, width] : cells) {
        // A width of 0 takes what is left of the row. Once no room is left, the remaining texts
        // are skipped.
        const int room = width > 0 ? width : option.rect.right() - x;
        if (room <= 0) {
            break;
        }
        // The box is one padding narrower than its column, which keeps a gap between neighbouring
        // texts; x still moves by the full width.
        const QRect box(x, option.rect.top(), room - padding, height);
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, box.width()));
        x += room;
    }
    painter.restore();
}

QSize row_size(const QStyleOptionViewItem& option)
{
    const QFontMetrics metrics(option.font);
    // The width is a fixed 100 average characters and the height comes from the font, so no row's
    // content affects its size.
    return {metrics.averageCharWidth() * 100, metrics.height() + 2 * padding};
}

int chars(const QStyleOptionViewItem& option, int count) { return QFontMetrics(option.font).averageCharWidth() * count; }

// The texts of a row in the columns of its list.
template <std::size_t count>
std::vector<cell> in_columns(const QStyleOptionViewItem& option, const std::array<firing_row_column, count>& columns,
                             const std::array<const std::string*, count>& texts)
{
    std::vector<cell> cells;
    for (std::size_t i = 0; i < count; ++i) {
        // The texts are matched to the columns by position. A caller that lists too few leaves
        // null pointers at the end of the array, and these would be dereferenced here.
        cells.push_back({*texts[i], columns[i].chars > 0 ? chars(option, columns[i].chars) : 0});
    }
    return cells;
}

}  // namespace

firing_row_header::firing_row_header(std::span<const firing_row_column> columns, QWidget* parent)
    : QWidget(parent), columns_(columns.begin(), columns.end())
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize firing_row_header::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 100, metrics.height() + padding};
}

// Placed as paint_row places a row's texts: after the room of its icon, in the list's frame.
void firing_row_header::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The rows' font is the list's, not bold: the widths follow it.
    const QFontMetrics row_metrics(parentWidget() != nullptr ? parentWidget()->font() : QApplication::font());
    const int row_height = row_metrics.height() + 2 * padding;
    // The room before the first text: padding, one pixel for the list's frame, the icon, padding.
    // With a font 16 pixels high a row is 16 + 12 = 28, so x = 6 + 1 + 22 + 6 = 35. paint_row
    // reaches 6 + 22 + 6 = 34 inside the frame, the same place.
    int x = padding + 1 + (row_height - padding) + padding;
    const QFontMetrics metrics(font());
    for (const auto& column : columns_) {
        // The width is measured with the rows' font and the caption drawn in bold, so a caption
        // too wide for its column is elided.
        const int room = column.chars > 0 ? row_metrics.averageCharWidth() * column.chars : width() - x;
        if (room <= 0) {
            break;
        }
        const QRect box(x, 0, room - padding, height());
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(QString::fromLatin1(column.caption), Qt::ElideRight, box.width()));
        x += room;
    }
}

void active_firing_row_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* row = show_row_at(index);
    // An index with no row behind it paints nothing, not even a background.
    if (row == nullptr) {
        return;
    }
    const auto shown = active_firing_list_view_item::display(*row);
    // Empty group lists keep their room, so every text stays under its header.
    paint_row(*painter, option, shown.background, shown.switch_icon ? switch_material_glyph : fired_material_glyph,
              in_columns(option, active_firing_columns,
                         {&shown.fire_time, &shown.cue_time, &shown.material_desc, &shown.position_name,
                          &shown.material_safety_groups, &shown.position_safety_groups}));
}

QSize active_firing_row_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return row_size(option);
}

void time_line_row_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* row = show_row_at(index);
    if (row == nullptr) {
        return;
    }
    const auto shown = firing_file_time_line_view_item::display(*row);
    // A pause point has no icon, so its time starts further left than in other rows. The time
    // keeps the width of the first column and the pause text takes the rest of the row.
    if (shown.pause_point) {
        paint_row(*painter, option, shown.background, 0,
                  {{shown.time, chars(option, time_line_columns[0].chars)}, {shown.pause_point_text_box, 0}});
        return;
    }
    // The texts must stay in the order of time_line_columns, which the header reads as well.
    paint_row(*painter, option, shown.background, shown.switch_icon ? switch_material_glyph : fired_material_glyph,
              in_columns(option, time_line_columns,
                         {&shown.time, &shown.firing_address, &shown.cue_number, &shown.position_name, &shown.angle,
                          &shown.part_number, &shown.part_label, &shown.part_description, &shown.material_safety_groups,
                          &shown.position_safety_groups}));
}

QSize time_line_row_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return row_size(option);
}

}  // namespace Skorvan
