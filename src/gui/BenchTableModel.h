#pragma once

#include "gui/BenchSession.h"

#include <QAbstractTableModel>

namespace zlv {

// The bench's rows as a table: the device, what it is, what was identified there, when, and its
// state with the reason.
class BenchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Device, Description, Model, Number, Version, Identifier, When, State, ColumnCount };

    explicit BenchTableModel(const BenchSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(const BenchRow &row, int column) const;

    const BenchSession &session_;
};

} // namespace zlv
