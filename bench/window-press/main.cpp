// Times presses of "Инициализация" in the real window with the real device backends, from the
// click to the grid's write, and prints one line per press in milliseconds.
#include "app/Platform.h"
#include "app/PlatformHotkeys.h"
#include "gui/AnalyserWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zlv-bench-window-press PORT-TEXT PRESSES\n");
        return 2;
    }
    QApplication app(argc, argv);
    zlv::AnalyserWindows windows(zlv::platform::deviceServices(), zlv::platform::globalHotkeys(),
                                 [](const QString &message) { std::fprintf(stderr, "%s\n", qPrintable(message)); },
                                 {zlv::platform::deviceServices(), zlv::platform::watchDevices});
    zlv::TFMain &window = windows.mainWindow;
    window.show();
    window.ComboBoxCOM()->setEditText(QString::fromLocal8Bit(argv[1]));
    const int presses = std::atoi(argv[2]);
    for (int press = 0; press < presses; ++press) {
        window.showIdentity({"-", "-", "-"});
        QElapsedTimer clock;
        clock.start();
        window.ButtonInit()->click();
        while (window.StringGridInfo()->item(2, 1)->text() == QStringLiteral("-"))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("%.3f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return 0;
}
