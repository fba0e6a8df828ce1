#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zlv {

// Rows of text (UTF-8) as CSV that a spreadsheet with Russian settings opens as it is: a BOM so it
// reads UTF-8, ";" between cells, CR LF after each row, RFC 4180 quoting. A cell that starts with
// "=", "+", "-" or "@" gets a "'" in front, so no spreadsheet takes it for a formula.
class CsvWriter {
public:
    static constexpr char kSeparator = ';';

    CsvWriter();

    void addRow(const std::vector<std::string> &cells);
    // What was written since the last take, so a long table can be written out as it grows; the
    // first take starts with the BOM.
    std::string take();
    // The size of what take() would give.
    std::size_t pending() const { return text_.size(); }

    // One cell as written: escaped and quoted where needed.
    static std::string cell(std::string_view text);

private:
    std::string text_;
};

} // namespace zlv
