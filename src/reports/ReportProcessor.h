#pragma once

#include "common/IdentityTriple.h"
#include "reports/FieldConversions.h"
#include "reports/LineQueue.h"
#include "reports/LocalClock.h"
#include "reports/sdevices.h"

#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// Reads queued lines into the record of the latest device report, one line per call, and says
// what the grid shows for a report that identifies its instrument.
class ReportProcessor {
public:
    explicit ReportProcessor(char decimalSeparator = userDecimalSeparator(), LocalClock clock = readLocalClock);

    // A line without the tag is ignored. A report is read into the record; the identity comes back
    // when every field converted and `number` is a 32-bit integer.
    std::optional<IdentityTriple> processLine(std::string_view line);

    // One tick: takes every queued line off, oldest first, and gives the identity of the last report
    // shown among them. Earlier ones would be overwritten within the same tick anyway.
    std::optional<IdentityTriple> processQueue(LineQueue &queue);

    const sdevices &record() const { return record_; }

private:
    class ReportReader;

    char decimalSeparator_;
    LocalClock clock_;
    sdevices record_;
};

// The model text for an instrument number: its integer value divided by 100000, truncated toward
// zero; none when the number is no 32-bit integer.
std::optional<std::string> reportModel(std::string_view number);

} // namespace zlv
