/*
 * Supplies the journal's default location and the stamp that every entry carries; the stamp's last
 * part is the executable's SHA-256, computed once and kept in a function-local static.
 */
#include "present/JournalSetup.h"

#include "common/Sha256.h"
#include "present/ProgramVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

namespace zlv {

QString defaultJournalPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zlv-analyser/journal.sqlite");
}

std::filesystem::path executableFile() {
    const QString path = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    // encodeName gives the bytes the file system uses for the name, so a non-ASCII path still
    // names the same file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Read once: a file put in the executable's place while it runs is not the program running.
QString executableSha256() {
    // Set on the first call; if the hashing throws, the static stays unset and the next call tries
    // again.
    static const QString sha256 = QString::fromStdString(sha256OfFile(executableFile()));
    return sha256;
}

JournalStamp journalStamp(const QString &operatorName) {
    return {operatorName.toStdString(), QSysInfo::machineHostName().toStdString(), std::string(programVersion()),
            executableSha256().toStdString()};
}

} // namespace zlv
