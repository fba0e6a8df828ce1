#pragma once

#include "reports/OleDate.h"

#include <array>
#include <cstdint>
#include <string>

namespace zlv {

// The latest device report. Strings are single-byte text as received. The instrument's own
// padding between members is never filled by a report, so it is left out.
struct DeviceReport {
    std::string number;
    std::string code;
    std::string text;
    float value1 = 0;
    float value2 = 0;
    float value3 = 0;
    float value4 = 0;
    OleDate reportTime = 0;
    OleDate processedDate = 0;
    OleDate processedTime = 0;
    float value5 = 0;
    float value6 = 0;
    float value7 = 0;
    float value8 = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    std::int32_t integer2 = 0;
    std::int32_t integer1 = 0;
    std::array<float, 5> seriesValue1{};
    std::array<float, 5> seriesValue2{};
    std::array<OleDate, 5> seriesTime{};
    std::string address;

    bool operator==(const DeviceReport &) const = default;
};

} // namespace zlv
