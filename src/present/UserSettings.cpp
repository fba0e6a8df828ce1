#include "present/UserSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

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

UserSettings::UserSettings() : fileName_(userSettingsFile()) {}

bool UserSettings::fileWithinLimit() const {
    return QFileInfo(fileName_).size() <= kFileLimit;
}

QString UserSettings::value(const QString &key, qsizetype limit) const {
    if (!fileWithinLimit())
        return {};
    QString text = QSettings(fileName_, QSettings::IniFormat).value(key).toString();
    return text.size() > std::min(limit, kValueLimit) ? QString() : text;
}

void UserSettings::setValue(const QString &key, const QString &value) const {
    if (value.size() > kValueLimit)
        return;
    // Merging into it would read it whole; nothing in it could be read back anyway.
    if (!fileWithinLimit())
        QFile::remove(fileName_);
    QSettings(fileName_, QSettings::IniFormat).setValue(key, value);
}

} // namespace zlv
