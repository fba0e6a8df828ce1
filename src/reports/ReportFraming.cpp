/*
 * Splits received bytes into lines. feed appends them in slices and calls scan, which walks the
 * pending text field by field, looking for the tag and counting "@" inside a report. queue cuts a
 * prefix off as a line with the address appended, then resets the scan state. fieldStart_ and
 * scannedTo_ let each scan resume where the previous one stopped.
 */
#include "reports/ReportFraming.h"

#include "reports/ReportFormat.h"

#include <algorithm>
#include <utility>

namespace zlv {

ReportFraming::ReportFraming(std::string address) : address_(std::move(address)) {}

std::vector<std::string> ReportFraming::feed(std::string_view bytes) {
    std::vector<std::string> lines;
    // Taken in slices so that no line grows beyond twice the limit, however much arrives at once.
    while (!bytes.empty()) {
        const auto slice = bytes.substr(0, kPendingLimit);
        bytes.remove_prefix(slice.size());
        pending_.append(slice);
        scan(lines);
        // Pending text is at most the limit before a slice of at most the limit is added, so it
        // never exceeds twice the limit.
        if (pending_.size() > kPendingLimit)
            queue(pending_.size(), lines);
    }
    return lines;
}

std::optional<std::string> ReportFraming::flush() {
    if (pending_.empty())
        return std::nullopt;
    std::vector<std::string> lines;
    queue(pending_.size(), lines);
    // queue always pushes exactly one line, so front() exists.
    return std::move(lines.front());
}

void ReportFraming::scan(std::vector<std::string> &lines) {
    for (;;) {
        const auto fieldEnd = pending_.find(kFieldEnd, std::max(fieldStart_, scannedTo_));
        const auto textEnd = fieldEnd == std::string::npos ? pending_.size() : fieldEnd;
        // A report's own first field already holds the tag; searching it again would start another
        // report at the same place.
        const bool isOwnStart = inReport_ && fieldStart_ == 0;
        if (!isOwnStart) {
            // The tag may straddle the previous end of the text, so step back by its length.
            const auto from =
                std::max(fieldStart_, scannedTo_ > kReportTag.size() ? scannedTo_ - kReportTag.size() : 0);
            if (std::string_view(pending_).substr(from, textEnd - from).find(kReportTag) != std::string_view::npos) {
                // Text before the tagged field becomes a line of its own. At fieldStart_ 0, the
                // pending text itself becomes the report start.
                if (fieldStart_ > 0)
                    queue(fieldStart_, lines);
                inReport_ = true;
                continue;
            }
        }
        if (fieldEnd == std::string::npos) {
            scannedTo_ = pending_.size();
            return;
        }
        // The 61st "@" since the report start completes it, including that "@".
        if (inReport_ && ++reportFieldEnds_ == kInstrumentFields) {
            queue(fieldEnd + 1, lines);
            continue;
        }
        fieldStart_ = scannedTo_ = fieldEnd + 1;
    }
}

void ReportFraming::queue(std::size_t length, std::vector<std::string> &lines) {
    lines.push_back(pending_.substr(0, length) + address_ + kFieldEnd);
    pending_.erase(0, length);
    inReport_ = false;
    reportFieldEnds_ = 0;
    fieldStart_ = 0;
    scannedTo_ = 0;
}

} // namespace zlv
