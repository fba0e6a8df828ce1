#pragma once

#include <functional>

namespace zlv {

// A reading of the local wall clock.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

using LocalClock = std::function<LocalTime()>;

LocalTime readLocalClock();

} // namespace zlv
