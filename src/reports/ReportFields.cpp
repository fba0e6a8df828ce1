#include "reports/ReportFields.h"

#include <array>

namespace zlv {

namespace {

enum class Kind { Tag, Text, Decimal, Integer, DatePart };

constexpr int kFirstSeriesField = 21;
constexpr int kSeriesEntryFields = 8;
constexpr int kAddressField = 61;
constexpr std::array<const char *, 6> kDateParts = {"year", "month", "day", "hour", "minute", "second"};

struct FieldLayout {
    std::string name;
    Kind kind;
    int datePart = -1;
};

// The layout of fields 0 to 61 and the members they fill.
FieldLayout layoutOf(int index) {
    switch (index) {
    case 0:
        return {"tag", Kind::Tag};
    case 1:
        return {"number", Kind::Text};
    case 2:
        return {"text", Kind::Text};
    case 3:
    case 4:
    case 5:
    case 6:
        return {"value" + std::to_string(index - 2), Kind::Decimal};
    case 13:
    case 14:
        return {"byte" + std::to_string(index - 12), Kind::Integer};
    case 15:
    case 16:
    case 17:
    case 18:
        return {"value" + std::to_string(index - 10), Kind::Decimal};
    case 19:
        return {"integer1", Kind::Decimal};
    case 20:
        return {"integer2", Kind::Integer};
    case kAddressField:
        return {"address", Kind::Text};
    default:
        break;
    }
    if (index >= 7 && index <= 12)
        return {"reportTime", Kind::DatePart, index - 7};
    if (index >= kFirstSeriesField && index < kAddressField) {
        const int entry = (index - kFirstSeriesField) / kSeriesEntryFields;
        const int within = (index - kFirstSeriesField) % kSeriesEntryFields;
        const std::string at = "[" + std::to_string(entry) + "]";
        if (within < 2)
            return {"seriesValue" + std::to_string(within + 1) + at, Kind::Decimal};
        return {"seriesTime" + at, Kind::DatePart, within - 2};
    }
    return {"field " + std::to_string(index), Kind::Text};
}

} // namespace

std::string reportFieldName(int index) {
    return layoutOf(index).name;
}

std::string reportFieldProblem(int index, std::string_view text) {
    if (text.empty())
        return "empty";
    const FieldLayout field = layoutOf(index);
    switch (field.kind) {
    case Kind::Decimal:
        return "not a decimal number";
    case Kind::Integer:
        return "not an integer";
    case Kind::DatePart:
        return std::string("not an integer (the ") + kDateParts[static_cast<std::size_t>(field.datePart)] + ")";
    case Kind::Text:
        return index == 1 ? "not a 32-bit integer" : "not convertible";
    case Kind::Tag:
        break;
    }
    return "not convertible";
}

} // namespace zlv
