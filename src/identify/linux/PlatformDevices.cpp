/*
 * Gathers the Linux implementations into one DeviceServices: termios for serial traffic, udev for
 * FTDI chips, hidapi for HID interfaces and Qt for the port list.
 */
#include "identify/DeviceServices.h"
#include "identify/linux/TermiosSerialDevice.h"
#include "identify/qt/QtSerialPortList.h"
#include "identify/linux/HidapiBus.h"
#include "identify/linux/UdevFtdiDeviceList.h"

namespace zlv {

DeviceServices platformDeviceServices() {
    // The lambda makes a new TermiosSerialDevice each time it is called, while the other three
    // services are single instances made here once.
    return {[] { return std::make_unique<TermiosSerialDevice>(); }, std::make_unique<UdevFtdiDeviceList>(),
            std::make_unique<HidapiBus>(), std::make_unique<QtSerialPortList>()};
}

} // namespace zlv
