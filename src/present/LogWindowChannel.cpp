#include "present/LogWindowChannel.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zlv::logWindowChannel {

QString serverName() {
#ifdef Q_OS_UNIX
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty())
        return runtimeDir + QStringLiteral("/zlv-analyser.socket");
    return QDir::tempPath() + QStringLiteral("/zlv-analyser-%1.socket").arg(getuid());
#else
    // A named pipe, whose name space is the machine's: the user's name keeps users apart.
    return QStringLiteral("zlv-analyser-") + qEnvironmentVariable("USERNAME");
#endif
}

} // namespace zlv::logWindowChannel
