/*
 * Tests MessageLog, which splits each added text at CR LF pairs, appends the pieces to its
 * LineQueue and passes each piece to a LogMirror. RecordingMirror keeps the mirrored lines, so a
 * test can compare them with what was queued.
 */
#include "reports/MessageLog.h"

#include <gtest/gtest.h>
#include <vector>

namespace zlv {
namespace {

class RecordingMirror : public LogMirror {
public:
    // The view is copied into a string because it need not outlive the call.
    void mirrorLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

std::vector<std::string> drain(MessageLog &log) {
    std::vector<std::string> lines;
    while (!log.queue().empty())
        lines.push_back(log.queue().takeFront());
    return lines;
}

// Only the two-byte CR LF pair splits a line, so a lone CR or LF stays in it. A trailing pair adds
// no empty line ("a\r\n" gives {"a"}), while empty text still queues one empty line. NUL bytes and
// 100000-byte lines pass through whole.
TEST(MessageLog, SplitsOnlyAtCrLfAndKeepsEveryByte) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"one", {"one"}},
        {"", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n127.0.0.1@", {"", "127.0.0.1@"}},
        {"a\rb\nc", {"a\rb\nc"}},
        {std::string("a\0b@", 4), {std::string("a\0b@", 4)}},
        {std::string(100000, 'x'), {std::string(100000, 'x')}},
    };
    for (const auto &c : cases) {
        RecordingMirror mirror;
        MessageLog log(mirror);
        log.addLogLine(c.text);
        // PrintToString escapes CR, LF and NUL, so a failure shows which case broke.
        EXPECT_EQ(drain(log), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(MessageLog, AppendsAtTheEndAndIsConsumedFromTheTop) {
    RecordingMirror mirror;
    MessageLog log(mirror);
    log.addLogLine("first");
    log.addLogLine("second\r\nthird");
    // The second text's two pieces are queued after "first", which gives three lines.
    ASSERT_EQ(log.queue().size(), 3u);
    EXPECT_EQ(log.queue().takeFront(), "first");
    // Lines added after a take go behind the lines still waiting.
    log.addLogLine("fourth");
    EXPECT_EQ(drain(log), (std::vector<std::string>{"second", "third", "fourth"}));
}

TEST(MessageLog, MirrorsEveryLineItQueues) {
    RecordingMirror mirror;
    MessageLog log(mirror);
    log.addLogLine("one");
    log.addLogLine("two\r\nthree");
    EXPECT_EQ(mirror.lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(log.queue().size(), 3u);
}

} // namespace
} // namespace zlv
