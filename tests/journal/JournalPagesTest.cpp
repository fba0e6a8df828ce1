// Reading the journal a page at a time, filtered and sorted, as the journal window does.
#include "TempFolder.h"

#include "journal/Journal.h"
#include "journal/JournalEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace zlv::testing {
namespace {

const JournalStamp kPagesStamp{"Петров", "bench-7", "1.1", std::string(64, 'c')};
// The fixture's entries lie 0, 10, 20, 30 and 40 s after this time; the date-range case with since
// +10 s and until +30 s gets ids 2, 3 and 4, so both bounds are inclusive.
const JournalTime kPagesTime = JournalTime(std::chrono::milliseconds(1765611846123));

using Ids = std::vector<std::int64_t>;

// Five entries: id, number, model, seconds after kPagesTime.
class JournalPages : public ::testing::Test {
protected:
    // Ids are 1 to 5 in order of append, so id 5 ("25", 40 s) is the newest.
    JournalPages() {
        Journal journal(path);
        append(journal, "2512345", "ЗЛВ-РДС(25)", 0);
        append(journal, "2512999", "ЗЛВ-РДС(25)", 10);
        append(journal, "A7K2", "ЗЛВ-РДН/A7K2", 20);
        append(journal, "2612345", "ЗЛВ-РДС(26)", 30);
        append(journal, "25", "ЗЛВ-РДС(25)", 40);
    }

    static void append(Journal &journal, const std::string &number, const std::string &model, int seconds) {
        journal.append(networkEntry("10.0.0." + std::to_string(seconds), number, {model, "V1.0", "3D2D"}, kPagesStamp,
                                    kPagesTime + std::chrono::seconds(seconds)));
    }

    // When the whole result is asked for (offset 0, negative limit), it also checks that
    // count(filter) matches the rows visited, so every filter case tests both calls.
    Ids ids(const JournalFilter &filter, JournalSort sort = {}, std::int64_t offset = 0, std::int64_t limit = -1) {
        const Journal journal(path, Journal::Access::Read);
        Ids found;
        journal.visit(filter, sort, offset, limit, [&](const JournalEntry &e) { found.push_back(e.id); });
        if (offset == 0 && limit < 0) {
            EXPECT_EQ(journal.count(filter), static_cast<std::int64_t>(found.size()));
        }
        return found;
    }

