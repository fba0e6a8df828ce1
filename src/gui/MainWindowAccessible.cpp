/*
 * Gives the main window an accessibility interface whose children are only its direct child
 * widgets that are shown and are not windows of their own, and installs it for TFMain through the
 * factory helper.
 */
#include "gui/MainWindowAccessible.h"

#include "gui/AccessibleFactory.h"
#include "gui/TFMain.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace zlv {

namespace {

class MainWindowAccessible : public QAccessibleWidget {
public:
    explicit MainWindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    // The list is rebuilt on each call, so indices follow widgets as they are shown or hidden; an
    // index out of range gives null.
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        // Only a widget's interface can be one of these children; any other object, or a hidden
        // widget, gives -1.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(shownChildren().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> shownChildren() const {
        QList<QWidget *> shown;
        // Only direct children are listed, so a hidden child's own children stay out with it, and
        // separate windows such as dialogs are skipped.
        for (QObject *object : widget()->children())
            if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow() && !child->isHidden())
                shown << child;
        return shown;
    }
};

} // namespace

void installMainWindowAccessibility() {
    installAccessibleFactory<MainWindowAccessible, TFMain>();
}

} // namespace zlv
