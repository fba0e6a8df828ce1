#include "present/LogWindowChannel.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zlv {

#ifdef Q_OS_WIN

namespace {

// The user a process runs as (its token's security identifier); empty when it cannot be read.
QByteArray userOfProcess(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray information(static_cast<qsizetype>(size), '\0');
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, information.data(), size, &size);
    CloseHandle(token);
    if (!read)
        return {};
    const PSID user = reinterpret_cast<const TOKEN_USER *>(information.constData())->User.Sid;
    return QByteArray(static_cast<const char *>(user), static_cast<qsizetype>(GetLengthSid(user)));
}

} // namespace

LogWindowChannel::Place LogWindowChannel::place() {
    // A named pipe, whose name space is the machine's: the user's name keeps users apart, and the peer
    // check keeps out a pipe that another user made first under that name.
    return {QStringLiteral("zlv-analyser-") + qEnvironmentVariable("USERNAME"), {}};
}

bool LogWindowChannel::peerIsThisUser(qintptr descriptor) {
    const auto pipe = reinterpret_cast<HANDLE>(descriptor);
    DWORD flags = 0;
    ULONG peer = 0;
    if (!GetNamedPipeInfo(pipe, &flags, nullptr, nullptr, nullptr))
        return false;
    const bool known = (flags & PIPE_SERVER_END) != 0 ? GetNamedPipeClientProcessId(pipe, &peer)
                                                      : GetNamedPipeServerProcessId(pipe, &peer);
    const HANDLE process = known ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer) : nullptr;
    if (process == nullptr)
        return false;
    const QByteArray peerUser = userOfProcess(process);
    CloseHandle(process);
    return !peerUser.isEmpty() && peerUser == userOfProcess(GetCurrentProcess());
}

#else

namespace {

const QString kSocketName = QStringLiteral("zlv-analyser.socket");

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The runtime folder serves only when it is this user's and nobody else may write in it: su and sudo
// can leave another user's in the environment.
bool isOwnRuntimeFolder(const QString &path) {
    struct stat node {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &node) == 0 && S_ISDIR(node.st_mode) &&
           node.st_uid == ::geteuid() && (node.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Why `path`, made when missing, is no folder of this user's alone; empty when it is one. Every user
// may write in the temporary folder first, and the sticky bit keeps what they made there theirs.
QString privateFolderProblem(const QString &path) {
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return LogWindowChannel::tr("%1 could not be made (%2)").arg(path, systemReason(errno));
    struct stat node {};
    if (::lstat(encoded.constData(), &node) != 0)
        return LogWindowChannel::tr("%1 could not be looked at (%2)").arg(path, systemReason(errno));
    if (S_ISLNK(node.st_mode))
        return LogWindowChannel::tr("%1 is a symbolic link").arg(path);
    if (!S_ISDIR(node.st_mode))
        return LogWindowChannel::tr("%1 is not a folder").arg(path);
    if (node.st_uid != ::geteuid())
        return LogWindowChannel::tr("%1 belongs to another user (uid %2)").arg(path).arg(node.st_uid);
    const mode_t mode = node.st_mode & 07777;
    if (mode != 0700)
        return LogWindowChannel::tr("%1 is open to other users (mode %2, not 0700)")
            .arg(path, QString::number(mode, 8).rightJustified(4, u'0'));
    return {};
}

} // namespace

LogWindowChannel::Place LogWindowChannel::place() {
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isOwnRuntimeFolder(runtimeDir))
        return {runtimeDir + u'/' + kSocketName, {}};
    const QString folder = QDir::tempPath() + QStringLiteral("/zlv-analyser-%1").arg(::geteuid());
    QString problem = privateFolderProblem(folder);
    if (!problem.isEmpty())
        return {{}, std::move(problem)};
    return {folder + u'/' + kSocketName, {}};
}

bool LogWindowChannel::peerIsThisUser(qintptr descriptor) {
    const int socket = static_cast<int>(descriptor);
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
#else
    uid_t user = 0;
    gid_t group = 0;
    return ::getpeereid(socket, &user, &group) == 0 && user == ::geteuid();
#endif
}

#endif

QString LogWindowChannel::answeredByAnotherUser(const QString &serverName) {
    return tr("%1 is answered by a program of another user").arg(serverName);
}

} // namespace zlv
