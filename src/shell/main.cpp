#include "cli/CommandLine.h"
#include "shell/ErrorBox.h"
#include "shell/TFMain.h"
#include "shell/TFTest.h"
#include "shell/TerminationSignals.h"
#include "shell/Translations.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv) {
    // Any argument means a script is asking: no window, no display.
    if (argc > 1)
        return zlv::runCommandLine(argc, argv);

    QApplication app(argc, argv);
    // The application title; a display name would be appended to every window caption.
    QApplication::setApplicationName(zlv::kApplicationTitle);
    // The Wayland app id, by which the desktop matches the window to its desktop entry (named after the
    // AppStream ID); X11 goes by WM_CLASS, whose first part is the executable name, as StartupWMClass says.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zlv_analyser"));
    zlv::installRussianTranslations();
    try {
        zlv::TFTest logWindow;
        zlv::TFMain mainWindow(logWindow, zlv::platformServices());
        zlv::TerminationSignals termination([&mainWindow] { mainWindow.close(); });

        const QRect screen = mainWindow.screen()->availableGeometry();
        mainWindow.move(screen.center() - mainWindow.rect().center());
        mainWindow.show();
        QApplication::exec();
    } catch (const std::exception &e) {
        zlv::showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        zlv::showErrorBox(QString());
    }
    return 0;
}
