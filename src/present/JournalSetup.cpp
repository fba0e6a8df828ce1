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
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString executableSha256() {
    return QString::fromStdString(sha256OfFile(executableFile()));
}

JournalStamp journalStamp(const QString &operatorName, const std::string &executableSha256) {
    return {operatorName.toStdString(), QSysInfo::machineHostName().toStdString(), std::string(programVersion()),
            executableSha256};
}

JournalStamp journalStamp(const QString &operatorName) {
    return journalStamp(operatorName, executableSha256().toStdString());
}

} // namespace zlv
