/*
 * Reads the process's peak resident size from the VmHWM line of the Linux /proc status file.
 */
#include "support/PeakMemory.h"

#include <fstream>
#include <string>

namespace zlv {

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

} // namespace zlv
