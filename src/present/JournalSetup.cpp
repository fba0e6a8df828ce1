#include "present/JournalSetup.h"

#include "common/Sha256.h"
#include "present/ProgramVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <filesystem>

namespace zlv {

QString defaultJournalPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zlv-analyser/journal.sqlite");
}

QString executableSha256() {
    const QString path = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    const std::filesystem::path file(path.toStdWString());
#else
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
#endif
    return QString::fromStdString(sha256OfFile(file));
}

JournalStamp journalStamp(const QString &operatorName) {
    return {operatorName.toStdString(), QSysInfo::machineHostName().toStdString(), std::string(programVersion()),
            executableSha256().toStdString()};
}

} // namespace zlv
