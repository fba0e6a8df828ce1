/*
 * Maps a field's index in a report line to the record member it fills and, for date-time fields,
 * to the date part it holds. Fields 7 to 12 are the report time, and fields 21 to 60 form five
 * series entries of eight fields each: two values, then six date parts. Field 61 is the address.
 */
#include "reports/ReportFields.h"

namespace zlv {

namespace {

constexpr int kFirstReportTimeField = 7;
constexpr int kDateParts = 6;
constexpr int kFirstSeriesField = 21;
constexpr int kSeriesEntryFields = 8;
// Date parts take the place of the last six of each entry's eight fields, so DatePart is the
// offset within the entry minus this.
constexpr int kSeriesValues = 2;
constexpr int kAddressField = 61;

bool inSeries(int index) {
    return index >= kFirstSeriesField && index < kAddressField;
}

} // namespace

std::string reportFieldName(int index) {
    switch (index) {
    case 0:
        return "tag";
    case 1:
        return "number";
    case 2:
        return "text";
    case 3:
    case 4:
    case 5:
    case 6:
        return "value" + std::to_string(index - 2);
    case 13:
    case 14:
        return "byte" + std::to_string(index - 12);
    case 15:
    case 16:
    case 17:
    case 18:
        return "value" + std::to_string(index - 10);
    case 19:
        return "integer1";
    case 20:
        return "integer2";
    case kAddressField:
        return "address";
    default:
        break;
    }
    if (index >= kFirstReportTimeField && index < kFirstReportTimeField + kDateParts)
        return "reportTime";
    if (inSeries(index)) {
        // Index 39 gives offset 18, so entry 2 at position 2: "seriesTime[2]". Index 30 gives
        // offset 9, so entry 1 at position 1: "seriesValue2[1]".
        const int entry = (index - kFirstSeriesField) / kSeriesEntryFields;
        const int within = (index - kFirstSeriesField) % kSeriesEntryFields;
        const std::string at = "[" + std::to_string(entry) + "]";
        if (within < kSeriesValues)
            return "seriesValue" + std::to_string(within + 1) + at;
        return "seriesTime" + at;
    }
    // Indices outside 0 to 61, such as -1 or 62, get this generic name.
    return "field " + std::to_string(index);
}

std::optional<DatePart> reportDatePart(int index) {
    if (index >= kFirstReportTimeField && index < kFirstReportTimeField + kDateParts)
        return static_cast<DatePart>(index - kFirstReportTimeField);
    if (inSeries(index)) {
        const int within = (index - kFirstSeriesField) % kSeriesEntryFields;
        if (within >= kSeriesValues)
            return static_cast<DatePart>(within - kSeriesValues);
    }
    return std::nullopt;
}

} // namespace zlv
