#pragma once

#include "journal/Journal.h"

#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zlv {

// The journal's entries as a table for a view, read from the journal a page at a time as the view
// asks for rows: the filter's count, then only the pages in sight, so a journal of millions of
// entries opens and filters as fast as a small one. Newest first until sorted otherwise.
class JournalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Id, Time, Source, Model, Version, Identifier, Number, Place, Operator, ColumnCount };
    static constexpr int kPageRows = 128;
    // Pages kept; more are read again when the view comes back to them.
    static constexpr std::size_t kPagesKept = 64;

    explicit JournalTableModel(QObject *parent = nullptr);

    // Reads `journal` (none: no rows) from now on; it must outlive its use here.
    void setJournal(const Journal *journal);
    void setFilter(const JournalFilter &filter);
    // Reads the journal again: its count and pages. Until the next reload the rows are the journal
    // as it was then, whatever is appended meanwhile.
    void reload();
    // The last entry the rows may show; 0 for none.
    std::int64_t lastId() const { return filter_.upToId.value_or(0); }
    // Where reading failed, and why; called at each failure.
    void setReadFailed(std::function<void(const QString &problem)> readFailed);

    // The entry shown in `row`; none when it cannot be read.
    std::optional<JournalEntry> entry(int row) const;
    // The entries of rows `first` to `last` in one read, in their order.
    void visitRows(int first, int last, const std::function<void(const JournalEntry &)> &each) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    const std::vector<JournalEntry> *page(int index) const;
    const JournalEntry *at(int row) const;
    void failed(const JournalError &error) const;

    const Journal *journal_ = nullptr;
    JournalFilter filter_;
    JournalSort sort_;
    int rows_ = 0;
    mutable std::map<int, std::vector<JournalEntry>> pages_;
    std::function<void(const QString &)> readFailed_;
};

} // namespace zlv
