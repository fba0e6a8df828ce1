#include "app/Platform.h"

#include "identify/linux/HidapiBus.h"
#include "identify/linux/TermiosSerialDevice.h"
#include "identify/linux/UdevFtdiDeviceList.h"
#include "identify/qt/QtSerialPortList.h"
#include "termination/posix/TerminationSignals.h"

namespace zlv::platform {

DeviceServices deviceServices() {
    return {[] { return std::make_unique<TermiosSerialDevice>(); }, std::make_unique<UdevFtdiDeviceList>(),
            std::make_unique<HidapiBus>(), std::make_unique<QtSerialPortList>()};
}

std::unique_ptr<TerminationWatch> watchTermination(std::function<void()> onRequest) {
    return std::make_unique<TerminationSignals>(std::move(onRequest));
}

} // namespace zlv::platform
