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

QColor argb(std::uint32_t value) { return QColor::fromRgba(value); }

struct cell {
    const std::string& text;
    int width;  // 0: the rest of the row
};

// The row's background, its selection over it, one icon and the texts in columns.
void paint_row(QPainter& painter, const QStyleOptionViewItem& option, std::uint32_t background, char32_t glyph,
               const std::vector<cell>& cells)
{
    painter.save();
    painter.fillRect(option.rect, argb(background));
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    if (selected) {
        QColor highlight = option.palette.color(QPalette::Highlight);
        highlight.setAlpha(90);
        painter.fillRect(option.rect, highlight);
    }
    painter.setPen(option.palette.color(QPalette::Text));
    const int height = option.rect.height();
    int x = option.rect.left() + padding;
    const int icon_size = height - padding;
    if (glyph != 0) {
        glyph_icon(segoe_mdl2_assets, glyph).paint(&painter, QRect(x, option.rect.top() + padding / 2, icon_size, icon_size));
        x += icon_size + padding;
    }
    const QFontMetrics metrics(option.font);
    for (const auto& [text, width] : cells) {
        const int room = width > 0 ? width : option.rect.right() - x;
        if (room <= 0) {
            break;
        }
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
    return {metrics.averageCharWidth() * 100, metrics.height() + 2 * padding};
}

int chars(const QStyleOptionViewItem& option, int count) { return QFontMetrics(option.font).averageCharWidth() * count; }

}  // namespace

void active_firing_row_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* row = show_row_at(index);
    if (row == nullptr) {
        return;
    }
    const auto shown = active_firing_list_view_item::display(*row);
    std::vector<cell> cells{{shown.fire_time, chars(option, 12)},
                            {shown.cue_time, chars(option, 12)},
                            {shown.material_desc, chars(option, 28)},
                            {shown.position_name, chars(option, 16)}};
    // Empty group lists take no room.
    if (!shown.material_safety_groups.empty()) {
        cells.push_back({shown.material_safety_groups, chars(option, 20)});
    }
    if (!shown.position_safety_groups.empty()) {
        cells.push_back({shown.position_safety_groups, 0});
    }
    paint_row(*painter, option, shown.background, shown.switch_icon ? switch_material_glyph : fired_material_glyph, cells);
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
    if (shown.pause_point) {
        paint_row(*painter, option, shown.background, 0,
                  {{shown.time, chars(option, 12)}, {shown.pause_point_text_box, 0}});
        return;
    }
    const std::string address = "FA " + shown.firing_address;
    const std::string cue = "Cue " + shown.cue_number;
    paint_row(*painter, option, shown.background, shown.switch_icon ? switch_material_glyph : fired_material_glyph,
              {{shown.time, chars(option, 12)},
               {address, chars(option, 8)},
               {cue, chars(option, 8)},
               {shown.position_name, chars(option, 14)},
               {shown.angle, chars(option, 16)},
               {shown.part_number, chars(option, 12)},
               {shown.part_label, chars(option, 18)},
               {shown.part_description, chars(option, 24)},
               {shown.material_safety_groups, chars(option, 16)},
               {shown.position_safety_groups, 0}});
}

QSize time_line_row_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return row_size(option);
}

}  // namespace Skorvan
