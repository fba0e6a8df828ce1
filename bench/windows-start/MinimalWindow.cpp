#include <QApplication>
#include <QWidget>

// The floor of the window's start under Wine: a Qt Widgets window with nothing in it, built with
// the same kit and shown the same way.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("zlv-bench-minimal-window"));
    window.resize(387, 92);
    window.show();
    return QApplication::exec();
}
