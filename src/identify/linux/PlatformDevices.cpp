#include "identify/DeviceServices.h"
#include "identify/QtSerialDevice.h"
#include "identify/QtSerialPortList.h"
#include "identify/linux/HidapiBus.h"
#include "identify/linux/UdevFtdiDeviceList.h"

namespace zlv {

DeviceServices platformDeviceServices() {
    return {[] { return std::make_unique<QtSerialDevice>(); }, std::make_unique<UdevFtdiDeviceList>(),
            std::make_unique<HidapiBus>(), std::make_unique<QtSerialPortList>()};
}

} // namespace zlv
