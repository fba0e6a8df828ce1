/*
 * Picks the hot-key backend at run time: X11 key grabs when the platform is xcb and the X11 native
 * interface yields a connection, otherwise the null backend, as under Wayland.
 */
#include "shell/GlobalHotkeys.h"

#include "shell/NullGlobalHotkeys.h"
#include "shell/x11/X11GlobalHotkeys.h"

#include <QGuiApplication>

namespace zlv {

std::unique_ptr<GlobalHotkeys> createGlobalHotkeys() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            return std::make_unique<X11GlobalHotkeys>(x11->connection());
    }
    return std::make_unique<NullGlobalHotkeys>();
}

} // namespace zlv
