/*
 * Bundles the hot keys, the device services and the modal error box for the main window.
 */
#include "shell/TFMain.h"

namespace zlv {

MainWindowServices platformServices() {
    return {createGlobalHotkeys(), platformDeviceServices(), showErrorBox};
}

} // namespace zlv
