/*
 * Accumulates CSV text in one string that starts with the BOM; take() hands it out and empties it.
 * Each row's cells go through cell() for the formula guard and quoting, are joined by the
 * separator, and end with CR LF.
 */
#include "common/CsvWriter.h"

#include <utility>

namespace zlv {

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kFormulaStarts = "=+-@";
} // namespace

CsvWriter::CsvWriter() : text_(kBom) {}

std::string CsvWriter::cell(std::string_view text) {
    std::string value;
    // The guard comes before quoting, so a cell `=a;b` becomes `'=a;b` and is then quoted because
    // of its ";".
    if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos)
        value += '\'';
    value += text;
    // A value is quoted only when it holds a quote, the separator or a line break. Inner quotes
    // are doubled, so a"b is written as "a""b".
    if (value.find_first_of("\";\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void CsvWriter::addRow(const std::vector<std::string> &cells) {
    for (std::size_t index = 0; index < cells.size(); ++index) {
        if (index > 0)
            text_ += kSeparator;
        text_ += cell(cells[index]);
    }
    text_ += "\r\n";
}

std::string CsvWriter::take() {
    // Leaves text_ empty, so later takes hold only new rows and no second BOM.
    return std::exchange(text_, std::string());
}

} // namespace zlv