    TempFolder folder;
    // path is built from folder, so folder must stay declared before it.
    const std::string path = folder.file("journal.sqlite");
};

struct FilterCase {
    const char *name;
    JournalFilter filter;
    Ids newestFirst;
};

void PrintTo(const FilterCase &c, std::ostream *out) {
    *out << c.name;
}

// Each case gets the fixture's five entries together with a FilterCase parameter.
class JournalFilters : public JournalPages, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(JournalFilters, SelectNewestFirst) {
    EXPECT_EQ(ids(GetParam().filter), GetParam().newestFirst);
}

JournalFilter numberStart(std::string text) {
    JournalFilter filter;
    filter.numberStart = std::move(text);
    return filter;
}

JournalFilter modelPart(std::string text) {
    JournalFilter filter;
    filter.modelPart = std::move(text);
    return filter;
}

// Expected ids are newest first, the default sort. "2512" matches 2512345 and 2512999 (ids 1 and
// 2), while "25" also matches the number 25 itself (id 5). A start made of the byte 0xFF matches
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, JournalFilters,
                         ::testing::Values(FilterCase{"Nothing", {}, {5, 4, 3, 2, 1}},
                                           FilterCase{"NumberStart", numberStart("2512"), {2, 1}},
                                           FilterCase{"AWholeNumberIsItsOwnStart", numberStart("25"), {5, 2, 1}},
                                           FilterCase{"NumberStartMatchingNothing", numberStart("9"), {}},
                                           FilterCase{"NumberStartOfLastByte", numberStart("\xFF"), {}},
                                           FilterCase{"EmptyTextsNarrowNothing",
                                                      [] {
                                                          JournalFilter filter = numberStart("");
                                                          filter.modelPart = "";
                                                          return filter;
                                                      }(),
                                                      {5, 4, 3, 2, 1}},
                                           FilterCase{"ModelPart", modelPart("РДС(25"), {5, 2, 1}},
                                           FilterCase{"ModelPartOfSeveralModels", modelPart("РДС"), {5, 4, 2, 1}},
                                           FilterCase{"ModelPartIsCaseSensitive", modelPart("рдс"), {}},
                                           FilterCase{"ModelAndNumberTogether",
                                                      [] {
                                                          JournalFilter filter = modelPart("РДС");
                                                          filter.numberStart = "26";
                                                          return filter;
                                                      }(),
                                                      {4}},
                                           FilterCase{"DateRange",
                                                      [] {
                                                          JournalFilter filter = modelPart("ЗЛВ");
                                                          filter.since = kPagesTime + std::chrono::seconds(10);
                                                          filter.until = kPagesTime + std::chrono::seconds(30);
                                                          return filter;
                                                      }(),
                                                      {4, 3, 2}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(JournalPages, ASortOrdersByItsColumnThenById) {
    // Numbers ascending as texts: "25" < "2512345" < "2512999" < "2612345" < "A7K2", giving ids 5,
    // 1, 2, 4, 3.
    EXPECT_EQ(ids({}, {JournalOrder::Number, false}), (Ids{5, 1, 2, 4, 3}));
    // Model descending: (26) comes first as id 4, then the three (25) entries by id descending (5,
    // 2, 1), and РДН/A7K2, which sorts below РДС, comes last as id 3.
    EXPECT_EQ(ids({}, {JournalOrder::Model, true}), (Ids{4, 5, 2, 1, 3})) << "ties newest first";
    EXPECT_EQ(ids({}, {JournalOrder::Place, false}), (Ids{1, 2, 3, 4, 5})) << "10.0.0.0 to 10.0.0.40 as texts";
    EXPECT_EQ(ids({}, {JournalOrder::Id, false}), (Ids{1, 2, 3, 4, 5}));
}

TEST_F(JournalPages, APageIsTheEntriesAfterAnOffset) {
    // Newest first, offset 1 skips id 5 and limit 2 gives ids 4 and 3.
    EXPECT_EQ(ids({}, {}, 1, 2), (Ids{4, 3}));
    // "РДС" matches ids 5, 4, 2 and 1; skipping three of them leaves only id 1.
    EXPECT_EQ(ids(modelPart("РДС"), {}, 3, 10), Ids{1});
    // An offset equal to the count gives an empty page.
    EXPECT_EQ(ids({}, {}, 5, 10), Ids{});
}

// A page is looked for near the journal's end first; it must read the same whether it lies there
// whole, in part or not at all.
TEST_F(JournalPages, APageIsTheSameWhereverItsEntriesLie) {
    {
        Journal journal(path);
        std::vector<JournalEntry> entries;
        for (int id = 6; id <= 300; ++id) {
            // "(99)" matches every 40th id up to 240 (six entries) and every even id from 252 to
            // 300 (25 entries), 31 in all. Pages near the end fall among many matches, while later
            // offsets reach back into the sparse part.
            const bool dense = id > 250 ? id % 2 == 0 : id % 40 == 0;
            entries.push_back(networkEntry("10.0.1.1", std::to_string(id),
                                           {dense ? "ЗЛВ-РДС(99)" : "ЗЛВ-РДН", "V1.0", "3D2D"}, kPagesStamp,
                                           kPagesTime + std::chrono::seconds(id)));
        }
        journal.append(entries);
    }
    for (const bool descending : {true, false}) {
        // all comes newest first from the default sort; it is reversed for the oldest-first runs.
        Ids all = ids(modelPart("(99)"));
        ASSERT_EQ(all.size(), 31u);
        if (!descending)
            std::reverse(all.begin(), all.end());
        for (const std::int64_t limit : {1, 3, 7, 40}) {
            // The offset goes up to all.size() inclusive, so the empty page past the end is tested
            // too.
            for (std::int64_t offset = 0; offset <= static_cast<std::int64_t>(all.size()); ++offset) {
                // The page end is clipped to the list: offset 30 with limit 7 gives one id.
                const auto end = std::min<std::int64_t>(offset + limit, static_cast<std::int64_t>(all.size()));
                EXPECT_EQ(ids(modelPart("(99)"), {JournalOrder::Id, descending}, offset, limit),
                          Ids(all.begin() + offset, all.begin() + end))
                    << (descending ? "newest" : "oldest") << " first, " << limit << " after " << offset;
            }
        }
    }
}

TEST_F(JournalPages, LastIdFollowsEveryAppendByAnyConnection) {
    const Journal reading(path, Journal::Access::Read);
    EXPECT_EQ(reading.lastId(), 5);
    Journal writing(path);
    append(writing, "7", "ЗЛВ-РДС(70)", 50);
    // The read-only Journal, opened before the append, sees the new id without reopening.
    EXPECT_EQ(reading.lastId(), 6);
    EXPECT_EQ(reading.count(modelPart("(70)")), 1) << "a new model is found";
}

// A journal of the first version gets the window's indexes and its list of models.
TEST_F(JournalPages, AnEarlierJournalIsBroughtUpToDateWhenOpenedToWrite) {
    {
        BareConnection bare(path);
        // Drops the model table with its trigger and the window's indexes, and sets user_version
        // to 1, so the file looks like a first-version journal.
        ASSERT_EQ(bare.exec("DROP TRIGGER entry_model_known; DROP TABLE model; DROP INDEX entry_model;"
                            " DROP INDEX entry_version; DROP INDEX entry_identifier; DROP INDEX entry_operator;"
                            " DROP INDEX entry_place; PRAGMA user_version = 1"),
                  "");
    }
    // A read-only open refuses the older journal; only opening it to write brings it up to date.
    EXPECT_THROW(Journal(path, Journal::Access::Read), JournalError);
    Journal(path).append(networkEntry("10.0.0.9", "3", {"ЗЛВ-РДС(30)", "V1", ""}, kPagesStamp, kPagesTime));
    // Entries written before the upgrade are still found by model: "РДС(2" matches the (25) and
    // (26) entries, ids 5, 4, 2 and 1.
    EXPECT_EQ(ids(modelPart("РДС(2")), (Ids{5, 4, 2, 1}));
    EXPECT_EQ(ids(modelPart("(30)")), Ids{6});
    // The chain still verifies after the upgrade and the new append.
    EXPECT_FALSE(Journal(path, Journal::Access::Read).verify().firstBroken);
}

} // namespace
} // namespace zlv::testing
