#pragma once

#include <string>
#include <string_view>

namespace zlv {

// The tag that marks a line as a device report, wherever it stands in the line.
inline constexpr std::string_view kReportTag = "sgnthpb";

// "@" ends every field of a report line; fields 0 to 60 come from the instrument.
inline constexpr char kFieldEnd = '@';
inline constexpr int kInstrumentFields = 61;

bool isReport(std::string_view line);

// Gives the text before the first "@" of `rest` and removes it and the "@" from `rest`.
// With no "@" left it gives an empty text and leaves `rest` as it is. The field is a view into the
// line, so reading a report copies nothing.
inline std::string_view nextField(std::string_view &rest) {
    const auto end = rest.find(kFieldEnd);
    if (end == std::string_view::npos)
        return {};
    const auto field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return field;
}

// The address at the end of a queued line: the text between its last two "@".
std::string senderAddress(std::string_view line);

} // namespace zlv
