/*
 * Wraps a two-column QTableWidget made by the form as the identity grid, parented to it so that it
 * is deleted with it. The constructor fills every cell with an item, so item() is never null for
 * the other methods. showLabels takes one label per grid row from kIdentityLabels, and showValues
 * writes rows 0 to 2. The entries given to setMenu feed both the right-click menu and window-wide
 * shortcuts. An event filter turns the focus leaving the grid into left().
 */
#include "gui/InfoGrid.h"

#include "common/GridLabels.h"
#include "gui/GridCellDelegate.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace zlv {

InfoGrid::InfoGrid(QTableWidget &grid) : QObject(&grid), grid_(grid) {
    grid.setItemDelegate(new GridCellDelegate(&grid));
    for (int row = 0; row < grid.rowCount(); ++row) {
        auto *label = new QTableWidgetItem;
        // Label cells cannot be selected and take the window's button colour, which sets them
        // apart from the values.
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(grid.window()->palette().button());
        grid.setItem(row, 0, label);
        auto *value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid.setItem(row, 1, value);
    }
    grid.installEventFilter(this);
    grid.setAccessibleName(QStringLiteral("Идентификация прибора"));
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew from menu_ on each request, so it follows the latest setMenu, and it
    // deletes itself when closed.
    connect(&grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        auto *menu = new QMenu(grid_.window());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const MenuEntry &entry : menu_) {
            QAction *action = menu->addAction(entry.text);
            // The keys are shown beside the entry but act in the menu only while it is open; the
            // window-wide shortcut comes from setMenu.
            action->setShortcut(entry.keys);
            connect(action, &QAction::triggered, this, entry.run);
        }
        menu->popup(grid_.viewport()->mapToGlobal(at));
    });
}

void InfoGrid::setMenu(std::vector<MenuEntry> entries) {
    menu_ = std::move(entries);
    for (const MenuEntry &entry : menu_) {
        // No shortcut is made for an entry without keys, nor for a hot key the window already
        // answers, which would otherwise be bound twice.
        if (entry.keys.isEmpty() || entry.hotkey)
            continue;
        // The shortcut is parented to the window, so its keys work anywhere in it and it lives as
        // long as the window.
        auto *shortcut = new QShortcut(entry.keys, grid_.window());
        connect(shortcut, &QShortcut::activated, this, entry.run);
    }
}

void InfoGrid::showLabels() {
    for (int row = 0; row < grid_.rowCount(); ++row) {
        // This assumes one label per grid row: row n takes label n.
        const std::string_view label = kIdentityLabels[static_cast<std::size_t>(row)];
        const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
        grid_.item(row, 0)->setText(text);
        // The header stays hidden; a screen reader announces each row by its label instead of a number.
        grid_.setVerticalHeaderItem(row, new QTableWidgetItem(text));
    }
    grid_.setColumnWidth(0, kLabelColumnWidth);
    grid_.setColumnWidth(1, kValueColumnWidth);
    clearSelection();
}

void InfoGrid::showValues(const IdentityTriple &identity) {
    grid_.item(0, 1)->setText(QString::fromStdString(identity.model));
    grid_.item(1, 1)->setText(QString::fromStdString(identity.version));
    grid_.item(2, 1)->setText(QString::fromStdString(identity.identifier));
}

int InfoGrid::fitValueColumn(int widest) {
    const QFontMetricsF metrics(grid_.font(), grid_.viewport());
    qreal longest = 0;
    for (int row = 0; row < grid_.rowCount(); ++row)
        longest = std::max(longest, metrics.horizontalAdvance(grid_.item(row, 1)->text()));
    // The text starts kInset from the cell's edge; as much again keeps it off the grid line.
    const int needed = std::clamp(static_cast<int>(std::ceil(longest)) + 2 * GridCellDelegate::kInset + 1,
                                  kValueColumnWidth, std::max(kValueColumnWidth, widest));
    // For example, a longest value of 250.3 pixels needs 251 + 4 + 1 = 256. widest 300 keeps 256,
    // widest 230 caps it at 230, and nothing goes below 214. From a 214-pixel column, grow is then
    // 42.
    const int grow = needed - grid_.columnWidth(1);
    if (grow != 0) {
        grid_.setColumnWidth(1, needed);
        grid_.resize(grid_.width() + grow, grid_.height());
    }
    return grow;
}

void InfoGrid::clearSelection() {
    grid_.clearSelection();
    // Clearing the current item as well leaves no cell as the current one.
    grid_.setCurrentItem(nullptr);
}

QString InfoGrid::text() const {
    QStringList rows;
    for (int row = 0; row < grid_.rowCount(); ++row) {
        const QString value = grid_.item(row, 1)->text();
        // A value that is a single space, the blank cell, is copied as empty, which leaves just
        // the label and a tab on that line.
        rows << grid_.item(row, 0)->text() + u'\t' + (value == QStringLiteral(" ") ? QString() : value);
    }
    // Every line, the last included, ends in a newline.
    return rows.join(u'\n') + u'\n';
}

void InfoGrid::copy() const {
    QGuiApplication::clipboard()->setText(text());
}

bool InfoGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &grid_ && event->type() == QEvent::FocusOut) {
        // Switching to another program is not leaving the grid.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to a window switch or to a popup, such as the grid's own menu, does not
        // count as leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit left();
    }
    // The event is always passed on, never consumed, so the grid still handles its own loss of
    // focus.
    return QObject::eventFilter(watched, event);
}

} // namespace zlv
