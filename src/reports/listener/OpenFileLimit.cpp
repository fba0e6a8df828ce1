/*
 * Reads and raises the process's soft descriptor limit through getrlimit and setrlimit. On
 * Windows, neither function does anything.
 */
#include "reports/listener/OpenFileLimit.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace zlv {

void raiseOpenFileLimit() {
#ifndef _WIN32
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
#endif
}

std::optional<std::size_t> openFileLimit() {
#ifndef _WIN32
    rlimit limit{};
    // An unlimited soft limit gives no value, the same as on Windows.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<std::size_t>(limit.rlim_cur);
#endif
    return std::nullopt;
}

} // namespace zlv
