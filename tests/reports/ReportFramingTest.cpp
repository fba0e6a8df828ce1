/*
 * Tests ReportFraming, which cuts one connection's received byte stream into lines. Each line ends
 * with the connection's address and '@'. feed returns the lines finished so far and keeps the rest
 * pending, and flush, called on close or idle pause, emits what is pending. A line ends when a
 * report has all its fields, at the last field end before a field that holds a new tag, or when
 * pending text passes kPendingLimit.
 */
#include "reports/ReportFraming.h"
#include "reports/ReportBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zlv;
using Lines = std::vector<std::string>;

// Every emitted line gets this address and '@' appended.
const std::string kAddress = "10.0.0.9";
const std::string kReportA = ReportBuilder("2512345").text();
const std::string kReportB = ReportBuilder("3700000").text();

std::string withAddress(const std::string &text) {
    return text + kAddress + "@";
}

// Feeds the pieces in order, then flushes as a close or an idle pause would.
Lines frame(const std::vector<std::string> &pieces, bool flushAtEnd = true) {
    ReportFraming framing(kAddress);
    Lines lines;
    for (const auto &piece : pieces)
        for (auto &line : framing.feed(piece))
            lines.push_back(std::move(line));
    if (flushAtEnd)
        if (auto rest = framing.flush())
            lines.push_back(*rest);
    return lines;
}

TEST(ReportFraming, CutsReceivedBytesIntoLines) {
    const std::string firstHalfA = kReportA.substr(0, 5);
    // cutShort stops at a field end partway through report A, so it is an incomplete report.
    const std::string cutShort = kReportA.substr(0, kReportA.find("@17@") + 1);
    struct Case {
        const char *name;
        std::vector<std::string> pieces;
        bool flushAtEnd;
        Lines lines;
    };
    // A tag inside a first field with no earlier field end does not start a new line ("hello " + A
    // stays one line). A field holding a tag cuts the line at the field end before it, even when
    // the tag is not at the field's start.
    const std::vector<Case> cases{
        {"report in one piece", {kReportA}, false, {withAddress(kReportA)}},
        {"split inside the tag", {firstHalfA, kReportA.substr(5)}, false, {withAddress(kReportA)}},
        {"two reports merged", {kReportA + kReportB}, false, {withAddress(kReportA), withAddress(kReportB)}},
        {"merged and split across the boundary",
         {kReportA + kReportB.substr(0, 3), kReportB.substr(3)},
         false,
         {withAddress(kReportA), withAddress(kReportB)}},
        {"text before a report", {"hello@" + kReportA}, false, {withAddress("hello@"), withAddress(kReportA)}},
        {"text without a field end before a report", {"hello " + kReportA}, false, {withAddress("hello " + kReportA)}},
        {"report cut short by the next", {cutShort + kReportB}, false, {withAddress(cutShort), withAddress(kReportB)}},
        {"next report starts inside an unfinished field",
         {cutShort + "1" + kReportB},
         false,
         {withAddress(cutShort), withAddress("1" + kReportB)}},
        {"cut short where the next tag is inside a field",
         {"sgnthpb@1@x sgnthpb y@" + kReportB.substr(8)},
         true,
         {withAddress("sgnthpb@1@"), withAddress("x sgnthpb y@" + kReportB.substr(8))}},
        {"incomplete report waits", {cutShort}, false, {}},
        {"incomplete report on flush", {cutShort}, true, {withAddress(cutShort)}},
        {"plain text waits for the flush", {"hello", " world"}, true, {withAddress("hello world")}},
        {"nothing received flushes nothing", {}, true, {}},
        {"empty receive flushes nothing", {""}, true, {}},
        {"trailing CR LF waits for the flush", {kReportA + "\r\n"}, true, {withAddress(kReportA), withAddress("\r\n")}},
        {"zero byte is kept", {std::string("a\0b", 3)}, true, {withAddress(std::string("a\0b", 3))}},
        {"upper-case tag is no report start", {"SGNTHPB@1@"}, true, {withAddress("SGNTHPB@1@")}},
        {"text after a report waits", {kReportA + "tail"}, true, {withAddress(kReportA), withAddress("tail")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frame(c.pieces, c.flushAtEnd), c.lines) << c.name;
}

// However the stream is cut into two receives, the lines are the same as from one piece.
TEST(ReportFraming, LinesDoNotDependOnWhereTheStreamIsSplit) {
    // The stream mixes log fields, a whole report, a 100-byte prefix of A cut off by B, empty
    // fields, and a trailing "x" that only the flush emits, for seven lines in all.
    const std::string stream = "log@line@" + kReportA + kReportA.substr(0, 100) + kReportB + "@@@@" + kReportB + "x";
    const Lines whole = frame({stream});
    ASSERT_EQ(whole.size(), 7u);
    // Every two-piece split, and feeding one byte at a time, must give the same lines. Framing
    // must therefore not depend on where receives end.
    for (std::size_t at = 1; at < stream.size(); ++at)
        ASSERT_EQ(frame({stream.substr(0, at), stream.substr(at)}), whole) << "split at " << at;

    std::vector<std::string> bytes;
    for (char c : stream)
        bytes.emplace_back(1, c);
    EXPECT_EQ(frame(bytes), whole);
}

TEST(ReportFraming, FlushEmptiesThePendingText) {
    ReportFraming framing(kAddress);
    EXPECT_TRUE(framing.feed("partial").empty());
    EXPECT_EQ(framing.flush(), withAddress("partial"));
    // The first flush emptied the pending text, so a second flush has nothing to emit.
    EXPECT_EQ(framing.flush(), std::nullopt);
    EXPECT_EQ(framing.feed(kReportA), Lines{withAddress(kReportA)});
}

// A block of exactly kPendingLimit bytes stays pending. Two more bytes pass the limit, and the
// whole pending text goes out as one line without a field end, leaving nothing to flush.
TEST(ReportFraming, PendingTextBeyondTheLimitIsQueuedAsItStands) {
    ReportFraming framing(kAddress);
    const std::string block(ReportFraming::kPendingLimit, 'a');
    EXPECT_TRUE(framing.feed(block).empty());
    const Lines lines = framing.feed("bc");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], withAddress(block + "bc"));
    EXPECT_EQ(framing.flush(), std::nullopt);

    // A report after the overflow is framed as usual.
    EXPECT_EQ(framing.feed(kReportA), Lines{withAddress(kReportA)});
}

TEST(ReportFraming, AHugeReceiveGivesBoundedLines) {
    // 5 × kPendingLimit + 7 bytes arrive with no field end. Each line must stay within 2 ×
    // kPendingLimit plus the address and '@'. Joining the lines without their suffix must give the
    // input back, so no byte is lost or repeated.
    const std::string huge(5 * ReportFraming::kPendingLimit + 7, 'z');
    const Lines lines = frame({huge});
    std::string joined;
    for (const auto &line : lines) {
        ASSERT_LE(line.size(), 2 * ReportFraming::kPendingLimit + kAddress.size() + 1);
        ASSERT_TRUE(line.ends_with(kAddress + "@"));
        joined += line.substr(0, line.size() - kAddress.size() - 1);
    }
    EXPECT_EQ(joined, huge);
}

} // namespace
