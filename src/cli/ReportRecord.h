#pragma once

#include "reports/listener/ReportPipeline.h"

#include <string>
#include <string_view>

namespace zlv {

// A processed report as one line of text (appended as UTF-8, without its line end): the three
// values and the sender's address, or why it is not shown; tab-separated, with control characters
// written as \xNN so the record stays one line.
void appendRecordText(std::string &out, const ProcessedReport &report);

// A processed report as one JSON object on one line (appended, without its line end): `time` (when
// its tick processed it), address, shown, the instrument's number when the report gave one, the
// tool's version, and the grid's values with every member of the record, or the first field that
// failed. Members in name order, as Qt's JSON has them.
void appendRecordJson(std::string &out, const ProcessedReport &report, std::string_view time);

} // namespace zlv
