#pragma once

#include <QAccessible>
#include <QObject>

namespace zlv {

// Gives every widget of class `Widget` the accessible interface `Accessible`, made from the widget.
// Installs once per pair; later calls do nothing.
template <class Accessible, class Widget> void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &key, QObject *object) -> QAccessibleInterface * {
            if (key == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
                return new Accessible(static_cast<Widget *>(object));
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

} // namespace zlv
