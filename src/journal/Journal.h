#pragma once

#include "common/IdentityTriple.h"
#include "journal/JournalEntry.h"
#include "journal/JournalTime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace zlv {

// A journal that could not be opened, read or written; the message names the file and why.
class JournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which entries to read; each condition given narrows them, an empty text none.
struct JournalFilter {
    std::optional<std::string> number;
    // At or after, at or before.
    std::optional<JournalTime> since;
    std::optional<JournalTime> until;
    // The number starts with this.
    std::optional<std::string> numberStart;
    // The model contains this.
    std::optional<std::string> modelPart;
    // The id is at most this: the journal as it was when its last id was this, whatever was
    // appended since.
    std::optional<std::int64_t> upToId;
};

// The order to read entries in: by a column, then by id the same way.
enum class JournalOrder { Id, Time, Source, Model, Version, Identifier, Number, Place, Operator };
struct JournalSort {
    // Place is the port, or for a network entry the sender's address.
    JournalOrder by = JournalOrder::Id;
    bool descending = true;
};

// How many entries a filter lets through, and up to which id.
struct JournalCount {
    std::int64_t lastId = 0;
    std::int64_t entries = 0;
};

// What a check of the hash chain found.
struct JournalVerification {
    std::int64_t entries = 0;
    // The first entry where the chain breaks (one that is missing included), and what is wrong there.
    std::optional<std::int64_t> firstBroken;
    std::string problem;
};

// What a networked instrument's entry recorded.
struct NetworkIdentity {
    std::string address;
    std::string number;
    IdentityTriple identity;
};

// The journal of identifications: an SQLite file of entries that are only ever appended, each
// linked to the one before by its hash. Every write is one transaction; another process may write
// the same file at the same time, and each waits for the other for up to kBusyTimeoutMs.
class Journal {
public:
    enum class Access { ReadWrite, Read };

    static constexpr int kSchemaVersion = 2;
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens the file at `path` (UTF-8). To write, a file that is not there is created, folders and
    // all; one that is there is only opened, whatever is wrong with it, and left as it is when it
    // is no journal of this program. Throws JournalError.
    explicit Journal(const std::string &path, Access access = Access::ReadWrite);
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // Appends the entries, in order, in one transaction, and gives their ids; the entries' ids and
    // hashes are the journal's to give. Once this returns, the entries survive the process being
    // killed. Throws JournalError, and then none of them was appended.
    std::vector<std::int64_t> append(const std::vector<JournalEntry> &entries);
    std::int64_t append(const JournalEntry &entry);

    // Each entry the filter lets through, oldest first.
    void visit(const JournalFilter &filter, const std::function<void(const JournalEntry &)> &each) const;
    // The `limit` entries (all for -1) the filter lets through after the first `offset`, in the
    // sort's order. Each sort's order is read from an index.
    void visit(const JournalFilter &filter, JournalSort sort, std::int64_t offset, std::int64_t limit,
               const std::function<void(const JournalEntry &)> &each) const;
    std::int64_t count(const JournalFilter &filter) const;
    // The filter's entries now (its upToId aside) and the last id then, read at one moment: with
    // upToId set to that id, the filter stays the journal as it was, whatever is appended later.
    JournalCount countNow(JournalFilter filter) const;
    // The id of the last entry appended, by any process; 0 for none. It changes with every append.
    std::int64_t lastId() const;

    // The entry of this id; none when there is no such entry.
    std::optional<JournalEntry> find(std::int64_t id) const;

    // What the latest `count` network entries recorded, oldest first.
    std::vector<NetworkIdentity> recentNetworkIdentities(std::size_t count) const;

    // Follows the chain from the first entry to the last.
    JournalVerification verify() const;

    const std::string &path() const { return path_; }

private:
    class Statement;
    class Transaction;
    class ReadTransaction;
    struct Condition;
    struct Closer {
        void operator()(sqlite3 *db) const;
    };

    Condition condition(const JournalFilter &filter) const;
    void readPage(const Condition &where, std::string_view table, const std::string &orderBy, std::int64_t offset,
                  std::int64_t limit, const std::function<void(const JournalEntry &)> &each) const;
    bool visitNearEnd(const Condition &where, bool descending, std::int64_t offset, std::int64_t limit,
                      const std::function<void(const JournalEntry &)> &each) const;
    void prepare(Access access);
    void migrate();
    [[noreturn]] void fail(const std::string &doing) const;
    std::int64_t integer(const char *sql) const;

    std::string path_;
    std::unique_ptr<sqlite3, Closer> db_;
    bool writable_ = false;
    // A file with nothing in it yet reads as a journal with no entries.
    bool empty_ = false;
};

} // namespace zlv
