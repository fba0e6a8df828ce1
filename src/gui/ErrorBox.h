#pragma once

#include <QString>

namespace zlv {

// The application title: the name the system knows the program by and the error box's caption.
inline const QString kApplicationTitle = QStringLiteral("ЗЛВ Анализатор ВПО v1.0");

// The box's text: a full stop is added when the message does not already end in one
// (or in a character that sorts before it).
QString errorBoxText(const QString &message);

// The modal stop box with OK and the application title as caption. At most one is open: while it
// is, a further message joins its text (once) and the call returns at once.
void showErrorBox(const QString &message);

} // namespace zlv
