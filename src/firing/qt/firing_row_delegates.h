#pragma once

// The rows of the active firing list and of the show time line, drawn from what their logic
// (active_firing_list_view_item, firing_file_time_line_view_item) says about the row data.

#include <QStyledItemDelegate>

namespace Skorvan {

// The icons of a row: a material that is fired, or a switch.
inline constexpr char32_t fired_material_glyph = U'\uE734';
inline constexpr char32_t switch_material_glyph = U'\uE7E8';

class active_firing_row_delegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class time_line_row_delegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace Skorvan
