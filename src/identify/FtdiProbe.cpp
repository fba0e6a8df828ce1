#include "identify/FtdiProbe.h"

#include "identify/InstrumentIdentity.h"

#include <utility>

namespace zlv {

FtdiProbe::FtdiProbe(FtdiDeviceList &devices, LineSink writeLogWindowLine)
    : devices_(devices), writeLogWindowLine_(std::move(writeLogWindowLine)) {}

FtdiResult FtdiProbe::findFtdiInstrument() {
    FtdiResult result;
    listed_ = devices_.listDevices().value_or(std::vector<FtdiDeviceInfo>{});
    for (std::size_t index = 0; index < listed_.size(); ++index) {
        const FtdiDeviceInfo &device = listed_[index];
        // Every device goes to the log before the test, so a near miss can be spotted there.
        writeLogWindowLine_(std::to_string(index));
        writeLogWindowLine_(device.serialNumber);
        writeLogWindowLine_(device.description);
        if (namesFamilyConverter(device.description)) {
            result.found = true;
            result.serial = device.serialNumber;
            result.description = device.description;
        }
    }
    return result;
}

} // namespace zlv
