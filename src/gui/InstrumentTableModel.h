#pragma once

#include "reports/InstrumentTable.h"

#include <QAbstractTableModel>

namespace zlv {

// The networked instruments as a table for a view; refreshed as a whole, once per tick at most.
class InstrumentTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Sender, Model, Version, Identifier, Number, LastReport, Shown, NotShown, LastFailure, ColumnCount };

    explicit InstrumentTableModel(const InstrumentTable &table, QObject *parent = nullptr);

    // The table has changed: the view reads it again.
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Counts come as numbers and the time as a date-time, so that sorting orders them as such. Every
    // cell's tooltip is its value (the time's with its seconds).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const InstrumentTable &table_;
};

} // namespace zlv
