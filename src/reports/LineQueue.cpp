#include "reports/LineQueue.h"

#include "reports/ReportFormat.h"

#include <algorithm>
#include <utility>

namespace zlv {

namespace {

// Dropped lines leave a slot behind until it reaches the front; past this many, and more than
// there are live lines, the slots are swept out so that they cannot pile up in a flood.
constexpr std::size_t kSweepAfter = 1024;

} // namespace

void LineQueue::push(std::string_view line) {
    entries_.push_back({std::string(line), isReport(line)});
    ++live_;
    bytes_ += line.size() + kLineOverhead;
    while (bytes_ > byteLimit_)
        dropOldest();
    if (dropped_ > kSweepAfter && dropped_ > live_)
        sweep();
}

std::string LineQueue::takeFront() {
    std::string line = std::move(entries_.front().text);
    entries_.pop_front();
    --live_;
    bytes_ -= line.size() + kLineOverhead;
    if (nonReportCursor_ > 0)
        --nonReportCursor_;
    popDroppedAtFront();
    return line;
}

LineQueue::Losses LineQueue::takeLosses() {
    return std::exchange(losses_, {});
}

void LineQueue::dropOldest() {
    while (nonReportCursor_ < entries_.size() &&
           (entries_[nonReportCursor_].report || entries_[nonReportCursor_].dropped))
        ++nonReportCursor_;
    // With only reports left the oldest goes; the front is always live.
    drop(nonReportCursor_ < entries_.size() ? nonReportCursor_ : 0);
}

void LineQueue::drop(std::size_t index) {
    Entry &entry = entries_[index];
    losses_.lines += 1;
    losses_.bytes += entry.text.size();
    bytes_ -= entry.text.size() + kLineOverhead;
    std::string().swap(entry.text);
    entry.dropped = true;
    --live_;
    ++dropped_;
    popDroppedAtFront();
}

void LineQueue::popDroppedAtFront() {
    while (!entries_.empty() && entries_.front().dropped) {
        entries_.pop_front();
        --dropped_;
        if (nonReportCursor_ > 0)
            --nonReportCursor_;
    }
}

void LineQueue::sweep() {
    std::erase_if(entries_, [](const Entry &entry) { return entry.dropped; });
    dropped_ = 0;
    nonReportCursor_ = 0;
}

} // namespace zlv
