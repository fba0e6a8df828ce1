#include "identify/linux/HidapiBus.h"
#include "identify/linux/UdevFtdiDeviceList.h"
#include "identify/qt/QtSerialDevice.h"
#include "shell/TFMain.h"

namespace zlv {

MainWindowServices platformServices() {
    return {createGlobalHotkeys(), std::make_unique<QtSerialDevice>(), std::make_unique<UdevFtdiDeviceList>(),
            std::make_unique<HidapiBus>(), showErrorBox};
}

} // namespace zlv
