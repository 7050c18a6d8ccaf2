#pragma once

// The rows of the active firing list and of the show time line, drawn from what their logic
// (active_firing_list_view_item, firing_file_time_line_view_item) says about the row data, in
// columns that a header above each list names.

#include <QStyledItemDelegate>
#include <QWidget>

#include <array>
#include <span>
#include <vector>

namespace Skorvan {

// A column of the rows: its header and its width in average characters (0: the rest of the row).
struct firing_row_column {
    const char* caption;
    int chars;
};

inline constexpr std::array<firing_row_column, 10> time_line_columns{{
    {"Time", 12},
    {"Address", 11},
    {"Cue", 8},
    {"Position", 14},
    {"Angle", 16},
    {"Part number", 16},
    {"Label", 18},
    {"Description", 22},
    {"Material groups", 19},
    {"Position groups", 0},
}};

inline constexpr std::array<firing_row_column, 6> active_firing_columns{{
    {"Fires at", 12},
    {"Cue time", 12},
    {"Description", 28},
    {"Position", 16},
    {"Material groups", 20},
    {"Position groups", 0},
}};

// The captions of a list's columns, placed as its rows place their texts.
class firing_row_header final : public QWidget {
public:
    firing_row_header(std::span<const firing_row_column> columns, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<firing_row_column> columns_;
};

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
