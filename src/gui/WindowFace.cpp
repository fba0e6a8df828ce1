#include "gui/WindowFace.h"

#include "gui/AnalyserWindows.h"
#include "gui/ErrorBox.h"
#include "gui/LogWindowServer.h"
#include "gui/Translations.h"

#include <QApplication>
#include <QScreen>

namespace zlv {

int runWindow(int argc, char **argv, const WindowPlatform &platform) {
    QApplication app(argc, argv);
    // The application title; a display name would be appended to every window caption.
    QApplication::setApplicationName(kApplicationTitle);
    // The Wayland app id, by which the desktop matches the window to its desktop entry (named after the
    // AppStream ID); X11 goes by WM_CLASS, whose first part is the executable name, as StartupWMClass says.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZLV_APP_ID));
    installRussianTranslations();
    runGuarded(showErrorBox, [&] {
        AnalyserWindows windows(platform.devices(), platform.hotkeys(), showErrorBox,
                                {platform.devices(), platform.watchDevices});
        TFMain &mainWindow = windows.mainWindow;
        TFTest &logWindow = windows.logWindow;
        const auto termination = platform.watchTermination([&mainWindow] { mainWindow.close(); });
        // `zlv-analyser --show-log` does what Ctrl+Alt+R does, for desktops without global keys.
        LogWindowServer logRequests([&] { logWindow.showOnce(mainWindow); });
        if (!logRequests.problem().isEmpty())
            windows.session.note(logRequests.problem());

        const QRect screen = mainWindow.screen()->availableGeometry();
        mainWindow.move(screen.center() - mainWindow.rect().center());
        mainWindow.show();
        QApplication::exec();
    });
    return 0;
}

} // namespace zlv
