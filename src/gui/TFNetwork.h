#pragma once

#include "gui/InstrumentTableModel.h"
#include "reports/InstrumentTable.h"

#include <QSortFilterProxyModel>
#include <QWidget>

class QTableView;

namespace zlv {

// The networked instruments window: one row per instrument, sortable by any column; hidden until
// its hot key shows it, and closing only hides it. It shows what the reports left once per tick,
// however many arrive. Its columns are as wide as their values, and the window as wide as its
// columns, within the screen.
class TFNetwork : public QWidget {
    Q_OBJECT
public:
    // Rows the window makes room for when it first opens; more scroll.
    static constexpr int kRowsShown = 10;

    explicit TFNetwork(QWidget *parent = nullptr);

    // Shows the window; the first time it is centred on `anchor`, later it keeps its place.
    void showOnce(const QWidget &anchor);

    // One report as the processing left it.
    void record(std::string_view sender, const std::optional<IdentityTriple> &identity, const ReportFailure &failure,
                const DeviceReport &report);

    // At the end of each tick: a visible window shows what changed in it.
    void refresh();

    QTableView *GridInstruments() const { return view_; }
    const InstrumentTable &table() const { return table_; }

private:
    // Widens the columns that a value no longer fits; never narrows them under the reader.
    void fitColumns();
    // The columns side by side in the view's frame, with room for a scroll bar beside them.
    int columnsWidth(bool scrolling) const;
    // The size that shows every column and the first rows whole, when the screen has room for it.
    QSize contentSize() const;
    // Widens the window to its columns, within the screen.
    void growToContent();

    InstrumentTable table_;
    InstrumentTableModel model_;
    QSortFilterProxyModel sorted_;
    QTableView *view_;
    bool changed_ = false;
    bool placed_ = false;
};

} // namespace zlv
