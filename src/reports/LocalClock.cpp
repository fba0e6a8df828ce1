/*
 * Reads the system clock once and splits it into local fields; the milliseconds come from that
 * same reading, so they match the second shown.
 */
#include "reports/LocalClock.h"

#include <chrono>
#include <ctime>

namespace zlv {

LocalTime readLocalClock() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millisecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // std::tm counts years from 1900 and months from zero.
    return {local.tm_year + 1900,         local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(millisecond)};
}

} // namespace zlv
