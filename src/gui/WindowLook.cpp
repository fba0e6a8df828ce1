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
    // Where no SVG renderer is installed (the Windows kit has none) the program's own icon resource stays.
    const QIcon icon(QStringLiteral(":/zlv-analyser.svg"));
    if (!icon.pixmap(32).isNull())
        window.setWindowIcon(icon);
}

} // namespace zlv
