/*
 * Tests the journal's hash chain. Entries written through Journal verify whole, and bare SQL edits
 * are refused by triggers. Once those triggers are dropped, verify() traces each kind of tampering
 * to the first entry where the chain breaks, with a fixed problem text. fiveEntries writes through
 * Journal.append as the program does, and each tamper case then changes the file through a
 * BareConnection.
 */
#include "TempFolder.h"

#include "journal/Journal.h"
#include "journal/JournalChain.h"
#include "journal/JournalEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace zlv::testing {
namespace {

const JournalStamp kChainStamp{"", "bench-7", "1.1", std::string(64, 'b')};

JournalEntry entryNumbered(int number) {
    return networkEntry("10.0.0." + std::to_string(number), std::to_string(1234500 + number),
                        {"ЗЛВ-РДС(12)", "V1.0", "3D2DB0CF9BBAE5168D453D2959FA684E"}, kChainStamp,
                        JournalTime(std::chrono::seconds(1765611846 + number)));
}

// Five entries, written as the program writes them.
std::string fiveEntries(const TempFolder &folder) {
    const std::string path = folder.file("journal.sqlite");
    Journal journal(path);
    for (int number = 1; number <= 5; ++number)
        journal.append(entryNumbered(number));
    return path;
}

TEST(JournalChain, AShiftOfBytesBetweenFieldsChangesTheHash) {
    JournalEntry a = entryNumbered(1);
    JournalEntry b = a;
    // Both pairs join to the same text "abc" across model and version, so canonicalContent must
    // keep field boundaries for the split to show in the hash.
    a.model = "ab";
    a.version = "c";
    b.model = "a";
    b.version = "bc";
    EXPECT_NE(journalChain::canonicalContent(a), journalChain::canonicalContent(b));
    EXPECT_NE(journalChain::entryHash(a), journalChain::entryHash(b));

    JournalEntry noted = entryNumbered(1);
    // noteOn set to 0 must hash differently from no note at all, so the canonical content tells an
    // empty value apart from a zero.
    noted.noteOn = 0;
    EXPECT_NE(journalChain::entryHash(noted), journalChain::entryHash(entryNumbered(1))) << "a note on 0 is not none";
}

TEST(JournalChain, AWholeJournalVerifies) {
    TempFolder folder;
    const std::string path = fiveEntries(folder);
    const JournalVerification result = Journal(path, Journal::Access::Read).verify();
    EXPECT_EQ(result.entries, 5);
    EXPECT_FALSE(result.firstBroken) << result.problem;
    // The journal created new at new.sqlite has no entries, and verify counts zero of them.
    EXPECT_EQ(Journal(folder.file("new.sqlite")).verify().entries, 0) << "an empty journal is whole";
}

TEST(JournalChain, ABareEditIsRefusedWhileTheGuardsStand) {
    TempFolder folder;
    BareConnection bare(fiveEntries(folder));
    EXPECT_EQ(bare.exec("UPDATE entry SET model = 'X' WHERE id = 3"), "journal entries are never changed");
    EXPECT_EQ(bare.exec("DELETE FROM entry WHERE id = 5"), "journal entries are never removed");
}

struct TamperCase {
    std::string name;
    // Given the bare connection, changes the journal behind the program's back.
    std::function<void(BareConnection &)> tamper;
    std::int64_t firstBroken;
    std::string problem;
};

void PrintTo(const TamperCase &c, std::ostream *out) {
    *out << c.name;
}

class Tampering : public ::testing::TestWithParam<TamperCase> {};

TEST_P(Tampering, VerificationNamesTheFirstEntryWhereTheChainBreaks) {
    TempFolder folder;
    const std::string path = fiveEntries(folder);
    {
        BareConnection bare(path);
        // These triggers give the refusals checked in the test above; dropping them is what lets
        // each tamper case reach the rows.
        ASSERT_EQ(bare.exec("DROP TRIGGER entry_never_changed; DROP TRIGGER entry_never_removed"), "");
        // The bare connection closes at the end of this block, before the journal is opened to
        // verify.
        GetParam().tamper(bare);
    }
    const JournalVerification result = Journal(path, Journal::Access::Read).verify();
    EXPECT_EQ(result.firstBroken, GetParam().firstBroken) << result.problem;
    EXPECT_EQ(result.problem, GetParam().problem);
}

std::function<void(BareConnection &)> sql(const std::string &statements) {
    // An ASSERT inside the lambda ends only the lambda, but a failed statement still marks the
    // test as failed.
    return [statements](BareConnection &bare) { ASSERT_EQ(bare.exec(statements), ""); };
}

// Entry 3 changed, with its own hash made to match the change: only the link from entry 4 shows it.
void rehashedChange(BareConnection &bare) {
    JournalEntry third = entryNumbered(3);
    // The id and previousHash are set as they are stored, so that entryHash gives exactly what
    // verify recomputes for row 3.
    third.id = 3;
    third.previousHash = bare.value("SELECT hash FROM entry WHERE id = 2");
    third.model = "ЗЛВ-РДС(99)";
    ASSERT_EQ(bare.exec("UPDATE entry SET model = '" + third.model + "', hash = '" + journalChain::entryHash(third) +
                        "' WHERE id = 3"),
              "");
}

// firstBroken is the lowest id affected. A run of removed ids is reported at its first id:
// removing 2 and 3 gives 2 with "entries 2 to 3 are missing", and a run reaching the end adds "the
// last". Row 5 renumbered to 6 counts as 5 missing. A copy of row 5 inserted as 6, with row 5's
// hash in both hash columns, fails on its content.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tampering,
    ::testing::Values(
        TamperCase{"AValueChanged", sql("UPDATE entry SET model = 'ЗЛВ-РДС(13)' WHERE id = 3"), 3,
                   "its content is not what was written"},
        TamperCase{"TheOperatorOfTheFirstChanged", sql("UPDATE entry SET operator = 'Петров' WHERE id = 1"), 1,
                   "its content is not what was written"},
        TamperCase{"TheTimeOfTheLastChanged", sql("UPDATE entry SET time = '2020-01-01T00:00:00.000Z' WHERE id = 5"), 5,
                   "its content is not what was written"},
        TamperCase{"AChangeWithItsHashRecomputed", rehashedChange, 4,
                   "the entry before it is not the one it was written after"},
        TamperCase{"AnEntryRemoved", sql("DELETE FROM entry WHERE id = 3"), 3, "entry 3 is missing"},
        TamperCase{"TheFirstRemoved", sql("DELETE FROM entry WHERE id = 1"), 1, "entry 1 is missing"},
        TamperCase{"TwoRemoved", sql("DELETE FROM entry WHERE id IN (2, 3)"), 2, "entries 2 to 3 are missing"},
        TamperCase{"TheLastRemoved", sql("DELETE FROM entry WHERE id = 5"), 5, "entry 5, the last, is missing"},
        TamperCase{"TheLastTwoRemoved", sql("DELETE FROM entry WHERE id >= 4"), 4,
                   "entries 4 to 5, the last, are missing"},
        TamperCase{"AnEntryRenumbered", sql("UPDATE entry SET id = 6 WHERE id = 5"), 5, "entry 5 is missing"},
        TamperCase{"AnEntryMadeUp",
                   sql("INSERT INTO entry SELECT 6, time, source, port, address, model, version, identifier, number,"
                       " ftdi_description, hid_vid_pid, operator, computer, program_version, program_sha256,"
                       " note_on, note, hash, hash FROM entry WHERE id = 5"),
                   6, "its content is not what was written"}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace zlv::testing
