/*
 * Presents BenchSession's rows to a Qt view as a flat table with the columns of Column. The model
 * holds no copy: rowCount and data read session_.rows() on every call. The session's rowsReset
 * signal becomes a model reset, and rowChanged becomes a dataChanged for one row. text builds each
 * cell's wording; data gives it for display and, in the state column, as the tooltip too.
 */
#include "gui/BenchTableModel.h"

#include "present/BenchWording.h"
#include "present/TextHelpers.h"

#include <QDateTime>

namespace zlv {

namespace {

// The grid's blank cell is a single space; the table shows it empty.
QString cell(const std::string &value) {
    return value == " " ? QString() : utf8(value);
}

} // namespace

BenchTableModel::BenchTableModel(const BenchSession &session, QObject *parent)
    : QAbstractTableModel(parent), session_(session) {
    // An empty reset is enough because nothing is cached, so views drop their rows and read the
    // count anew.
    connect(&session, &BenchSession::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&session, &BenchSession::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

int BenchTableModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(session_.rows().size());
}

int BenchTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BenchTableModel::data(const QModelIndex &index, int role) const {
    // An index past the session's current rows gives an empty value rather than reading out of
    // range.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BenchRow &row = session_.rows()[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return text(row, index.column());
    // The state's reason in full where the cell cuts it.
    if (role == Qt::ToolTipRole && index.column() == State)
        return text(row, State);
    return {};
}

QString BenchTableModel::text(const BenchRow &row, int column) const {
    // Device and Description come from the target alone, so they show even before any
    // identification.
    if (column == Device)
        return BenchWording::device(row.target);
    if (column == Description)
        return BenchWording::description(row.target);
    // While a row is probing, its state shows the probing wording, but the other outcome columns
    // go on showing the previous outcome.
    if (column == State && row.probing)
        return BenchWording::probing();
    // A row that was never identified has blank outcome columns.
    if (!row.outcome)
        return {};
    const BenchOutcome &bench = *row.outcome;
    switch (column) {
    case Model:
        return cell(bench.outcome.identity.model);
    case Number:
        // number is optional; without one the cell is empty.
        return bench.outcome.number ? utf8(*bench.outcome.number) : QString();
    case Version:
        return cell(bench.outcome.identity.version);
    case Identifier:
        return cell(bench.outcome.identity.identifier);
    case When:
        // The outcome's time point is turned into milliseconds since the epoch and shown in local
        // time as day.month.year hours:minutes:seconds.
        return QDateTime::fromMSecsSinceEpoch(
                   std::chrono::duration_cast<std::chrono::milliseconds>(bench.when.time_since_epoch()).count())
            .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case State: {
        const QString reason = BenchWording::reason(bench);
        const QString state = BenchWording::state(bench.state);
        // With an empty reason the state stands alone; otherwise the cell reads the state, a
        // colon, then the reason.
        return reason.isEmpty() ? state : state + QStringLiteral(": ") + reason;
    }
    default:
        return {};
    }
}

QVariant BenchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display text has headers; other roles and the vertical header give nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Device:
        return tr("Port or device");
    case Description:
        return tr("Description");
    case Model:
        return tr("Model");
    case Number:
        return tr("Instrument number");
    case Version:
        return tr("Firmware version");
    case Identifier:
        return tr("Firmware identifier");
    case When:
        return tr("When");
    case State:
        return tr("State");
    default:
        return {};
    }
}

} // namespace zlv
