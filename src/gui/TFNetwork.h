#pragma once

#include "gui/InstrumentTableModel.h"
#include "reports/InstrumentTable.h"

#include <QSortFilterProxyModel>
#include <QWidget>

class QTableView;

namespace zlv {

// The networked instruments window: one row per sender of reports, sortable by any column;
// hidden until its hot key shows it, and closing only hides it. It shows what the reports left
// once per tick, however many arrive.
class TFNetwork : public QWidget {
    Q_OBJECT
public:
    explicit TFNetwork(QWidget *parent = nullptr);

    // Shows the window; the first time it is centred on `anchor`, later it keeps its place.
    void showOnce(const QWidget &anchor);

    // One report as the processing left it.
    void record(std::string_view sender, const std::optional<IdentityTriple> &identity, const ReportFailure &failure,
                const sdevices &report);

    // At the end of each tick: a visible window shows what changed in it.
    void refresh();

    QTableView *GridInstruments() const { return view_; }
    const InstrumentTable &table() const { return table_; }

private:
    InstrumentTable table_;
    InstrumentTableModel model_;
    QSortFilterProxyModel sorted_;
    QTableView *view_;
    bool changed_ = false;
    bool placed_ = false;
};

} // namespace zlv
