#include "common/Sha256.h"
#include "gui/JournalTableModel.h"
#include "journal/Journal.h"
#include "journal/JournalEntries.h"
#include "journal/NetworkJournal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Appending to a journal that already holds 1,000,000 entries, against the floor of the same row
// inserted by a bare SQLite connection with the same settings: what the chain (reading the tail,
// hashing) costs on top of the database's own write. The journal lives in ZLV_BENCH_JOURNAL
// (default: a file in the system's temporary folder), made once and kept for later runs.
namespace {

using namespace zlv;

constexpr std::int64_t kEntries = 1000000;
const JournalStamp kStamp{"Иванов", "bench-7", "1.1", std::string(64, 'a')};

std::string journalFile() {
    if (const char *given = std::getenv("ZLV_BENCH_JOURNAL"))
        return given;
    return (std::filesystem::temp_directory_path() / "zlv-journal-bench-2.sqlite").string();
}

// The million entries are 30 s apart from here on (347 days); appended ones are made now.
const JournalTime kFirstTime = JournalTime(std::chrono::milliseconds(1735689600000));

JournalEntry entry(std::int64_t number, JournalTime time = journalNow()) {
    const std::string model = "ЗЛВ-РДС(" + std::to_string(25 + number % 10) + ")";
    return networkEntry("192.168.100." + std::to_string(number % 250), std::to_string(2500000 + number),
                        {model, "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"}, kStamp, time);
}

std::int64_t rows(const std::string &file) {
    sqlite3 *db = nullptr;
    sqlite3_stmt *count = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_prepare_v2(db, "SELECT count(*) FROM entry", -1, &count, nullptr);
    const std::int64_t have = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return have;
}

// The journal with its million entries, appended 10,000 to a transaction.
const std::string &fullJournal() {
    static const std::string path = [] {
        const std::string file = journalFile();
        Journal journal(file);
        const std::int64_t have = rows(file);
        for (std::int64_t next = have; next < kEntries; next += 10000) {
            std::vector<JournalEntry> batch;
            for (std::int64_t n = next; n < std::min(kEntries, next + 10000); ++n)
                batch.push_back(entry(n, kFirstTime + std::chrono::seconds(30 * n)));
            journal.append(batch);
        }
        return file;
    }();
    return path;
}

// One entry, one transaction, on the journal opened once: a press in the window.
void JournalAppend(benchmark::State &state) {
    Journal journal(fullJournal());
    std::int64_t number = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.append(entry(++number)));
}
BENCHMARK(JournalAppend)->Unit(benchmark::kMicrosecond)->UseRealTime();

