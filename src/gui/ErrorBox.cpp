#include "gui/ErrorBox.h"

#include <QMessageBox>

namespace zlv {

QString errorBoxText(const QString &message) {
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void showErrorBox(const QString &message) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, errorBoxText(message), QMessageBox::Ok);
    box.exec();
}

} // namespace zlv
