/*
 * Paints a grid cell in two passes. First the style draws the item's background, selection and
 * focus with the text removed. Then the text is drawn by hand, kInset pixels in, left-aligned on
 * one line.
 */
#include "gui/GridCellDelegate.h"

#include <QApplication>
#include <QPainter>

namespace zlv {

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // The text is cleared so the style draws no elided copy of it under the hand-drawn one.
    cell.text.clear();
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const bool selected = cell.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(cell.font);
    // Selected cells use the highlighted-text colour so the text stays readable on the selection.
    painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(cell.rect.adjusted(kInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

} // namespace zlv
