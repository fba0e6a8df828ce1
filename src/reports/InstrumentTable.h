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

// What the program knows of one instrument that reports over the network.
struct InstrumentRow {
    std::string sender;                     // the address the listener appended (single-byte text)
    std::string number;                     // the instrument's number in its reports (single-byte text)
    IdentityTriple identity{" ", " ", " "}; // of its last shown report
    OleDate lastReport = 0;                 // when its last report was processed (local time)
    std::size_t shown = 0;
    std::size_t notShown = 0;
    ReportFailure lastFailure; // field -1 while none
};

// One row per instrument, known by its sender's address and its number, for a lab with many
// instruments (several may report through one address). Bounded: beyond the limit the instrument
// heard from least recently gives its row to the new one, and texts longer than any instrument
// sends are kept cut, so that one sender inventing numbers costs no more than the limit of rows.
class InstrumentTable {
public:
    static constexpr std::size_t kMaxInstruments = 10000;
    // An instrument's number is at most eleven characters; the rest of a longer one is cut.
    static constexpr std::size_t kNumberBytes = 64;
    // The log window holds the whole failed field; the table keeps its start.
    static constexpr std::size_t kFailureTextBytes = 256;

    explicit InstrumentTable(std::size_t maxInstruments = kMaxInstruments) : maxInstruments_(maxInstruments) {}

    // One report as the processing left it: shown with `identity`, or not shown for `failure`.
    void record(std::string_view sender, const std::optional<IdentityTriple> &identity, const ReportFailure &failure,
                const DeviceReport &report);

    const std::vector<InstrumentRow> &rows() const { return rows_; }

private:
    InstrumentRow &rowOf(std::string_view sender, const std::string &number);

    std::size_t maxInstruments_;
    std::vector<InstrumentRow> rows_;
    std::vector<std::uint64_t> heard_; // when each row's instrument was last heard, in reports
    std::unordered_map<std::string, std::size_t> index_;
    std::uint64_t reports_ = 0;
};

} // namespace zlv
