#pragma once

#include "common/IdentityTriple.h"
#include "reports/DeviceReport.h"
#include "reports/FieldConversions.h"
#include "reports/LocalClock.h"
#include "reports/ReportFields.h"

#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// Reads queued lines into the record of the latest device report, one line per call, and says
// what the grid shows for a report that identifies its instrument.
class ReportProcessor {
public:
    explicit ReportProcessor(char decimalSeparator = userDecimalSeparator(), LocalClock clock = readLocalClock);

    // Reads the local clock for the processing stamps of the reports read until the next call: a
    // tick reads it once for all its reports.
    void readClock();

    // Reads the clock, then the line. A line without the tag is ignored. A report is read into the
    // record; the identity comes back
    // when every field converted and `number` is a 32-bit integer. Otherwise, given `firstFailure`,
    // a report says there which field failed first.
    std::optional<IdentityTriple> processLine(std::string_view line, ReportFailure *firstFailure = nullptr);
    // As processLine, but with the stamps of the last readClock(), and giving only the model number
    // of a shown report, which costs no text: a tick builds the identity once, for the last report
    // it shows.
    std::optional<std::int32_t> readLine(std::string_view line, ReportFailure *firstFailure = nullptr);

    const DeviceReport &record() const { return record_; }

private:
    class ReportReader;

    char decimalSeparator_;
    LocalClock clock_;
    DeviceReport record_;
    OleDate processedDate_ = 0;
    OleDate processedTime_ = 0;
};

// The model text for an instrument number: its integer value divided by 100000, truncated toward
// zero; none when the number is no 32-bit integer.
std::optional<std::string> reportModel(std::string_view number);
// What the grid shows for a report of this model number.
IdentityTriple reportIdentity(std::int32_t modelNumber);

} // namespace zlv
