#include "app/Platform.h"

#include "hotkeys/NullGlobalHotkeys.h"
#include "hotkeys/x11/X11GlobalHotkeys.h"
#include "identify/linux/HidapiBus.h"
#include "identify/linux/UdevFtdiDeviceList.h"
#include "identify/qt/QtSerialDevice.h"
#include "identify/qt/QtSerialPortList.h"
#include "termination/posix/TerminationSignals.h"

#include <QGuiApplication>

namespace zlv::platform {

DeviceServices deviceServices() {
    return {[] { return std::make_unique<QtSerialDevice>(); }, std::make_unique<UdevFtdiDeviceList>(),
            std::make_unique<HidapiBus>(), std::make_unique<QtSerialPortList>()};
}

std::unique_ptr<GlobalHotkeys> globalHotkeys() {
    // X11 key grabs under xcb; Wayland and offscreen have no global keys.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            return std::make_unique<X11GlobalHotkeys>(x11->connection());
    }
    return std::make_unique<NullGlobalHotkeys>();
}

std::unique_ptr<TerminationWatch> watchTermination(std::function<void()> onRequest) {
    return std::make_unique<TerminationSignals>(std::move(onRequest));
}

} // namespace zlv::platform
