#include "ChannelPlayground.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zlv {

namespace {

// Limits in milliseconds: how long the parent waits for the server child's ready byte, and how
// long either side waits for a socket to become readable.
constexpr int kReadyLimitMs = 5000;
constexpr int kAnswerLimitMs = 5000;

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Falls back to 65534 for both ids when the passwd database has no such entry.
OtherUser nobody() {
    const passwd *entry = ::getpwnam("nobody");
    return entry ? OtherUser{entry->pw_uid, entry->pw_gid} : OtherUser{65534, 65534};
}

// In a child after fork: only calls that are safe there.
bool becomeOtherUser(const OtherUser &user) {
    // The order matters: supplementary groups and the gid are dropped first, because once
    // setresuid gives up root the process can no longer change them.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user.gid, user.gid, user.gid) == 0 &&
           ::setresuid(user.uid, user.uid, user.uid) == 0;
}

// Another user still passing the folders' permissions, as root does: the peer's user alone differs.
bool becomeOtherUserPassingPermissions(const OtherUser &user) {
    // PR_SET_KEEPCAPS keeps the permitted set across the change away from uid 0, but the effective
    // set is still cleared. capset below therefore raises CAP_DAC_OVERRIDE again, and no other
    // capability.
    if (::prctl(PR_SET_KEEPCAPS, 1) != 0 || !becomeOtherUser(user))
        return false;
    // Version 3 takes two data words, for capabilities 0–31 and 32–63; pid 0 means the calling
    // thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    data[0].permitted = data[0].effective = 1u << CAP_DAC_OVERRIDE;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Fails when the encoded path plus its terminating zero would not fit sun_path; zeroing address
// first leaves that terminator in place.
bool socketAddress(const QString &path, sockaddr_un &address) {
    const QByteArray encoded = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

// True when poll reports fd ready within limitMs, which includes a hang-up; a timeout or a poll
// error gives false.
bool waitReadable(int fd, int limitMs) {
    pollfd wanted{fd, POLLIN, 0};
    return ::poll(&wanted, 1, limitMs) > 0;
}

// chmod after mkdir sets the exact mode, since mkdir's mode is reduced by the umask; an existing
// path makes mkdir fail.
bool makeFolder(const QString &path, mode_t mode) {
    const QByteArray encoded = QFile::encodeName(path);
    return ::mkdir(encoded.constData(), mode) == 0 && ::chmod(encoded.constData(), mode) == 0;
}

// Hands the path to the same user the forked children become.
bool giveToOtherUser(const QString &path) {
    const OtherUser user = nobody();
    return ::chown(QFile::encodeName(path).constData(), user.uid, user.gid) == 0;
}

} // namespace

// On any failure pid_ stays -1, so isListening reports false; askedPipe_ is kept once both pipes
// exist, even if the child never starts.
OtherUsersServer::OtherUsersServer(const QString &path) {
    sockaddr_un address{};
    int ready[2];
    int asked[2];
    if (!socketAddress(path, address) || ::pipe2(ready, O_CLOEXEC) != 0)
        return;
    // asked is non-blocking so that wasAsked returns at once on an empty pipe; ready blocks, but
    // it is only read after poll says it is readable.
    if (::pipe2(asked, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    const OtherUser user = nobody();
    const pid_t child = ::fork();
    if (child == 0) {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Binding happens while still root, so the socket can be created in a folder only this
        // user may enter. The drop to the other user comes before listen, so peers see the other
        // user's credentials.
        if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            !becomeOtherUser(user) || ::listen(listener, 8) != 0)
            ::_exit(1);
        // The ready byte tells the parent the socket is bound and listening, so a client may
        // connect at once.
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        for (;;) {
            // Accept failures are retried; the loop ends only when the parent kills the child.
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            char request[64];
            // A connection that sends nothing within the limit, or closes first, is closed without
            // an asked byte, so a bare connect is not counted.
            if (waitReadable(client, kAnswerLimitMs) && ::read(client, request, sizeof request) > 0) {
                if (::write(asked[1], &byte, 1) != 1 || ::write(client, "shown\n", 6) != 6)
                    ::_exit(1);
            }
            ::close(client);
        }
    }
    ::close(ready[1]);
    ::close(asked[1]);
    askedPipe_ = asked[0];
    char byte = 0;
    // Starting needs a successful fork, a readable ready pipe within the limit and a one-byte
    // read. The parent has closed its write end, so a child that exits early gives end of file
    // here instead of a wait.
    const bool started = child > 0 && waitReadable(ready[0], kReadyLimitMs) && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    // A child that did not report ready is killed and reaped, so no process outlives the failed
    // constructor.
    if (started) {
        pid_ = child;
    } else if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

// SIGKILL ends the endless accept loop; waitpid reaps the child.
OtherUsersServer::~OtherUsersServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (askedPipe_ >= 0)
        ::close(askedPipe_);
}

// Each call consumes one byte, that is one request's mark. With two requests sent, two calls
// return true and the third returns false.
bool OtherUsersServer::wasAsked() const {
    char byte = 0;
    return askedPipe_ >= 0 && ::read(askedPipe_, &byte, 1) == 1;
}

// Both variables and whether each was set at all are captured first, so the destructor can restore
// an unset variable as unset rather than empty.
ChannelPlayground::ChannelPlayground()
    : savedTmpDir_(qgetenv("TMPDIR")), savedRuntimeDir_(qgetenv("XDG_RUNTIME_DIR")),
      hadTmpDir_(qEnvironmentVariableIsSet("TMPDIR")), hadRuntimeDir_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    // mkdtemp fills in the XXXXXX of root in place, and mode 01777 makes the folder writable by
    // every user and sticky, as /tmp is. If either call fails, tempRoot_ stays empty and plant
    // returns false.
    QByteArray root = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zlv-channel-XXXXXX"));
    if (::mkdtemp(root.data()) != nullptr && ::chmod(root.constData(), 01777) == 0)
        tempRoot_ = QFile::decodeName(root);
    qputenv("TMPDIR", root);
    qunsetenv("XDG_RUNTIME_DIR");
}

ChannelPlayground::~ChannelPlayground() {
    // The server child is killed before the folder it listens in is removed.
    server_.reset();
    if (hadTmpDir_)
        qputenv("TMPDIR", savedTmpDir_);
    else
        qunsetenv("TMPDIR");
    if (hadRuntimeDir_)
        qputenv("XDG_RUNTIME_DIR", savedRuntimeDir_);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    // Skipped when the root was never made, since an empty path would name the current folder.
    if (!tempRoot_.isEmpty())
        QDir(tempRoot_).removeRecursively();
}

// Forking children that switch ids and set capabilities needs an effective uid of 0.
bool ChannelPlayground::canActAsAnotherUser() {
    return ::geteuid() == 0;
}

QString ChannelPlayground::privateFolder() const {
    // The name carries the effective uid: uid 1000 gives zlv-analyser-1000 under the root.
    return tempRoot_ + QStringLiteral("/zlv-analyser-%1").arg(::geteuid());
}

QString ChannelPlayground::socketPath() const {
    return privateFolder() + QStringLiteral("/zlv-analyser.socket");
}

QString ChannelPlayground::runtimeFolder() const {
    return tempRoot_ + QStringLiteral("/runtime-of-another-user");
}

// Each case puts at privateFolder, or for OtherUsersRuntime at runtimeFolder, something the
// channel under test must not trust; Nothing leaves the path absent. Once a path is planted, a
// later mkdir or link at the same path fails.
bool ChannelPlayground::plant(Plant what) {
    if (tempRoot_.isEmpty())
        return false;
    switch (what) {
    case Plant::Nothing:
        return true;
    case Plant::OtherUsersFolder:
        // The folder is chowned to the other user, while mode 0777 still lets the server child,
        // binding as this user, create its socket inside.
        if (!makeFolder(privateFolder(), 0777) || !giveToOtherUser(privateFolder()))
            return false;
        server_ = std::make_unique<OtherUsersServer>(socketPath());
        // False when the server child did not report ready.
        return server_->isListening();
    case Plant::SymbolicLink: {
        const QString mine = tempRoot_ + QStringLiteral("/mine");
        // privateFolder becomes a symlink to a 0700 folder this user owns, so only the link itself
        // makes it wrong.
        return makeFolder(mine, 0700) && QFile::link(mine, privateFolder());
    }
    case Plant::File: {
        QFile file(privateFolder());
        // Opening for writing creates an empty regular file at the folder's path.
        return file.open(QIODevice::WriteOnly);
    }
    case Plant::FolderOpenToOthers:
        return makeFolder(privateFolder(), 0777);
    case Plant::OtherUsersRuntime:
        if (!makeFolder(runtimeFolder(), 0700) || !giveToOtherUser(runtimeFolder()))
            return false;
        // XDG_RUNTIME_DIR now names a 0700 folder that the other user owns.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder()));
        return true;
    }
    // Reached only with a value outside the enum.
    return false;
}

// Gives connected false and an empty answer when the path does not fit, the pipe fails, the child
// cannot connect, or no marker arrives in time.
AnotherUsersRequest askAsAnotherUser(const QString &path, const QByteArray &request) {
    sockaddr_un address{};
    int answerPipe[2];
    if (!socketAddress(path, address) || ::pipe2(answerPipe, O_CLOEXEC) != 0)
        return {};
    // The child's first byte says that it connected; the answer follows.
    const OtherUser user = nobody();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answerPipe[0]);
        // If any step fails, the child exits without writing '+', which the parent reads as not
        // connected.
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (server < 0 || !becomeOtherUserPassingPermissions(user) ||
            ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            ::write(answerPipe[1], "+", 1) != 1 ||
            ::write(server, request.constData(), static_cast<std::size_t>(request.size())) != request.size())
            ::_exit(1);
        char answer[64];
        ssize_t got = 0;
        // Relays the answer until the server closes, fails, or stays silent for the answer limit.
        while (waitReadable(server, kAnswerLimitMs) && (got = ::read(server, answer, sizeof answer)) > 0)
            if (::write(answerPipe[1], answer, static_cast<std::size_t>(got)) != got)
                ::_exit(1);
        ::_exit(0);
    }
    ::close(answerPipe[1]);
    QByteArray received;
    if (child > 0) {
        // The window's server answers from this thread's event loop.
        const QDeadlineTimer deadline(2 * kAnswerLimitMs);
        for (;;) {
            // Each pass spends up to 10 ms processing events, then takes, without blocking,
            // whatever bytes the pipe already holds.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (waitReadable(answerPipe[0], 0)) {
                char part[64];
                const ssize_t got = ::read(answerPipe[0], part, sizeof part);
                // End of file means the child has exited and all its writes are in.
                if (got <= 0)
                    break;
                received.append(part, got);
            }
            if (deadline.hasExpired())
                break;
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ::close(answerPipe[0]);
    // For example, received "+shown\n" gives {true, "shown\n"}, while an empty pipe or a child
    // that failed before '+' gives {false, empty}.
    if (!received.startsWith('+'))
        return {};
    return {true, received.mid(1)};
}

} // namespace zlv
