#pragma once

#include "common/IdentityTriple.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QTableWidget;

namespace zlv {

// The main window's grid: the instrument's identity, one row each for the model, the version and
// the identifier, labels in column 0 and values in column 1. Copies its rows as text, and offers
// a menu on a right-click.
class InfoGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int kLabelColumnWidth = 160;
    static constexpr int kValueColumnWidth = 214;

    // An entry of the right-click menu; one with keys answers them anywhere in the window too,
    // unless they are a hot key of the window's, which answers them itself and is only shown.
    struct MenuEntry {
        QString text;
        QKeySequence keys;
        std::function<void()> run;
        bool hotkey = false;
    };

    // The grid as the form drew it: its cells are made here, empty.
    explicit InfoGrid(QTableWidget &grid);

    void setMenu(std::vector<MenuEntry> entries);
    // The labels in their rows (a screen reader announces each row by its label) and the drawn
    // column widths.
    void showLabels();
    // The values, rows 0 to 2, in row order.
    void showValues(const IdentityTriple &identity);
    // Widens or narrows the value column to what its longest value needs, from its drawn width up
    // to `widest`; gives how much the grid grew (negative when it shrank).
    int fitValueColumn(int widest);
    void clearSelection();
    // The three rows as text, one "label<TAB>value" line each, as the command line prints them.
    QString text() const;
    void copy() const;

signals:
    // The grid lost the focus to another widget of this program.
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget &grid_;
    std::vector<MenuEntry> menu_;
};

} // namespace zlv
