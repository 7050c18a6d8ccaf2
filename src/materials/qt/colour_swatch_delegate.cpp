/*
 * Paints a cell in the usual way and then lays a black-edged swatch over it, filled with the brush
 * that the model returns under the role given at construction.
 */
#include "materials/qt/colour_swatch_delegate.h"

#include <QBrush>
#include <QPainter>

namespace Skorvan {

colour_swatch_delegate::colour_swatch_delegate(int brush_role, QObject* parent) : QStyledItemDelegate(parent), brush_role_(brush_role) {}

void colour_swatch_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant brush = index.data(brush_role_);
    // A cell whose model gives no brush keeps its ordinary look.
    if (!brush.canConvert<QBrush>()) {
        return;
    }
    // The margin leaves the base painting visible as a frame, so a selected row still shows; a 70
    // by 30 cell gives a 64 by 24 rectangle.
    const QRect swatch = option.rect.adjusted(3, 3, -3, -3);
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(brush.value<QBrush>());
    painter->drawRect(swatch);
    painter->restore();
}

}  // namespace Skorvan
