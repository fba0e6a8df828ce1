/*
 * Shows InstrumentTable's rows to a Qt view without copying them: every call reads table_.rows()
 * afresh. refresh resets the model so views read the table again after it has changed. data gives
 * text, numbers or a date-time depending on the column, and its tooltip role reuses the display
 * value.
 */
#include "gui/InstrumentTableModel.h"

#include "common/Cp1251.h"
#include "gui/TFTest.h"

#include <QDateTime>

#include <cmath>

namespace zlv {

namespace {

QString singleByte(const std::string &text) {
    // Sender and number are decoded as code page 1251 text into a UTF-32 string for QString.
    return QString::fromStdU32String(decodeCp1251Visible(text));
}

QDateTime localTime(OleDate when) {
    // Whole days count from the OLE epoch of 1899-12-30, and the fraction is the time of day: 1.25
    // is one day after the epoch at 06:00.
    const double days = std::floor(when);
    // The time of day is rounded to whole milliseconds, so a fraction of 0.25 gives 21,600,000 ms.
    const auto milliseconds = static_cast<qint64>(std::llround((when - days) * 86'400'000.0));
    // The date-time is built without a time spec, so the result is in local time.
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(milliseconds);
}

} // namespace

InstrumentTableModel::InstrumentTableModel(const InstrumentTable &table, QObject *parent)
    : QAbstractTableModel(parent), table_(table) {}

void InstrumentTableModel::refresh() {
    beginResetModel();
    endResetModel();
}

int InstrumentTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows().size());
}

int InstrumentTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InstrumentTableModel::data(const QModelIndex &index, int role) const {
    if (role == Qt::ToolTipRole) {
        // The whole value, however narrow the user made its column; nothing for a blank cell.
        QVariant value = data(index, Qt::DisplayRole);
        // Only strings are tested, so counts of 0 and times still get a tooltip.
        if (value.userType() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return value;
    }
    // Any other role, an invalid index or a row beyond the table gives nothing.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const InstrumentRow &row = table_.rows()[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case Sender:
        return singleByte(row.sender);
    case Model:
        return QString::fromStdString(row.identity.model);
    case Version:
        return QString::fromStdString(row.identity.version);
    case Identifier:
        return QString::fromStdString(row.identity.identifier);
    case Number:
        return singleByte(row.number);
    case LastReport:
        return localTime(row.lastReport);
    case Shown:
        return static_cast<qulonglong>(row.shown);
    case NotShown:
        return static_cast<qulonglong>(row.notShown);
    case LastFailure:
        // A negative field gives a blank cell instead of TFTest's failure text.
        return row.lastFailure.field < 0 ? QString() : TFTest::failureText(row.lastFailure);
    default:
        return {};
    }
}

QVariant InstrumentTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Sender:
        return tr("Sender");
    case Model:
        return tr("Model");
    case Version:
        return tr("Firmware version");
    case Identifier:
        return tr("Firmware identifier");
    case Number:
        return tr("Instrument number");
    case LastReport:
        return tr("Last report");
    case Shown:
        return tr("Shown");
    case NotShown:
        return tr("Not shown");
    case LastFailure:
        return tr("Last failure");
    default:
        return {};
    }
}

} // namespace zlv
