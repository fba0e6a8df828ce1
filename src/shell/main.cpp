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
