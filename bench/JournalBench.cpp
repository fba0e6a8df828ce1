#include "common/Sha256.h"
#include "journal/Journal.h"
#include "journal/JournalEntries.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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
    return (std::filesystem::temp_directory_path() / "zlv-journal-bench.sqlite").string();
}

JournalEntry entry(std::int64_t number) {
    const std::string model = "ЗЛВ-РДС(" + std::to_string(25 + number % 10) + ")";
    return networkEntry("192.168.100." + std::to_string(number % 250), std::to_string(2500000 + number),
                        {model, "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"}, kStamp, journalNow());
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
                batch.push_back(entry(n));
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

} // namespace

BENCHMARK_MAIN();
