#pragma once

#include <QStyledItemDelegate>

namespace Skorvan {

// Draws a grid cell as a swatch filled with the brush its model gives under `brush_role`.
class colour_swatch_delegate final : public QStyledItemDelegate {
public:
    colour_swatch_delegate(int brush_role, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int brush_role_;
};

}  // namespace Skorvan
