/*
 * Tests LineQueue, a byte-bounded queue of lines that are taken from the front. bytes() counts
 * each line's size plus kLineOverhead. When a push would pass the bound, the queue drops the
 * oldest lines without the report tag first, and drops tagged lines only when no other line is
 * left. Losses counts dropped lines and bytes until takeLosses returns and clears the counts. The
 * flood test checks that every byte pushed is either taken or counted as lost, across pushes mixed
 * with takes.
 */
#include "reports/LineQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zlv;

// Empties the queue front to back, so the result shows the order in which lines were kept.
std::vector<std::string> drain(LineQueue &queue) {
    std::vector<std::string> lines;
    while (!queue.empty())
        lines.push_back(queue.takeFront());
    return lines;
}

// Room for exactly `lines` lines of `bytes` bytes each.
std::size_t roomFor(std::size_t lines, std::size_t bytes) {
    // Uses the same per-line cost as the queue: the line's bytes plus kLineOverhead.
    return lines * (bytes + LineQueue::kLineOverhead);
}

TEST(LineQueue, KeepsEveryLineInOrderBelowItsBound) {
    // Includes an empty line and a 100000-byte line. The default-constructed queue keeps them all,
    // so its default bound lies above their total.
    const std::vector<std::string> lines{"a", "", "sgnthpb@1@", std::string(100000, 'x')};
    LineQueue queue;
    for (const auto &line : lines)
        queue.push(line);
    EXPECT_EQ(drain(queue), lines);
    // Losses{} is the value that means nothing was dropped.
    EXPECT_EQ(queue.takeLosses(), LineQueue::Losses{});
    EXPECT_EQ(queue.bytes(), 0u);
}

TEST(LineQueue, AtItsBoundTheOldestNonReportsGoFirst) {
    struct Case {
        std::vector<std::string> pushed;
        std::vector<std::string> kept;
    };
    // Four lines of four bytes fit; each case pushes a fifth.
    const std::vector<Case> cases{
        {{"log1", "log2", "log3", "log4", "log5"}, {"log2", "log3", "log4", "log5"}},
        {{"sgnthpb1", "log1", "sgnthpb2", "log2", "log3"}, {"sgnthpb1", "sgnthpb2", "log2", "log3"}},
        {{"sgnthpb1", "sgnthpb2", "sgnthpb3", "sgnthpb4", "log1"}, {"sgnthpb1", "sgnthpb2", "sgnthpb3", "sgnthpb4"}},
        {{"sgnthpb1", "sgnthpb2", "sgnthpb3", "sgnthpb4", "sgnthpb5"},
         {"sgnthpb2", "sgnthpb3", "sgnthpb4", "sgnthpb5"}},
    };
    for (const auto &c : cases) {
        // The bound is sized for four 8-byte lines, so the four tagged lines in the last two cases
        // fill it exactly.
        LineQueue queue(roomFor(4, 8));
        for (const auto &line : c.pushed)
            queue.push(line);
        EXPECT_LE(queue.bytes(), roomFor(4, 8));
        const auto losses = queue.takeLosses();
        // Failures are labelled with each case's fifth line, which tells the cases apart.
        EXPECT_EQ(drain(queue), c.kept) << c.pushed.back();
        // Every case drops exactly one line, whether a log line or a report.
        EXPECT_EQ(losses.lines, 1u);
        // The first takeLosses cleared the counts, so a second call reports none.
        EXPECT_EQ(queue.takeLosses(), LineQueue::Losses{}) << "counted once";
    }
}

TEST(LineQueue, AFloodStaysWithinTheBoundAndKeepsItsReports) {
    const std::size_t limit = 64 * 1024;
    LineQueue queue(limit);
    std::size_t pushedBytes = 0;
    std::vector<std::string> taken;
    for (int i = 0; i < 100000; ++i) {
        // Every thousandth line is a tagged report, 100 in all. The other lines are 0 to 49 'n'
        // bytes long, and some of them are empty.
        const std::string line = i % 1000 == 0 ? "sgnthpb@" + std::to_string(i) + "@" : std::string(i % 50, 'n');
        queue.push(line);
        pushedBytes += line.size();
        ASSERT_LE(queue.bytes(), limit);
        // Takes happen at i = 0, 7919, 15838 and so on. At i = 0 the report just pushed is taken
        // at once.
        if (i % 7919 == 0)
            taken.push_back(queue.takeFront()); // a tick now and then
    }
    const auto losses = queue.takeLosses();
    for (auto &line : drain(queue))
        taken.push_back(std::move(line));

    std::size_t takenBytes = 0;
    std::size_t reports = 0;
    for (const auto &line : taken) {
        takenBytes += line.size();
        reports += line.starts_with("sgnthpb") ? 1 : 0;
    }
    // pushedBytes sums line sizes only, so losses.bytes must also count line bytes without the
    // per-line overhead.
    EXPECT_EQ(takenBytes + losses.bytes, pushedBytes) << "every byte is taken or counted as dropped";
    EXPECT_EQ(taken.size() + losses.lines, 100000u);
    // The 100 reports and their overhead fit under 64 KiB, so the bound is always met by dropping
    // other lines.
    EXPECT_EQ(reports, 100u) << "the reports fit, so none went";
}

} // namespace
