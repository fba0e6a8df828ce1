#pragma once

#include "identify/SerialDevice.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zlv {

// The lock file that serial programs leave in /run/lock while they use a port ("LCK..ttyUSB0",
// the owner's PID as ten ASCII digits and a newline). Another program's lock is left alone while
// its owner lives, whatever its format; only a lock whose owner is gone is removed. Anyone may write
// in the lock folder: what is no regular file there holds the port as well, and is never opened.
class UucpLockFile {
public:
    // Why the port is taken: the lock file, what it is, and, when it could be read, its owner.
    struct Holder {
        std::string lockPath;
        std::optional<pid_t> pid;
        PortRefusal::LockFileType type = PortRefusal::LockFileType::Regular;
    };

    explicit UucpLockFile(std::vector<std::string> directories = {"/run/lock", "/var/lock"});
    ~UucpLockFile();
    UucpLockFile(const UucpLockFile &) = delete;
    UucpLockFile &operator=(const UucpLockFile &) = delete;

    // Takes the lock for the device node `devicePath` names (symlinks followed). No value when it is
    // taken, or when no lock can be written here (a lock directory the user may not write to, a name
    // too long for a file): the descriptor lock still keeps other programs out.
    std::optional<Holder> acquire(const std::string &devicePath);
    void release();

private:
    std::vector<std::string> directories_;
    std::string taken_;
};

} // namespace zlv
