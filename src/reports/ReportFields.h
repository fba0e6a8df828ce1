#pragma once

#include <optional>
#include <string>

namespace zlv {

// Why a field kept its report from being shown.
enum class FieldFault {
    Empty,
    // A field of a decimal kind.
    NotDecimal,
    // A byte, `integer2` or a part of a date-time.
    NotInteger,
    // The instrument's number, which must be a 32-bit integer for the report to be shown.
    NotInt32,
};

// The part of a date-time that a field holds.
enum class DatePart { Year, Month, Day, Hour, Minute, Second };

// The first field that kept a report from being shown: its index in the line (0 to 61), why, and
// its text as received (single-byte). The faces word it.
struct ReportFailure {
    int field = -1;
    FieldFault fault = FieldFault::Empty;
    std::string text;

    bool operator==(const ReportFailure &) const = default;
};

// Field `index` (0 to 61) of a report line by the member of the report record it fills, e.g.
// "value3", "reportTime", "seriesTime[2]"; "tag" for field 0.
std::string reportFieldName(int index);

// The part of a date-time that field `index` holds; none for a field that holds no date-time part.
std::optional<DatePart> reportDatePart(int index);

} // namespace zlv
