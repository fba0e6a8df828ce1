#include "identify/linux/UucpLockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace zlv {

namespace {

constexpr std::string_view kDevPrefix = "/dev/";
// Owners write at most a line of text; a larger file is read only this far.
constexpr std::size_t kLongestLock = 128;

struct FreeDeleter {
    void operator()(char *p) const { std::free(p); }
};

// The real node: a by-id link, a socat link or a typed path all lock the same name.
std::string realDevicePath(const std::string &path) {
    const std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    return resolved ? std::string(resolved.get()) : path;
}

// "/dev/ttyUSB0" locks "LCK..ttyUSB0", "/dev/pts/3" "LCK..pts_3"; some programs lock the last
// component alone ("LCK..3"), so that name is honoured as well.
std::vector<std::string> lockNames(const std::string &realPath) {
    std::string relative = realPath.starts_with(kDevPrefix) ? realPath.substr(kDevPrefix.size()) : realPath;
    while (relative.starts_with('/'))
        relative.erase(0, 1);
    std::string underscored = relative;
    for (char &c : underscored)
        if (c == '/')
            c = '_';
    std::vector<std::string> names{"LCK.." + underscored};
    const auto slash = relative.rfind('/');
    if (slash != std::string::npos)
        names.push_back("LCK.." + relative.substr(slash + 1));
    return names;
}

bool isDirectory(const std::string &path) {
    struct stat node {};
    return ::stat(path.c_str(), &node) == 0 && S_ISDIR(node.st_mode);
}

// The owner's PID in the lock's text ("   1234\n", "1234\nprogram\n") or in the old binary form
// (the PID's own four bytes). No value when neither reads as a PID.
std::optional<pid_t> ownerOf(const std::string &contents) {
    std::size_t at = 0;
    while (at < contents.size() && (contents[at] == ' ' || contents[at] == '\t'))
        ++at;
    long long pid = 0;
    bool digits = false;
    while (at < contents.size() && contents[at] >= '0' && contents[at] <= '9' && pid <= INT_MAX) {
        pid = pid * 10 + (contents[at++] - '0');
        digits = true;
    }
    const bool lineEnds = at == contents.size() || contents[at] == '\n' || contents[at] == ' ';
    if (digits && lineEnds && pid > 0 && pid <= INT_MAX)
        return static_cast<pid_t>(pid);
    // Not a PID as text: four bytes are the binary form, even when the first of them is a digit.
    if (contents.size() == sizeof(int)) {
        int binary = 0;
        std::memcpy(&binary, contents.data(), sizeof binary);
        if (binary > 0)
            return binary;
    }
    return std::nullopt;
}

bool isAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

enum class Reading { Missing, Read, Unreadable, NotAFile };

struct LockLook {
    Reading reading = Reading::Missing;
    std::string contents;
    PortRefusal::LockFileType type = PortRefusal::LockFileType::Regular;
};

PortRefusal::LockFileType typeOf(mode_t mode) {
    using Type = PortRefusal::LockFileType;
    switch (mode & S_IFMT) {
    case S_IFIFO:
        return Type::Fifo;
    case S_IFSOCK:
        return Type::Socket;
    case S_IFCHR:
    case S_IFBLK:
        return Type::Device;
    case S_IFDIR:
        return Type::Directory;
    case S_IFLNK:
        return Type::SymbolicLink;
    default:
        return Type::Regular;
    }
}

// Only a regular file is read: opening a FIFO waits for a writer, a device's open can do anything.
// The file may be swapped between the look and the open, so the open never waits and what it opened
// is looked at again.
LockLook lookAt(const std::string &path) {
    LockLook look;
    struct stat node {};
    if (::lstat(path.c_str(), &node) != 0) {
        look.reading = errno == ENOENT || errno == ENAMETOOLONG ? Reading::Missing : Reading::Unreadable;
        return look;
    }
    look.type = typeOf(node.st_mode);
    if (!S_ISREG(node.st_mode)) {
        look.reading = Reading::NotAFile;
        return look;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        look.reading = errno == ENOENT ? Reading::Missing : Reading::Unreadable;
        return look;
    }
    if (::fstat(fd, &node) != 0 || !S_ISREG(node.st_mode)) {
        ::close(fd);
        look.type = typeOf(node.st_mode);
        look.reading = Reading::NotAFile;
        return look;
    }
    std::array<char, kLongestLock> buffer{};
    ssize_t got = 0;
    do
        got = ::read(fd, buffer.data(), buffer.size());
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got < 0) {
        look.reading = Reading::Unreadable;
        return look;
    }
    look.reading = Reading::Read;
    look.contents.assign(buffer.data(), static_cast<std::size_t>(got));
    return look;
}

