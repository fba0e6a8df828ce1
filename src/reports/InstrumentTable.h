#pragma once

#include "common/IdentityTriple.h"
#include "reports/OleDate.h"
#include "reports/ReportProcessor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zlv {

// What the program knows of one sender of reports.
struct InstrumentRow {
    std::string sender;                     // the address the listener appended (single-byte text)
    IdentityTriple identity{" ", " ", " "}; // of its last shown report
    std::string number;                     // the instrument's number in its last report
    OleDate lastReport = 0;                 // when its last report was processed (local time)
    std::size_t shown = 0;
    std::size_t notShown = 0;
    ReportFailure lastFailure; // field -1 while none
};

// One row per sender address, for a lab with many instruments. Bounded: beyond the limit the
// sender heard from least recently gives its row to the new one.
class InstrumentTable {
public:
    static constexpr std::size_t kMaxSenders = 10000;

    explicit InstrumentTable(std::size_t maxSenders = kMaxSenders) : maxSenders_(maxSenders) {}

    // One report as the processing left it: shown with `identity`, or not shown for `failure`.
    void record(std::string_view sender, const std::optional<IdentityTriple> &identity, const ReportFailure &failure,
                const sdevices &report);

    const std::vector<InstrumentRow> &rows() const { return rows_; }

private:
    InstrumentRow &rowOf(std::string_view sender);

    std::size_t maxSenders_;
    std::vector<InstrumentRow> rows_;
    std::vector<std::uint64_t> heard_; // when each row's sender was last heard, in reports
    std::unordered_map<std::string, std::size_t> index_;
    std::uint64_t reports_ = 0;
};

} // namespace zlv
