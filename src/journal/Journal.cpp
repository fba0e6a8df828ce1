#include "journal/Journal.h"

#include "common/VisiblePath.h"
#include "journal/JournalChain.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <thread>

namespace zlv {

namespace {

// "ZLVJ": marks the file as this program's journal.
constexpr std::int64_t kApplicationId = 0x5A4C564A;

// Step i takes a journal from schema version i to i + 1; a new file goes through all of them.
constexpr std::array<std::string_view, Journal::kSchemaVersion> kSchemaSteps = {
    "CREATE TABLE entry ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " source TEXT NOT NULL,"
    " port TEXT NOT NULL,"
    " address TEXT NOT NULL,"
    " model TEXT NOT NULL,"
    " version TEXT NOT NULL,"
    " identifier TEXT NOT NULL,"
    " number TEXT NOT NULL,"
    " ftdi_description TEXT NOT NULL,"
    " hid_vid_pid TEXT NOT NULL,"
    " operator TEXT NOT NULL,"
    " computer TEXT NOT NULL,"
    " program_version TEXT NOT NULL,"
    " program_sha256 TEXT NOT NULL,"
    " note_on INTEGER REFERENCES entry(id),"
    " note TEXT NOT NULL,"
    " previous_hash TEXT NOT NULL,"
    " hash TEXT NOT NULL);"
    "CREATE INDEX entry_number ON entry(number);"
    "CREATE INDEX entry_time ON entry(time);"
    "CREATE INDEX entry_source ON entry(source);"
    // The program only appends; an edit by hand has to remove these first, and the chain shows it.
    "CREATE TRIGGER entry_never_changed BEFORE UPDATE ON entry"
    " BEGIN SELECT RAISE(ABORT, 'journal entries are never changed'); END;"
    "CREATE TRIGGER entry_never_removed BEFORE DELETE ON entry"
    " BEGIN SELECT RAISE(ABORT, 'journal entries are never removed'); END;",
    // The journal window sorts by each column it shows, a page at a time: an index each, so that a
    // page is read from its index instead of sorting every entry.
    // With the time, so that a model and a range of days are counted from the index alone.
    "CREATE INDEX entry_model ON entry(model, time);"
    "CREATE INDEX entry_version ON entry(version);"
    "CREATE INDEX entry_identifier ON entry(identifier);"
    "CREATE INDEX entry_operator ON entry(operator);"
    "CREATE INDEX entry_place ON entry(port || address);"
    // Every model ever recorded, so that a model's text is looked for among the few models and the
    // entries are then found through entry_model, not by reading each of them.
    "CREATE TABLE model (name TEXT PRIMARY KEY) WITHOUT ROWID;"
    "INSERT OR IGNORE INTO model SELECT model FROM entry;"
    "CREATE TRIGGER entry_model_known AFTER INSERT ON entry"
    " BEGIN INSERT OR IGNORE INTO model VALUES (new.model); END;",
};

// A journal that another connection held for longer than it waited.
class JournalBusy : public JournalError {
public:
    using JournalError::JournalError;
};

// More models than this containing the text are matched entry by entry instead.
constexpr std::size_t kModelsInList = 500;

// A page in id order is first looked for by walking the table from its end, this many rows for
// each entry up to the page's last, and no further than kRowsWalkedAtMost rows. Where the filter
// lets many entries through, the page is there after a few rows, while the indexes would give every
// one of them to be sorted; where it lets few through, the walk is a small loss before the indexes.
constexpr std::int64_t kRowsWalkedPerEntry = 16;
constexpr std::int64_t kRowsWalkedAtMost = 8192;

// Each order's column as SQL, in the order of its index: ties go by id.
std::string_view orderColumns(JournalOrder order) {
    switch (order) {
    case JournalOrder::Id:
        return "id";
    case JournalOrder::Time:
        return "time";
    case JournalOrder::Source:
        return "source";
    case JournalOrder::Model:
        return "model, time";
    case JournalOrder::Version:
        return "version";
    case JournalOrder::Identifier:
        return "identifier";
    case JournalOrder::Number:
        return "number";
    case JournalOrder::Place:
        return "port || address";
    case JournalOrder::Operator:
        return "operator";
    }
    return "id";
}

// The least text greater than every text that starts with `start`; none when there is no such text.
std::optional<std::string> pastPrefix(std::string start) {
    while (!start.empty() && static_cast<unsigned char>(start.back()) == 0xFF)
        start.pop_back();
    if (start.empty())
        return std::nullopt;
    start.back() = static_cast<char>(static_cast<unsigned char>(start.back()) + 1);
    return start;
}

constexpr std::string_view kColumns = "id, time, source, port, address, model, version, identifier, number,"
                                      " ftdi_description, hid_vid_pid, operator, computer, program_version,"
                                      " program_sha256, note_on, note, previous_hash, hash";

std::filesystem::path fileSystemPath(const std::string &utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace

void Journal::Closer::operator()(sqlite3 *db) const {
    sqlite3_close(db);
}

// One prepared statement; a failing step raises JournalError through the journal.
class Journal::Statement {
public:
    Statement(const Journal &journal, std::string_view sql) : journal_(journal) {
        if (sqlite3_prepare_v2(journal.db_.get(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
            SQLITE_OK)
            journal.fail("could not be read");
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    void bind(int index, std::optional<std::int64_t> value) {
        if (value)
            bind(index, *value);
        else
            sqlite3_bind_null(statement_, index);
    }

    // True for a row, false when done.
    bool step(const char *doing) {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            journal_.fail(doing);
        return false;
    }
    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    std::string text(int column) const {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::optional<std::int64_t> optionalInteger(int column) const {
        if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
            return std::nullopt;
        return integer(column);
    }

    // The row in the order of kColumns.
    JournalEntry entry() const {
        JournalEntry e;
        e.id = integer(0);
        int column = 1;
        for (std::string *value : journalTextFields(e))
            *value = text(column++);
        e.noteOn = optionalInteger(column++);
        e.note = text(column++);
        e.previousHash = text(column++);
        e.hash = text(column);
        return e;
    }

    // Binds the entry in the order of kColumns, from parameter 1.
    void bindEntry(const JournalEntry &e) {
        bind(1, e.id);
        int index = 2;
        for (const std::string *value : journalTextFields(e))
            bind(index++, *value);
        bind(index++, e.noteOn);
        bind(index++, e.note);
        bind(index++, e.previousHash);
        bind(index, e.hash);
    }

private:
    const Journal &journal_;
    sqlite3_stmt *statement_ = nullptr;
};

// BEGIN IMMEDIATE takes the write lock at once, so the tail read inside is still the tail at the
// commit; a transaction left without commit() is rolled back.
class Journal::Transaction {
public:
    explicit Transaction(const Journal &journal) : journal_(journal) {
        if (sqlite3_exec(journal.db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            journal.fail("could not be written");
    }
    ~Transaction() {
        if (!committed_)
            sqlite3_exec(journal_.db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit() {
        if (sqlite3_exec(journal_.db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            journal_.fail("could not be written");
        committed_ = true;
    }

private:
    const Journal &journal_;
    bool committed_ = false;
};

// A read at one moment: what other connections commit meanwhile is not seen.
class Journal::ReadTransaction {
public:
    explicit ReadTransaction(const Journal &journal) : db_(journal.db_.get()) {
        if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            journal.fail("could not be read");
    }
    ~ReadTransaction() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    sqlite3 *db_;
};

Journal::Journal(const std::string &path, Access access) : path_(path) {
    const std::string shown = visiblePath(path);
    std::error_code error;
    const std::filesystem::path file = fileSystemPath(path);
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::is_directory(status))
        throw JournalError("the journal " + shown + " is a folder, not a file");
    int flags = access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (!std::filesystem::exists(status)) {
        if (access == Access::Read)
            throw JournalError("there is no journal " + shown);
        // Only a file that is not there is created: one that is there is never made anew.
        std::filesystem::create_directories(file.parent_path(), error);
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3 *db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    db_.reset(db);
    if (opened != SQLITE_OK)
        fail("could not be opened");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Another program making the journal at this moment can hold it in a way that SQLite's own
    // waiting does not wait for (seen under Wine): what it made is read again, up to the same time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        try {
            prepare(access);
            return;
        } catch (const JournalBusy &) {
            if (std::chrono::steady_clock::now() > deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Journal::~Journal() = default;

void Journal::fail(const std::string &doing) const {
    const char *reason = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    const std::string message = "the journal " + visiblePath(path_) + " " + doing + ": " + reason;
    if (db_ && (sqlite3_errcode(db_.get()) & 0xFF) == SQLITE_BUSY)
        throw JournalBusy(message);
    throw JournalError(message);
}

std::int64_t Journal::integer(const char *sql) const {
    Statement statement(*this, sql);
    return statement.step("could not be read") ? statement.integer(0) : 0;
}

void Journal::prepare(Access access) {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    {
        // Read together: another program may be making the journal meanwhile. Reading these fails
        // on a file that is no database, before anything is written to it.
        const ReadTransaction reading(*this);
        applicationId = integer("PRAGMA application_id");
        version = integer("PRAGMA user_version");
        empty_ = applicationId == 0 && version == 0 && integer("SELECT count(*) FROM sqlite_schema") == 0;
    }
    if (!empty_ && applicationId != kApplicationId)
        throw JournalError("the file " + visiblePath(path_) + " is no journal of this program; it is left as it is");
    if (version > kSchemaVersion)
        throw JournalError("the journal " + visiblePath(path_) + " was written by a newer version of the program");
    if (access == Access::Read) {
        if (!empty_ && version < kSchemaVersion)
            throw JournalError("the journal " + visiblePath(path_) +
                               " is of an earlier version: recording once brings it up to date");
        return;
    }
    writable_ = true;
    // The mode is kept in the file; where the file system cannot share memory it stays as it was.
    integer("PRAGMA journal_mode = WAL");
    // A commit is in the system's hands when append() returns: it survives the process being
    // killed at any moment. The disk gets it at the next checkpoint, so a power cut may take the
    // last moments' entries (never the file's consistency); a disk flush per entry would cost more
    // than a press may take (docs/PERFORMANCE.md).
    integer("PRAGMA synchronous = NORMAL");
    integer("PRAGMA foreign_keys = ON");
    if (version < kSchemaVersion)
        migrate();
    empty_ = false;
}

void Journal::migrate() {
    Transaction transaction(*this);
    // Another process may have brought it up to date since the version was read.
    for (std::int64_t version = integer("PRAGMA user_version"); version < kSchemaVersion; ++version) {
        const std::string step(kSchemaSteps[static_cast<std::size_t>(version)]);
        if (sqlite3_exec(db_.get(), step.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("could not be brought up to date");
    }
    const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if (sqlite3_exec(db_.get(), mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("could not be brought up to date");
    transaction.commit();
}

std::vector<std::int64_t> Journal::append(const std::vector<JournalEntry> &entries) {
    if (!writable_)
        throw JournalError("the journal " + visiblePath(path_) + " is open for reading only");
    if (entries.empty())
        return {};
    Transaction transaction(*this);
    // Entries removed from the end still count: the next id follows the last one ever given.
    std::int64_t lastId = integer("SELECT seq FROM sqlite_sequence WHERE name = 'entry'");
    std::string previous = journalChain::kFirstPrevious;
    {
        Statement tail(*this, "SELECT id, hash FROM entry ORDER BY id DESC LIMIT 1");
        if (tail.step("could not be read")) {
            lastId = std::max(lastId, tail.integer(0));
            previous = tail.text(1);
        }
    }
    std::vector<std::int64_t> ids;
    Statement insert(*this, "INSERT INTO entry (" + std::string(kColumns) +
                                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const JournalEntry &given : entries) {
        JournalEntry entry = given;
        entry.id = ++lastId;
        entry.previousHash = previous;
        entry.hash = journalChain::entryHash(entry);
        insert.bindEntry(entry);
        insert.step("could not be written");
        insert.reset();
        previous = entry.hash;
        ids.push_back(entry.id);
    }
    transaction.commit();
    return ids;
}

std::int64_t Journal::append(const JournalEntry &entry) {
    return append(std::vector<JournalEntry>{entry}).front();
}

// The filter as an SQL condition and the texts it binds, in order.
struct Journal::Condition {
    std::string sql = "1";
    std::vector<std::string> texts;

    void add(const std::string &term, std::initializer_list<std::string> values) {
        sql += " AND " + term;
        texts.insert(texts.end(), values);
    }
};

Journal::Condition Journal::condition(const JournalFilter &filter) const {
    Condition where;
    if (filter.number)
        where.add("number = ?", {*filter.number});
    if (filter.numberStart && !filter.numberStart->empty()) {
        if (const auto past = pastPrefix(*filter.numberStart))
            where.add("number >= ? AND number < ?", {*filter.numberStart, *past});
        else
            where.add("number >= ?", {*filter.numberStart});
    }
    if (filter.modelPart && !filter.modelPart->empty()) {
        std::vector<std::string> models;
        Statement known(*this, "SELECT name FROM model WHERE instr(name, ?) > 0");
        known.bind(1, *filter.modelPart);
        while (known.step("could not be read") && models.size() <= kModelsInList)
            models.push_back(known.text(0));
        if (models.size() > kModelsInList) {
            where.add("instr(model, ?) > 0", {*filter.modelPart});
        } else if (models.empty()) {
            where.add("0", {});
        } else {
            std::string list = "model IN (?";
            for (std::size_t index = 1; index < models.size(); ++index)
                list += ", ?";
            where.sql += " AND " + list + ")";
            where.texts.insert(where.texts.end(), models.begin(), models.end());
        }
    }
    // Not to pick the entries by: other conditions find them through their indexes.
    if (filter.upToId)
        where.sql += " AND +id <= " + std::to_string(*filter.upToId);
    if (filter.since)
        where.add("time >= ?", {utcText(*filter.since)});
    if (filter.until)
        where.add("time <= ?", {utcText(*filter.until)});
    return where;
}

void Journal::visit(const JournalFilter &filter, const std::function<void(const JournalEntry &)> &each) const {
    visit(filter, {JournalOrder::Id, false}, 0, -1, each);
}

void Journal::visit(const JournalFilter &filter, JournalSort sort, std::int64_t offset, std::int64_t limit,
                    const std::function<void(const JournalEntry &)> &each) const {
    if (empty_)
        return;
    const Condition where = condition(filter);
    if (sort.by == JournalOrder::Id && limit > 0 && visitNearEnd(where, sort.descending, offset, limit, each))
        return;
    const std::string direction = sort.descending ? " DESC" : "";
    std::string order;
    for (std::string_view rest = orderColumns(sort.by); !rest.empty();) {
        const std::size_t comma = rest.find(", ");
        order += std::string(rest.substr(0, comma)) + direction + ", ";
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    readPage(where, "entry", " ORDER BY " + order + "id" + direction, offset, limit, each);
}

// A page's ids first, read from `table` alone (through its indexes, or walking it where they are
// not to be used); then only its entries are read whole. Sorting whole entries would read each
// entry the filter lets through.
void Journal::readPage(const Condition &where, std::string_view table, const std::string &orderBy, std::int64_t offset,
                       std::int64_t limit, const std::function<void(const JournalEntry &)> &each) const {
    const std::string selected = "SELECT " + std::string(kColumns) + " FROM entry WHERE ";
    Statement query(*this, limit < 0 ? selected + where.sql + orderBy + " LIMIT ? OFFSET ?"
                                     : selected + "id IN (SELECT id FROM " + std::string(table) + " WHERE " +
                                           where.sql + orderBy + " LIMIT ? OFFSET ?)" + orderBy);
    int index = 1;
    for (const std::string &text : where.texts)
        query.bind(index++, text);
    query.bind(index++, limit);
    query.bind(index, offset);
    while (query.step("could not be read"))
        each(query.entry());
}

bool Journal::visitNearEnd(const Condition &where, bool descending, std::int64_t offset, std::int64_t limit,
                           const std::function<void(const JournalEntry &)> &each) const {
    const std::int64_t rows = (offset + limit) * kRowsWalkedPerEntry;
    if (rows > kRowsWalkedAtMost)
        return false;
    // The newest (or oldest) `rows` ids are an end of the id order: when they hold the page, it is
    // the page of the whole journal.
    Condition nearEnd = where;
    nearEnd.sql += descending ? " AND id > " + std::to_string(integer("SELECT max(id) FROM entry") - rows)
                              : " AND id < " + std::to_string(integer("SELECT min(id) FROM entry") + rows);
    std::vector<JournalEntry> page;
    readPage(nearEnd, "entry NOT INDEXED", descending ? " ORDER BY id DESC" : " ORDER BY id", offset, limit,
             [&](const JournalEntry &entry) { page.push_back(entry); });
    if (static_cast<std::int64_t>(page.size()) < limit)
        return false;
    for (const JournalEntry &entry : page)
        each(entry);
    return true;
}

std::optional<JournalEntry> Journal::find(std::int64_t id) const {
    if (empty_)
        return std::nullopt;
    Statement query(*this, "SELECT " + std::string(kColumns) + " FROM entry WHERE id = ?");
    query.bind(1, id);
    if (!query.step("could not be read"))
        return std::nullopt;
    return query.entry();
}

std::int64_t Journal::count(const JournalFilter &filter) const {
    if (empty_)
        return 0;
    const Condition where = condition(filter);
    Statement query(*this, "SELECT count(*) FROM entry WHERE " + where.sql);
    int index = 1;
    for (const std::string &text : where.texts)
        query.bind(index++, text);
    return query.step("could not be read") ? query.integer(0) : 0;
}

JournalCount Journal::countNow(JournalFilter filter) const {
    if (empty_)
        return {};
    // The count is of the entries up to the last id it gives.
    const ReadTransaction reading(*this);
    filter.upToId.reset();
    const std::int64_t last = lastId();
    const bool everything =
        !filter.number && !filter.numberStart && !filter.modelPart && !filter.since && !filter.until;
    // Without a condition SQLite counts from its own page counts, several times faster.
    return {last, everything ? integer("SELECT count(*) FROM entry") : count(filter)};
}

std::int64_t Journal::lastId() const {
    return empty_ ? 0 : integer("SELECT seq FROM sqlite_sequence WHERE name = 'entry'");
}

std::vector<NetworkIdentity> Journal::recentNetworkIdentities(std::size_t count) const {
    std::vector<NetworkIdentity> identities;
    if (empty_)
        return identities;
    Statement query(*this, "SELECT address, number, model, version, identifier FROM"
                           " (SELECT * FROM entry WHERE source = 'network' ORDER BY id DESC LIMIT ?) ORDER BY id");
    query.bind(1, static_cast<std::int64_t>(count));
    while (query.step("could not be read"))
        identities.push_back({query.text(0), query.text(1), {query.text(2), query.text(3), query.text(4)}});
    return identities;
}

JournalVerification Journal::verify() const {
    JournalVerification result;
    if (empty_)
        return result;
    const auto broken = [&](std::int64_t id, std::string problem) {
        result.firstBroken = id;
        result.problem = std::move(problem);
        return result;
    };
    Statement query(*this, "SELECT " + std::string(kColumns) + " FROM entry ORDER BY id");
    std::int64_t expectedId = 1;
    std::string previous = journalChain::kFirstPrevious;
    while (query.step("could not be read")) {
        const JournalEntry entry = query.entry();
        if (entry.id != expectedId)
            return broken(expectedId, entry.id == expectedId + 1 ? "entry " + std::to_string(expectedId) + " is missing"
                                                                 : "entries " + std::to_string(expectedId) + " to " +
                                                                       std::to_string(entry.id - 1) + " are missing");
        if (entry.previousHash != previous)
            return broken(entry.id, expectedId == 1 ? "the first entry does not start the chain"
                                                    : "the entry before it is not the one it was written after");
        if (journalChain::entryHash(entry) != entry.hash)
            return broken(entry.id, "its content is not what was written");
        previous = entry.hash;
        ++expectedId;
        ++result.entries;
    }
    if (const std::int64_t last = integer("SELECT seq FROM sqlite_sequence WHERE name = 'entry'"); last >= expectedId)
        return broken(expectedId, last == expectedId ? "entry " + std::to_string(expectedId) + ", the last, is missing"
                                                     : "entries " + std::to_string(expectedId) + " to " +
                                                           std::to_string(last) + ", the last, are missing");
    return result;
}

} // namespace zlv
