#pragma once

#include "identify/FtdiDeviceList.h"

#include <functional>
#include <string>
#include <vector>

namespace zlv {

struct FtdiResult {
    bool found = false;
    std::string serial;
    std::string description;

    bool operator==(const FtdiResult &) const = default;
};

// Looks for a converter of the first instrument family among the listed FTDI devices and
// lists every device it sees, matching or not, in the log window.
class FtdiProbe {
public:
    using LineSink = std::function<void(const std::string &)>;

    // The sink writes straight into the log window, whether it is shown or not; never into the queue.
    FtdiProbe(FtdiDeviceList &devices, LineSink writeLogWindowLine);

    // Found when a description holds the family string; the last such device gives the serial and description.
    FtdiResult findFtdiInstrument();

    // The devices the latest call listed, in list order.
    const std::vector<FtdiDeviceInfo> &listed() const { return listed_; }

private:
    FtdiDeviceList &devices_;
    LineSink writeLogWindowLine_;
    std::vector<FtdiDeviceInfo> listed_;
};

} // namespace zlv
