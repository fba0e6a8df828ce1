#include "reports/InstrumentTable.h"

#include <algorithm>

namespace zlv {

namespace {

// A text cut to `limit` bytes ends in the single-byte ellipsis, so that the cut shows.
std::string kept(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    return std::string(text.substr(0, limit)) + '\x85';
}

// Addresses hold no zero byte, so the pair reads back unambiguously.
std::string keyOf(std::string_view sender, const std::string &number) {
    std::string key(sender);
    key += '\0';
    key += number;
    return key;
}

} // namespace

void InstrumentTable::record(std::string_view sender, const std::optional<IdentityTriple> &identity,
                             const ReportFailure &failure, const DeviceReport &report) {
    InstrumentRow &row = rowOf(sender, kept(report.number, kNumberBytes));
    row.lastReport = report.processedDate + report.processedTime;
    if (identity) {
        row.identity = *identity;
        ++row.shown;
    } else {
        row.lastFailure = failure;
        row.lastFailure.text = kept(failure.text, kFailureTextBytes);
        ++row.notShown;
    }
}

InstrumentRow &InstrumentTable::rowOf(std::string_view sender, const std::string &number) {
    ++reports_;
    std::string key = keyOf(sender, number);
    if (const auto found = index_.find(key); found != index_.end()) {
        heard_[found->second] = reports_;
        return rows_[found->second];
    }
    std::size_t at = rows_.size();
    if (rows_.size() < maxInstruments_) {
        rows_.emplace_back();
        heard_.push_back(reports_);
    } else {
        // A scan, only when a new instrument arrives with the table full.
        at = static_cast<std::size_t>(std::min_element(heard_.begin(), heard_.end()) - heard_.begin());
        index_.erase(keyOf(rows_[at].sender, rows_[at].number));
        rows_[at] = InstrumentRow{};
        heard_[at] = reports_;
    }
    rows_[at].sender = std::string(sender);
    rows_[at].number = number;
    index_.emplace(std::move(key), at);
    return rows_[at];
}

} // namespace zlv
