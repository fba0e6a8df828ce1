/*
 * Collects report records into one buffer per tick and hands the whole buffer to the writer when
 * the tick ends.
 */
#include "cli/ReportStream.h"

#include "cli/ReportRecord.h"

#include <utility>

namespace zlv {

ReportStream::ReportStream(bool json, Write write, Clock now)
    : json_(json), write_(std::move(write)), now_(std::move(now)) {}

void ReportStream::record(const ProcessedReport &report) {
    if (json_) {
        // The clock is read only for a tick's first JSON record, so every record of that tick
        // carries the same time.
        if (tickTime_.empty())
            tickTime_ = now_();
        appendRecordJson(lines_, report, tickTime_);
    } else {
        appendRecordText(lines_, report);
    }
    lines_ += '\n';
}

bool ReportStream::endTick() {
    // The time is cleared even when nothing was written, so the next tick reads the clock afresh.
    tickTime_.clear();
    if (lines_.empty())
        return false;
    write_(lines_);
    lines_.clear();
    return true;
}

} // namespace zlv
