#include "app/PlatformHotkeys.h"

#include "hotkeys/NullGlobalHotkeys.h"
#include "hotkeys/portal/PortalGlobalHotkeys.h"
#include "hotkeys/x11/X11GlobalHotkeys.h"

#include <QGuiApplication>

namespace zlv::platform {

std::unique_ptr<GlobalHotkeys> globalHotkeys() {
    // X11 key grabs under xcb. Wayland lets no client grab keys: the desktop binds them on request
    // through its portal, where it has one. Offscreen has no global keys.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            return std::make_unique<X11GlobalHotkeys>(x11->connection());
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (PortalGlobalHotkeys::isOffered(bus))
            return std::make_unique<PortalGlobalHotkeys>(bus);
        return std::make_unique<NullGlobalHotkeys>(GlobalHotkeys::NotGlobal::NoPortal);
    }
    return std::make_unique<NullGlobalHotkeys>();
}

} // namespace zlv::platform
