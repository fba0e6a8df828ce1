/*
 * Recognises report lines by their tag anywhere in the line, and takes the sender's address back
 * out of a queued line.
 */
#include "reports/ReportFormat.h"

namespace zlv {

bool isReport(std::string_view line) {
    return line.find(kReportTag) != std::string_view::npos;
}

std::string senderAddress(std::string_view line) {
    const auto end = line.rfind('@');
    if (end == std::string_view::npos)
        return {};
    const auto before = line.substr(0, end).rfind('@');
    // With a single "@", as in "a@", the address runs from the start: "a".
    const auto start = before == std::string_view::npos ? 0 : before + 1;
    return std::string(line.substr(start, end - start));
}

} // namespace zlv
