#pragma once

#include <QStyledItemDelegate>

namespace zlv {

// Draws grid text 2 pixels from the cell's left edge and never elides it: the firmware
// identifier only just fits its 214-pixel column otherwise.
class GridCellDelegate : public QStyledItemDelegate {
public:
    static constexpr int kInset = 2;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace zlv
