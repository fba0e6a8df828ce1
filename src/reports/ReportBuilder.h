#pragma once

#include "reports/ReportFormat.h"

#include <array>
#include <cstddef>
#include <string>

namespace zlv {

// The text an instrument sends as one report: fields 0 to 60, each ended by "@". Every field
// starts out holding a value of its kind that converts.
class ReportBuilder {
public:
    explicit ReportBuilder(std::string number);

    // Replaces the text of one field (0 to 60).
    ReportBuilder &field(std::size_t index, std::string text);

    std::string text() const;

private:
    std::array<std::string, kInstrumentFields> fields_;
};

} // namespace zlv
