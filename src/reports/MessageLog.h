#pragma once

#include "reports/LineQueue.h"

#include <string_view>

namespace zlv {

// Where every appended line is mirrored: the log window.
class LogMirror {
public:
    virtual ~LogMirror() = default;
    virtual void mirrorLine(std::string_view line) = 0;
};

// For a log that no window shows (the command line, tests, benchmarks).
class NoLogMirror : public LogMirror {
public:
    void mirrorLine(std::string_view) override {}
};

// The log and the queue between the report listener and the report processing in one:
// lines go in at the end and are consumed from the top. Lines are single-byte text and are
// never cut by width or at a zero byte; only CR LF separates lines. The queue's bound is the only
// thing that can drop a line.
class MessageLog {
public:
    explicit MessageLog(LogMirror &mirror) : mirror_(mirror) {}

    // A text holding CR LF pairs becomes several lines; a trailing CR LF adds no empty line.
    // A lone CR or LF stays inside its line, so a report carrying one is not cut in two.
    void addLogLine(std::string_view text);

    LineQueue &queue() { return queue_; }

private:
    void append(std::string_view line);

    LogMirror &mirror_;
    LineQueue queue_;
};

} // namespace zlv
