/*
 * Splits incoming text at each CR LF pair and hands every line first to the bounded queue, then to
 * the mirror; an empty text still appends one empty line.
 */
#include "reports/MessageLog.h"

namespace zlv {

void MessageLog::addLogLine(std::string_view text) {
    constexpr std::string_view kBreak = "\r\n";
    for (;;) {
        const auto at = text.find(kBreak);
        if (at == std::string_view::npos) {
            append(text);
            return;
        }
        append(text.substr(0, at));
        text.remove_prefix(at + kBreak.size());
        if (text.empty())
            return;
    }
}

void MessageLog::append(std::string_view line) {
    queue_.push(line);
    mirror_.mirrorLine(line);
}

} // namespace zlv
