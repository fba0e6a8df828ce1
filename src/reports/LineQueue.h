#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace zlv {

// The queue between the report listener and the report processing: lines go in at the end and
// are taken from the top at each tick. It holds a bounded number of bytes, so a flood between two
// ticks cannot take the memory: the oldest lines that are not reports go first, reports only when
// nothing else is left. What goes is counted, so the log window can say so.
class LineQueue {
public:
    static constexpr std::size_t kByteLimit = std::size_t{16} * 1024 * 1024;
    // What a queued line costs beyond its bytes, so a flood of tiny lines is bounded too.
    static constexpr std::size_t kLineOverhead = 64;

    struct Losses {
        std::size_t lines = 0;
        std::size_t bytes = 0;
        bool operator==(const Losses &) const = default;
    };

    explicit LineQueue(std::size_t byteLimit = kByteLimit) : byteLimit_(byteLimit) {}

    void push(std::string_view line);

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }
    const std::string &front() const { return entries_.front().text; }
    // Moves the oldest line out: nothing is copied.
    std::string takeFront();

    // What was dropped since the last call.
    Losses takeLosses();
    // The bytes of the lines held, overhead included; never above the limit once a push returns.
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::string text;
        bool report = false;
        bool dropped = false;
    };

    void dropOldest();
    void drop(std::size_t index);
    void popDroppedAtFront();
    void sweep();

    std::size_t byteLimit_;
    std::deque<Entry> entries_; // the front entry is always live
    std::size_t live_ = 0;
    std::size_t dropped_ = 0; // slots of dropped lines still in entries_
    std::size_t bytes_ = 0;
    // Everything before it is a report or dropped: the scan for the next line to drop never goes back.
    std::size_t nonReportCursor_ = 0;
    Losses losses_;
};

} // namespace zlv
