#include "gui/WindowLook.h"

#include <QFont>
#include <QIcon>
#include <QWidget>

// The icon lives in a static library, whose resources are not registered by themselves.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

namespace zlv {

void applyWindowLook(QWidget &window) {
    registerResources();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    window.setWindowIcon(QIcon(QStringLiteral(":/zlv-analyser.svg")));
}

} // namespace zlv
