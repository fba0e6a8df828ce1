#pragma once

#include <string>
#include <string_view>

namespace zlv {

// Field `index` (0 to 61) of a report line by the member of `sdevices` it fills, e.g. "value3",
// "reportTime", "seriesTime[2]"; "tag" for field 0.
std::string reportFieldName(int index);

// Why `text` in field `index` does not convert, in a few words: "empty", "not a decimal number", ...
std::string reportFieldProblem(int index, std::string_view text);

} // namespace zlv
