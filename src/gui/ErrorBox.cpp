#include "gui/ErrorBox.h"

#include <QMessageBox>
#include <QPointer>

namespace zlv {

QString errorBoxText(const QString &message) {
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void showErrorBox(const QString &message) {
    // Presses that reach the window past the open box (a screen reader's, a stuck key's) stack no
    // further boxes: a message the box does not show yet is added to it.
    static QPointer<QMessageBox> open;
    const QString text = errorBoxText(message);
    if (open) {
        if (!open->text().split(u'\n').contains(text))
            open->setText(open->text() + u'\n' + text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok);
    open = &box;
    box.exec();
}

} // namespace zlv
