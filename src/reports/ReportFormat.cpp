#include "reports/ReportFormat.h"

namespace zlv {

bool isReport(std::string_view line) {
    return line.find(kReportTag) != std::string_view::npos;
}

std::string_view NextField(std::string_view &rest) {
    const auto end = rest.find(kFieldEnd);
    if (end == std::string_view::npos)
        return {};
    const auto field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return field;
}

} // namespace zlv
