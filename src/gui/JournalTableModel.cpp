/*
 * A table model that reads the journal on demand. reload() counts the entries the filter matches
 * and pins the last id then present into the filter. page() reads blocks of kPageRows rows through
 * Journal::visit as data() asks for them, keeping up to kPagesKept blocks in a map. Sorting only
 * drops the cached blocks, so the row count stays as last counted. Read errors go to the
 * readFailed callback and leave rows empty or unread.
 */
#include "gui/JournalTableModel.h"

#include "present/TextHelpers.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <utility>

namespace zlv {

namespace {

// Id, and any column it does not know, sort by entry id.
JournalOrder orderOf(int column) {
    switch (column) {
    case JournalTableModel::Time:
        return JournalOrder::Time;
    case JournalTableModel::Source:
        return JournalOrder::Source;
    case JournalTableModel::Model:
        return JournalOrder::Model;
    case JournalTableModel::Version:
        return JournalOrder::Version;
    case JournalTableModel::Identifier:
        return JournalOrder::Identifier;
    case JournalTableModel::Number:
        return JournalOrder::Number;
    case JournalTableModel::Place:
        return JournalOrder::Place;
    case JournalTableModel::Operator:
        return JournalOrder::Operator;
    default:
        return JournalOrder::Id;
    }
}

// The entry's UTC time in local time, to the second; a text that is no time as it is.
QString localTime(const JournalEntry &entry) {
    const QDateTime time = QDateTime::fromString(utf8(entry.time), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : utf8(entry.time);
}

} // namespace

JournalTableModel::JournalTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void JournalTableModel::setJournal(const Journal *journal) {
    journal_ = journal;
    reload();
}

void JournalTableModel::setFilter(const JournalFilter &filter) {
    const auto upToId = filter_.upToId;
    filter_ = filter;
    filter_.upToId = upToId;
    reload();
}

void JournalTableModel::setReadFailed(std::function<void(const QString &)> readFailed) {
    readFailed_ = std::move(readFailed);
}

void JournalTableModel::failed(const JournalError &error) const {
    if (readFailed_)
        readFailed_(QString::fromUtf8(error.what()));
}

void JournalTableModel::reload() {
    // The reset brackets the whole change, so the view asks for rows and data again only after the
    // new count.
    beginResetModel();
    pages_.clear();
    rows_ = 0;
    // Cleared first, so the count sees every entry the filter matches now, not only those up to
    // the last reload.
    filter_.upToId.reset();
    if (journal_) {
        try {
            const JournalCount now = journal_->countNow(filter_);
            // From here the filter stops at the last id counted: pages read later leave out
            // entries appended since, so rows keep their places.
            filter_.upToId = now.lastId;
            // A view has rows of int; a journal beyond that shows its newest.
            rows_ = static_cast<int>(std::min<std::int64_t>(now.entries, std::numeric_limits<int>::max()));
        } catch (const JournalError &error) {
            // On failure rows_ stays 0 and no id is pinned.
            failed(error);
        }
    }
    endResetModel();
}

// The same entries in another order: counted again only when the journal is read again.
void JournalTableModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    // Qt's descending order becomes the journal's descending flag; the pinned filter and rows_ are
    // kept.
    sort_ = {orderOf(column), order == Qt::DescendingOrder};
    pages_.clear();
    endResetModel();
}

const std::vector<JournalEntry> *JournalTableModel::page(int index) const {
    // The pointer stays valid until a later page() clears the map, or until a reload or sort;
    // callers use it at once.
    if (const auto found = pages_.find(index); found != pages_.end())
        return &found->second;
    if (!journal_)
        return nullptr;
    // When the cache is full it is dropped whole, not page by page, and a view that scrolls back
    // reads those pages again.
    if (pages_.size() >= kPagesKept)
        pages_.clear();
    std::vector<JournalEntry> entries;
    entries.reserve(kPageRows);
    // For page 3 of 1000 rows, first is 384 and last is 511; for page 7, last is cut to 999.
    const std::int64_t first = std::int64_t{index} * kPageRows;
    const std::int64_t last = std::min<std::int64_t>(first + kPageRows, rows_) - 1;
    try {
        // SQLite steps over an offset entry by entry: a page in the second half is read from the
        // other end, so no page costs more than half the entries.
        if (first > rows_ / 2) {
            // Page 7 of 1000 rows, traced: the order is flipped, the offset from the other end is
            // 1000 - 1 - 999 = 0, and 104 entries are read, then reversed into rows 896 to 999.
            journal_->visit(filter_, {sort_.by, !sort_.descending}, rows_ - 1 - last, last - first + 1,
                            [&](const JournalEntry &e) { entries.push_back(e); });
            std::reverse(entries.begin(), entries.end());
        } else {
            journal_->visit(filter_, sort_, first, kPageRows, [&](const JournalEntry &e) { entries.push_back(e); });
        }
    } catch (const JournalError &error) {
        failed(error);
        // Nothing is cached for a failed page, so it is read again when next asked.
        return nullptr;
    }
    return &pages_.emplace(index, std::move(entries)).first->second;
}

const JournalEntry *JournalTableModel::at(int row) const {
    if (row < 0 || row >= rows_)
        return nullptr;
    // Row 300, for example, is page 2, entry 44.
    const std::vector<JournalEntry> *entries = page(row / kPageRows);
    const auto offset = static_cast<std::size_t>(row % kPageRows);
    // An entry removed by hand since the count leaves the rows after it short.
    return entries && offset < entries->size() ? &(*entries)[offset] : nullptr;
}

std::optional<JournalEntry> JournalTableModel::entry(int row) const {
    if (const JournalEntry *found = at(row))
        return *found;
    return std::nullopt;
}

void JournalTableModel::visitRows(int first, int last, const std::function<void(const JournalEntry &)> &each) const {
    if (!journal_ || first > last)
        return;
    try {
        // Read straight from the journal, past the page cache. The count is taken in 64 bits
        // because last - first + 1 overflows int when last is the int maximum and first is 0.
        journal_->visit(filter_, sort_, first, std::int64_t{last} - first + 1, each);
    } catch (const JournalError &error) {
        failed(error);
    }
}

int JournalTableModel::rowCount(const QModelIndex &parent) const {
    // A flat table: no row has children.
    return parent.isValid() ? 0 : rows_;
}

int JournalTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalTableModel::data(const QModelIndex &index, int role) const {
    // Only the display and tool tip roles give text; a row its page could not supply shows empty.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid())
        return {};
    const JournalEntry *e = at(index.row());
    if (!e)
        return {};
    switch (index.column()) {
    case Id:
        return QString::number(e->id);
    case Time:
        // The tool tip shows the time as shownEntryTime gives it; the cell shows local time.
        return role == Qt::ToolTipRole ? shownEntryTime(e->time) : localTime(*e);
    case Source:
        // Known sources get a display name; any other is shown as stored.
        if (e->source == "ftdi")
            return QStringLiteral("FTDI");
        if (e->source == "serial")
            return tr("serial port");
        if (e->source == "hid")
            return QStringLiteral("HID");
        if (e->source == "network")
            return tr("network");
        if (e->source == "note")
            return tr("note");
        return utf8(e->source);
    case Model:
        // A note on another entry shows that entry's id and the note in place of a model.
        return e->noteOn ? tr("on entry %1: %2").arg(*e->noteOn).arg(utf8(e->note)) : utf8(e->model);
    case Version:
        return utf8(e->version);
    case Identifier:
        return utf8(e->identifier);
    case Number:
        return utf8(e->number);
    case Place:
        // The port when there is one, else the address.
        return utf8(e->port.empty() ? e->address : e->port);
    case Operator:
        return utf8(e->stamp.operatorName);
    default:
        return {};
    }
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Id:
        return tr("No.");
    case Time:
        return tr("Time");
    case Source:
        return tr("Source");
    case Model:
        return tr("Model");
    case Version:
        return tr("Software version");
    case Identifier:
        return tr("Software identifier");
    case Number:
        return tr("Number");
    case Place:
        return tr("Port or address");
    case Operator:
        return tr("Operator");
    default:
        return {};
    }
}

} // namespace zlv