UucpLockFile::Holder holderOf(const std::string &path, const LockLook &look) {
    return {path, look.reading == Reading::Read ? ownerOf(look.contents) : std::nullopt, look.type};
}

// Written under a private name and linked into place, so that nobody ever reads a half-written lock.
enum class Creation { Created, Exists, Impossible };

Creation createLock(const std::string &directory, const std::string &path) {
    std::string temporary = directory + "/LTMP.XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Creation::Impossible;
    std::array<char, 16> text{};
    const int length = std::snprintf(text.data(), text.size(), "%10d\n", static_cast<int>(::getpid()));
    const bool written =
        ::fchmod(fd, 0644) == 0 && ::write(fd, text.data(), static_cast<std::size_t>(length)) == length;
    ::close(fd);
    Creation result = Creation::Impossible;
    if (written) {
        if (::link(temporary.c_str(), path.c_str()) == 0)
            result = Creation::Created;
        else if (errno == EEXIST)
            result = Creation::Exists;
    }
    ::unlink(temporary.c_str());
    return result;
}

} // namespace

UucpLockFile::UucpLockFile(std::vector<std::string> directories) : directories_(std::move(directories)) {}

UucpLockFile::~UucpLockFile() {
    release();
}

std::optional<UucpLockFile::Holder> UucpLockFile::acquire(const std::string &devicePath) {
    release();
    const std::vector<std::string> names = lockNames(realDevicePath(devicePath));
    std::vector<std::string> directories;
    for (const std::string &directory : directories_) {
        if (!isDirectory(directory))
            continue;
        const std::unique_ptr<char, FreeDeleter> real(::realpath(directory.c_str(), nullptr));
        const std::string key = real ? real.get() : directory;
        bool seen = false;
        for (const std::string &known : directories)
            seen = seen || realDevicePath(known) == key;
        if (!seen)
            directories.push_back(directory);
    }

    // Every lock another program may have left is looked at before one is written.
    for (const std::string &directory : directories)
        for (const std::string &name : names) {
            std::string path = directory;
            path.append("/").append(name);
            const LockLook look = lookAt(path);
            if (look.reading == Reading::Missing)
                continue;
            const Holder holder = holderOf(path, look);
            if (!holder.pid || isAlive(*holder.pid))
                return holder;
            // The owner is gone: its lock no longer means anything.
            ::unlink(path.c_str());
        }

    for (const std::string &directory : directories) {
        const std::string path = directory + "/" + names.front();
        switch (createLock(directory, path)) {
        case Creation::Created:
            taken_ = path;
            return std::nullopt;
        case Creation::Exists:
            // Someone was quicker between the look and the link.
            return holderOf(path, lookAt(path));
        case Creation::Impossible:
            break;
        }
    }
    return std::nullopt;
}

void UucpLockFile::release() {
    if (taken_.empty())
        return;
    // Only a lock that is still ours goes.
    const LockLook look = lookAt(taken_);
    if (look.reading == Reading::Read && ownerOf(look.contents) == ::getpid())
        ::unlink(taken_.c_str());
    taken_.clear();
}

} // namespace zlv