// As --identify does it: open the journal, append one entry, close it.
void JournalOpenAndAppend(benchmark::State &state) {
    std::int64_t number = 0;
    for (auto _ : state) {
        Journal journal(fullJournal());
        benchmark::DoNotOptimize(journal.append(entry(++number)));
    }
}
BENCHMARK(JournalOpenAndAppend)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the window does once it is up: open the journal and read the latest network entries to
// seed the network filter. The journal stays open, as the window keeps it.
void WindowJournalOpen(benchmark::State &state) {
    for (auto _ : state) {
        auto journal = std::make_unique<Journal>(fullJournal());
        const NetworkJournal network(*journal, kStamp);
        state.PauseTiming();
        journal.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(WindowJournalOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// --history --verify over the whole journal.
void VerifyWholeJournal(benchmark::State &state) {
    const Journal journal(fullJournal(), Journal::Access::Read);
    std::int64_t checked = 0;
    for (auto _ : state)
        checked = journal.verify().entries;
    // The floor's rows of earlier runs break the chain near its end; the check stops there.
    state.counters["entries"] = static_cast<double>(checked);
}
BENCHMARK(VerifyWholeJournal)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: the same row through a bare connection (WAL, synchronous = `synchronous`), the
// statement prepared once, no tail read and no hash.
void bareInsert(benchmark::State &state, const char *synchronous) {
    sqlite3 *db = nullptr;
    sqlite3_open(fullJournal().c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, (std::string("PRAGMA synchronous = ") + synchronous).c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO entry (time, source, port, address, model, version, identifier, number,"
                       " ftdi_description, hid_vid_pid, operator, computer, program_version, program_sha256,"
                       " note_on, note, previous_hash, hash)"
                       " VALUES (?, ?, '', ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, NULL, '', ?, ?)",
                       -1, &insert, nullptr);
    const std::string hash(64, 'f');
    std::int64_t number = 0;
    for (auto _ : state) {
        const JournalEntry e = entry(++number);
        const std::string *texts[] = {&e.time,
                                      &e.source,
                                      &e.address,
                                      &e.model,
                                      &e.version,
                                      &e.identifier,
                                      &e.number,
                                      &e.stamp.operatorName,
                                      &e.stamp.computer,
                                      &e.stamp.programVersion,
                                      &e.stamp.programSha256,
                                      &hash,
                                      &hash};
        int index = 1;
        for (const std::string *text : texts)
            sqlite3_bind_text(insert, index++, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
void BareInsert(benchmark::State &state) {
    bareInsert(state, "NORMAL");
}
BENCHMARK(BareInsert)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a disk flush per entry would cost: the journal's choice of NORMAL over FULL.
void BareInsertFlushedToDisk(benchmark::State &state) {
    bareInsert(state, "FULL");
}
BENCHMARK(BareInsertFlushedToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

// The executable's SHA-256 that --identify reads per run: 20 MiB, the size of a Release build.
void Sha256Of20MiB(benchmark::State &state) {
    const std::string bytes(20 << 20, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(sha256Hex(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(Sha256Of20MiB)->Unit(benchmark::kMillisecond);

// The journal window on the same journal. Opening is what the window does before its first paint:
// open the journal for reading, count the entries, read the first page, and give the cells of the
// rows in sight; filtering is the same from a new filter on. The floor runs the same SQL through a
// bare connection: the models' lookup where a model's text is given, the count and the first page.
constexpr int kRowsInSight = 40;

void readRowsInSight(const JournalTableModel &model) {
    for (int row = 0; row < std::min(kRowsInSight, model.rowCount()); ++row)
        for (int column = 0; column < JournalTableModel::ColumnCount; ++column)
            benchmark::DoNotOptimize(model.index(row, column).data());
}

void JournalWindowOpen(benchmark::State &state) {
    const std::string &file = fullJournal();
    for (auto _ : state) {
        const Journal journal(file, Journal::Access::Read);
        JournalTableModel model;
        model.setJournal(&journal);
        readRowsInSight(model);
    }
}
BENCHMARK(JournalWindowOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window's filter fields can ask, worst cases among them: a number start matching
// nothing and one matching a few, a model's text matching a tenth of the entries and one matching
// none, one day, and a model with a range of days.
struct WindowFilter {
    const char *name;
    JournalFilter filter;
    // The same conditions as the journal writes them, for the floor.
    const char *where;
    std::vector<std::string> texts;
};

JournalTime benchDay(int days) {
    return kFirstTime + std::chrono::days(days);
}

const std::vector<WindowFilter> &windowFilters() {
    static const std::vector<WindowFilter> filters = [] {
        std::vector<WindowFilter> all;
        JournalFilter numberFew;
        numberFew.numberStart = "250123";
        all.push_back({"NumberStartFew", numberFew, "number >= ? AND number < ?", {"250123", "250124"}});
        JournalFilter numberNone;
        numberNone.numberStart = "9";
        all.push_back({"NumberStartNone", numberNone, "number >= ? AND number < ?", {"9", ":"}});
        JournalFilter modelTenth;
        modelTenth.modelPart = "РДС(25)";
        all.push_back({"ModelTenth", modelTenth, "model IN (?)", {"ЗЛВ-РДС(25)"}});
        JournalFilter modelNone;
        modelNone.modelPart = "РДН";
        all.push_back({"ModelNone", modelNone, "0", {}});
        JournalFilter days;
        days.since = benchDay(100);
        days.until = benchDay(101);
        all.push_back({"OneDay", days, "time >= ? AND time <= ?", {utcText(benchDay(100)), utcText(benchDay(101))}});
        // The last 47 days of the fill, and what was appended since.
        JournalFilter modelAndDays = modelTenth;
        modelAndDays.since = benchDay(300);
        all.push_back(
            {"ModelAndDays", modelAndDays, "model IN (?) AND time >= ?", {"ЗЛВ-РДС(25)", utcText(benchDay(300))}});
        return all;
    }();
    return filters;
}

void JournalWindowFilter(benchmark::State &state) {
    const WindowFilter &case_ = windowFilters()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(case_.name);
    const Journal journal(fullJournal(), Journal::Access::Read);
    JournalTableModel model;
    model.setJournal(&journal);
    std::int64_t rows = 0;
    for (auto _ : state) {
        model.setFilter(case_.filter);
        readRowsInSight(model);
        rows = model.rowCount();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(JournalWindowFilter)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Gives the number of rows read.
int bareQuery(sqlite3 *db, const std::string &sql, const std::vector<std::string> &texts, benchmark::State &state) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return 0;
    }
    int index = 1;
    for (const std::string &text : texts)
        sqlite3_bind_text(statement, index++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    int rows = 0;
    for (; sqlite3_step(statement) == SQLITE_ROW; ++rows)
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
    sqlite3_finalize(statement);
    return rows;
}

const std::string kWindowColumns = "id, time, source, port, address, model, version, identifier, number,"
                                   " ftdi_description, hid_vid_pid, operator, computer, program_version,"
                                   " program_sha256, note_on, note, previous_hash, hash";

// The count and the first page under `where`, as the window reads them: the last id and the count
// at one moment (without a condition, SQLite's own count), then the page pinned to that id.
void barePage(sqlite3 *db, const std::string &where, const std::vector<std::string> &texts, benchmark::State &state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *last = nullptr;
    sqlite3_prepare_v2(db, "SELECT seq FROM sqlite_sequence WHERE name = 'entry'", -1, &last, nullptr);
    const std::string lastId = sqlite3_step(last) == SQLITE_ROW ? std::to_string(sqlite3_column_int64(last, 0)) : "0";
    sqlite3_finalize(last);
    bareQuery(db, where == "1" ? "SELECT count(*) FROM entry" : "SELECT count(*) FROM entry WHERE 1 AND " + where,
              texts, state);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The page: first among the newest 16 rows an entry, then, where those hold less than a page,
    // through the indexes.
    const std::string condition = "1 AND " + where + " AND +id <= " + lastId;
    const std::string page = " ORDER BY id DESC LIMIT 128 OFFSET 0) ORDER BY id DESC";
    const int walked = bareQuery(db,
                                 "SELECT " + kWindowColumns +
                                     " FROM entry WHERE id IN (SELECT id FROM entry NOT INDEXED"
                                     " WHERE id > (SELECT max(id) FROM entry) - 2048 AND " +
                                     condition + page,
                                 texts, state);
    if (walked < 128)
        bareQuery(
            db, "SELECT " + kWindowColumns + " FROM entry WHERE id IN (SELECT id FROM entry WHERE " + condition + page,
            texts, state);
}

void JournalWindowOpenFloor(benchmark::State &state) {
    const std::string &file = fullJournal();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        barePage(db, "1", {}, state);
        sqlite3_close(db);
    }
}
BENCHMARK(JournalWindowOpenFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void JournalWindowFilterFloor(benchmark::State &state) {
    const WindowFilter &case_ = windowFilters()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(case_.name);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fullJournal().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        if (case_.filter.modelPart)
            bareQuery(db, "SELECT name FROM model WHERE instr(name, ?) > 0", {*case_.filter.modelPart}, state);
        barePage(db, case_.where, case_.texts, state);
    }
    sqlite3_close(db);
}
BENCHMARK(JournalWindowFilterFloor)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page deep in the journal, as dragging the scroll bar to its end reads it.
void JournalWindowLastPage(benchmark::State &state) {
    const Journal journal(fullJournal(), Journal::Access::Read);
    JournalTableModel model;
    model.setJournal(&journal);
    for (auto _ : state) {
        model.reload();
        benchmark::DoNotOptimize(model.index(model.rowCount() - 1, JournalTableModel::Model).data());
    }
}
BENCHMARK(JournalWindowLastPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sorted by the model, the first page: read from the model's index.
void JournalWindowSortByModel(benchmark::State &state) {
    const Journal journal(fullJournal(), Journal::Access::Read);
    JournalTableModel model;
    model.setJournal(&journal);
    for (auto _ : state) {
        model.sort(JournalTableModel::Model, Qt::DescendingOrder);
        readRowsInSight(model);
    }
}
BENCHMARK(JournalWindowSortByModel)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
