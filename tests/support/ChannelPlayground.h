#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/types.h>

namespace zlv {

// A server on the local socket `path` whose peers see another user ("nobody"): bound as this user
// (the folder may be this user's alone), listening as the other. It answers "shown" to whatever is
// sent. Needs root.
class OtherUsersServer {
public:
    explicit OtherUsersServer(const QString &path);
    ~OtherUsersServer();
    OtherUsersServer(const OtherUsersServer &) = delete;
    OtherUsersServer &operator=(const OtherUsersServer &) = delete;

    bool isListening() const { return pid_ > 0; }
    // Whether it was sent anything: a bare connection does not count.
    bool wasAsked() const;

private:
    pid_t pid_ = -1;
    int askedPipe_ = -1;
};

// Where this user's `--show-log` channel goes when the user has no runtime folder (root through su,
// some services): a temporary folder of the test's own stands for /tmp, open to every user and
// sticky, and the runtime folder is unset. Both are restored at the end. What another user can leave
// there is planted by `plant`. POSIX; acting as another user ("nobody") needs root.
class ChannelPlayground {
public:
    enum class Plant {
        Nothing,
        OtherUsersFolder,   // the private folder's name taken by another user's folder, a server in it
        SymbolicLink,       // a link to a folder of this user's, mode 0700
        File,               // a plain file
        FolderOpenToOthers, // this user's own, but mode 0777
        OtherUsersRuntime,  // the runtime folder set, but another user's
    };

    ChannelPlayground();
    ~ChannelPlayground();
    ChannelPlayground(const ChannelPlayground &) = delete;
    ChannelPlayground &operator=(const ChannelPlayground &) = delete;

    static bool canActAsAnotherUser();

    // This user's private folder in the stand-in /tmp, and the channel's socket in it.
    QString privateFolder() const;
    QString socketPath() const;
    // The runtime folder `plant` set, for OtherUsersRuntime.
    QString runtimeFolder() const;

    // False when it could not be planted.
    bool plant(Plant what);
    // Whether the server planted in another user's folder was sent anything.
    bool otherUsersServerWasAsked() const { return server_ && server_->wasAsked(); }

private:
    QString tempRoot_;
    QByteArray savedTmpDir_, savedRuntimeDir_;
    bool hadTmpDir_ = false, hadRuntimeDir_ = false;
    std::unique_ptr<OtherUsersServer> server_;
};

struct AnotherUsersRequest {
    bool connected = false;
    QByteArray answer;
};

// Connects to the local socket `path` as another user ("nobody", keeping the right to pass the
// folders' permissions as root has it: only the peer's user differs), sends `request` and gives the
// answer; the event loop runs meanwhile. Needs root.
AnotherUsersRequest askAsAnotherUser(const QString &path, const QByteArray &request);

} // namespace zlv
