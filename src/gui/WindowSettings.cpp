#include "gui/WindowSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace zlv {

namespace {

// Where the user's INI settings of the program are kept (QSettings::setPath included). QSettings
// reads its files the moment it is made, and keeps what it read for the next QSettings of the same
// file: a format of its own extension, whose file is never there, names the folder and the file
// without reading or keeping anything of the real one.
QString userSettingsFile() {
    static const QSettings::Format namesOnly = QSettings::registerFormat(
        QStringLiteral("unread"), [](QIODevice &, QSettings::SettingsMap &) { return true; },
        [](QIODevice &, const QSettings::SettingsMap &) { return false; });
    const QFileInfo named(
        QSettings(namesOnly, QSettings::UserScope, QStringLiteral("zlv-analyser"), QStringLiteral("zlv-analyser"))
            .fileName());
    return named.path() + u'/' + named.completeBaseName() + QStringLiteral(".ini");
}

} // namespace

WindowSettings::WindowSettings() : fileName_(userSettingsFile()) {}

bool WindowSettings::fileWithinLimit() const {
    return QFileInfo(fileName_).size() <= kFileLimit;
}

QString WindowSettings::value(const QString &key) const {
    if (!fileWithinLimit())
        return {};
    QString text = QSettings(fileName_, QSettings::IniFormat).value(key).toString();
    return text.size() > kValueLimit ? QString() : text;
}

void WindowSettings::setValue(const QString &key, const QString &value) const {
    if (value.size() > kValueLimit)
        return;
    // Merging into it would read it whole; nothing in it could be read back anyway.
    if (!fileWithinLimit())
        QFile::remove(fileName_);
    QSettings(fileName_, QSettings::IniFormat).setValue(key, value);
}

} // namespace zlv
