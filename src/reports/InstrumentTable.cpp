#include "reports/InstrumentTable.h"

#include <algorithm>

namespace zlv {

void InstrumentTable::record(std::string_view sender, const std::optional<IdentityTriple> &identity,
                             const ReportFailure &failure, const sdevices &report) {
    InstrumentRow &row = rowOf(sender);
    row.number = report.number;
    row.lastReport = report.processedDate + report.processedTime;
    if (identity) {
        row.identity = *identity;
        ++row.shown;
    } else {
        row.lastFailure = failure;
        ++row.notShown;
    }
}

InstrumentRow &InstrumentTable::rowOf(std::string_view sender) {
    ++reports_;
    const std::string key(sender);
    if (const auto found = index_.find(key); found != index_.end()) {
        heard_[found->second] = reports_;
        return rows_[found->second];
    }
    std::size_t at = rows_.size();
    if (rows_.size() < maxSenders_) {
        rows_.emplace_back();
        heard_.push_back(reports_);
    } else {
        // A scan, only when a new sender arrives with the table full.
        at = static_cast<std::size_t>(std::min_element(heard_.begin(), heard_.end()) - heard_.begin());
        index_.erase(rows_[at].sender);
        rows_[at] = InstrumentRow{};
        heard_[at] = reports_;
    }
    rows_[at].sender = key;
    index_.emplace(key, at);
    return rows_[at];
}

} // namespace zlv
