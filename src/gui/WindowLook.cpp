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
    // Where Qt has no SVG renderer (the Windows kit has none) the same icon drawn at build time.
    const QIcon drawn(QStringLiteral(":/zlv-analyser.svg"));
    window.setWindowIcon(drawn.pixmap(32).isNull() ? QIcon(QStringLiteral(":/zlv-analyser-256.png")) : drawn);
}

} // namespace zlv
