#include "identify/SerialLink.h"
#include "identify/linux/TermiosSerialDevice.h"

#include "PtyInstrument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace zlv {
namespace {

using namespace std::chrono_literals;

bool canOpen(const std::string &path) {
    TermiosSerialDevice other;
    return other.open(path);
}

// The link through the real serial back end to an instrument on a pseudo-terminal.
class SerialPtyTest : public ::testing::Test {
protected:
    void attach(const InstrumentBehaviour &behaviour) {
        instrument.emplace(behaviour);
        choice = {instrument->path(), -1};
    }

    std::optional<PtyInstrument> instrument;
    PortChoice choice;
    TermiosSerialDevice device;
    SerialLink link{device, [this] { return choice; }};
};

TEST_F(SerialPtyTest, FindsInstrumentAndReadsItsNumber) {
    attach({.number = 48879});
    EXPECT_EQ(link.probePort(), 1u);
    EXPECT_TRUE(canOpen(instrument->path())) << "port left open after the probe";
    EXPECT_EQ(link.readDeviceWord(82), 48879);
    EXPECT_TRUE(canOpen(instrument->path())) << "port left open after the word read";
    EXPECT_EQ(link.readDeviceWord(82), 48879) << "a second read in a row";
}

TEST_F(SerialPtyTest, SlowInstrumentIsStillHeard) {
    attach({.number = 4660, .answerDelay = 100ms});
    EXPECT_EQ(link.probePort(), 1u);
    EXPECT_EQ(link.readDeviceWord(82), 4660);
}

TEST_F(SerialPtyTest, AnAnswerTooLateForOneProbeIsNotTakenByTheNext) {
    // Later than even two probe bytes wait (2 x 440 ms), which the next probe sends since it finds the
    // late answer on the line, with room for a loaded machine's slower reads; all answers are out
    // before it.
    attach({.number = 4660, .answerDelay = 1500ms});
    EXPECT_EQ(link.probePort(), 0u);
    std::this_thread::sleep_for(2000ms);
    EXPECT_EQ(link.probePort(), 0u) << "the first probe's late answer was read";
}

TEST_F(SerialPtyTest, LineIsSetTo9600Baud8N1) {
    attach({.number = 1});
    const int observer = ::open(instrument->path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(observer, 0);
    termios line{};
    ASSERT_EQ(::tcgetattr(observer, &line), 0);
    cfsetspeed(&line, B19200);
    line.c_cflag = (line.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
    ASSERT_EQ(::tcsetattr(observer, TCSANOW, &line), 0);

    ASSERT_TRUE(device.open(instrument->path()));
    ASSERT_EQ(::tcgetattr(observer, &line), 0);
    device.close();
    ::close(observer);
    EXPECT_EQ(cfgetispeed(&line), B9600);
    EXPECT_EQ(cfgetospeed(&line), B9600);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
}

// What the instrument receives from a quiet line's probe and word read: one probe byte, and after
// a silence nothing more.
TEST_F(SerialPtyTest, QuietLineGetsOneProbeByteAndASilenceEndsTheWordRead) {
    struct Case {
        const char *name;
        InstrumentBehaviour behaviour;
        std::uint32_t found;
        int bytesReceived;
    };
    const Case cases[] = {
        {"silent", {.number = 1, .answersBeforeSilence = 0}, 0, 1},
        {"answers after 0.9 s", {.number = 1, .answerDelay = 900ms}, 0, 1},
        {"falls silent after the probe", {.number = 1, .answersBeforeSilence = 1}, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        attach(c.behaviour);
        EXPECT_EQ(link.probePort(), c.found);
        if (c.found) {
            EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
        }
        EXPECT_EQ(instrument->bytesReceived(), c.bytesReceived);
    }
}

TEST_F(SerialPtyTest, SilentInstrumentIsAbsent) {
    attach({.number = 1, .answersBeforeSilence = 0});
    EXPECT_EQ(link.probePort(), 0u);
    EXPECT_TRUE(canOpen(instrument->path()));
}

TEST_F(SerialPtyTest, InstrumentFallingSilentMidReadGivesNoValueAndFreesThePort) {
    // Answers the probe, the command and the address high byte, then nothing.
    attach({.number = 7, .answersBeforeSilence = 3});
    ASSERT_EQ(link.probePort(), 1u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the wait is not bounded";
    EXPECT_TRUE(canOpen(instrument->path()));
}

TEST_F(SerialPtyTest, UnopenablePortIsAbsent) {
    choice = {"/dev/zlv-no-such-port", -1};
    EXPECT_EQ(link.probePort(), 0u);
    EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
    ASSERT_TRUE(link.lastAttempt().refusal);
    EXPECT_EQ(link.lastAttempt().refusal->kind, PortRefusal::Kind::Missing);
}

// A second process, idle until the test ends; with `flockPath` it holds flock on that file first.
class OtherProcess {
public:
    explicit OtherProcess(const std::string &flockPath = {}) {
        int ready[2];
        if (::pipe(ready) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = flockPath.empty() ? -1 : ::open(flockPath.c_str(), O_RDWR | O_NOCTTY);
            if (!flockPath.empty() && (fd < 0 || ::flock(fd, LOCK_EX) != 0))
                ::_exit(1);
            // A start that cannot be told is no start: the parent then reads the end of the pipe.
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (!started)
            throw std::runtime_error("the other process did not start");
    }
    ~OtherProcess() { end(); }
    OtherProcess(const OtherProcess &) = delete;
    OtherProcess &operator=(const OtherProcess &) = delete;

    pid_t pid() const { return pid_; }
    void end() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

std::string tenDigits(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

std::string binaryPid(pid_t pid) {
    const int value = pid;
    return std::string(reinterpret_cast<const char *>(&value), sizeof value);
}

bool exists(const std::string &path) {
    struct stat node {};
    return ::lstat(path.c_str(), &node) == 0;
}

// Lets go of whoever opens the FIFO at `path` to read it, and remembers that someone did: a reader
// that waited is seen instead of hanging the test.
class FifoWatch {
public:
    explicit FifoWatch(std::string path)
        : thread_([this, path = std::move(path)] {
              while (!stop_) {
                  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (writer >= 0) {
                      opened_ = true;
                      ::close(writer);
                  }
                  std::this_thread::sleep_for(5ms);
              }
          }) {}
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    bool opened() const { return opened_; }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<bool> opened_ = false;
    std::thread thread_;
};

// A socket file, as a program bound to it leaves it.
bool makeSocketFile(const std::string &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int bound = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool made = bound >= 0 && ::bind(bound, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(bound);
    return made;
}

std::string contentsOf(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// How other serial programs hold a port, and whether the analyser keeps out: a held port is refused as
// in use, with nothing written to it and the other program's lock left in place; a lock whose owner
// is gone is removed and the port used; the analyser's own lock goes when it closes the port. Anyone
// may write in the lock folder: a lock that is no regular file holds the port too, named with what it
// is, and is never opened (a FIFO would keep the open waiting for a writer).
TEST_F(SerialPtyTest, LocksOfOtherProgramsAreHonoured) {
    enum class Hold {
        None,
        Flock,
        UucpTenDigits,
        UucpBinary,
        UucpUnreadable,
        UucpLastComponent,
        UucpStale,
        UucpFifo,
        UucpSocket,
        UucpDirectory,
        UucpSymbolicLink
    };
    using Type = PortRefusal::LockFileType;
    struct Case {
        const char *name;
        Hold hold;
        bool inUse;
        Type lockType = Type::Regular;
    };
    const Case cases[] = {
        {"no lock", Hold::None, false},
        {"flock on the descriptor", Hold::Flock, true},
        {"UUCP lock, ten digits", Hold::UucpTenDigits, true},
        {"UUCP lock, binary PID", Hold::UucpBinary, true},
        {"UUCP lock whose owner cannot be read", Hold::UucpUnreadable, true},
        {"UUCP lock named by the last component", Hold::UucpLastComponent, true},
        {"UUCP lock of a process that is gone", Hold::UucpStale, false},
        {"a FIFO in place of the lock", Hold::UucpFifo, true, Type::Fifo},
        {"a socket file in place of the lock", Hold::UucpSocket, true, Type::Socket},
        {"a folder in place of the lock", Hold::UucpDirectory, true, Type::Directory},
        {"a symbolic link in place of the lock", Hold::UucpSymbolicLink, true, Type::SymbolicLink},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        attach({.number = 4242});
        const std::string node = instrument->path(); // /dev/pts/N
        const std::string ptsNumber = node.substr(node.rfind('/') + 1);
        std::string lockPath = "/run/lock/LCK..pts_" + ptsNumber;
        std::optional<OtherProcess> other;
        std::string lockText;
        switch (c.hold) {
        case Hold::None:
            break;
        case Hold::Flock:
            other.emplace(node);
            break;
        case Hold::UucpTenDigits:
            other.emplace();
            lockText = tenDigits(other->pid());
            break;
        case Hold::UucpBinary:
            other.emplace();
            lockText = binaryPid(other->pid());
            break;
        case Hold::UucpUnreadable:
            lockText = "locked by someone\n";
            break;
        case Hold::UucpLastComponent:
            other.emplace();
            lockPath = "/run/lock/LCK.." + ptsNumber;
            lockText = tenDigits(other->pid());
            break;
        case Hold::UucpStale:
            other.emplace();
            lockText = tenDigits(other->pid());
            other->end();
            break;
        case Hold::UucpFifo:
            ASSERT_EQ(::mkfifo(lockPath.c_str(), 0644), 0);
            break;
        case Hold::UucpSocket:
            ASSERT_TRUE(makeSocketFile(lockPath));
            break;
        case Hold::UucpDirectory:
            ASSERT_EQ(::mkdir(lockPath.c_str(), 0755), 0);
            break;
        case Hold::UucpSymbolicLink:
            // To a lock of a live process: a link is still nobody's lock.
            other.emplace();
            std::ofstream("/run/lock/zlv-lock-target", std::ios::binary) << tenDigits(other->pid());
            ASSERT_EQ(::symlink("/run/lock/zlv-lock-target", lockPath.c_str()), 0);
            break;
        }
        if (!lockText.empty())
            std::ofstream(lockPath, std::ios::binary) << lockText;
        struct stat planted {};
        ::lstat(lockPath.c_str(), &planted);

        std::optional<FifoWatch> fifoWatch;
        if (c.hold == Hold::UucpFifo)
            fifoWatch.emplace(lockPath);
        ASSERT_EQ(link.probePort(), c.inUse ? 0u : 1u);
        if (c.inUse) {
            ASSERT_TRUE(link.lastAttempt().refusal);
            const PortRefusal refusal = *link.lastAttempt().refusal;
            EXPECT_EQ(refusal.kind, PortRefusal::Kind::InUse) << refusal.reason;
            if (other && c.hold != Hold::Flock && c.lockType == Type::Regular) {
                EXPECT_EQ(refusal.holderPid, other->pid()) << "the holder is named";
            }
            if (c.hold != Hold::Flock) {
                EXPECT_EQ(refusal.lockFile, lockPath);
                EXPECT_NE(refusal.reason.find(lockPath), std::string::npos) << refusal.reason;
                struct stat left {};
                EXPECT_TRUE(::lstat(lockPath.c_str(), &left) == 0 && left.st_ino == planted.st_ino)
                    << "the lock was removed or replaced";
            }
            EXPECT_EQ(refusal.lockFileType, c.lockType);
            if (fifoWatch) {
                EXPECT_FALSE(fifoWatch->opened()) << "the FIFO was opened";
            }
            EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
            EXPECT_EQ(instrument->bytesReceived(), 0) << "bytes were written to a port another program holds";
            if (!lockText.empty()) {
                EXPECT_EQ(contentsOf(lockPath), lockText) << "another program's lock was touched";
            }
        } else {
            EXPECT_EQ(link.readDeviceWord(82), 4242);
            EXPECT_FALSE(exists(lockPath)) << "a lock was left behind";
        }
        fifoWatch.reset();
        std::filesystem::remove(lockPath);
        std::filesystem::remove("/run/lock/zlv-lock-target");
        other.reset();
    }
}

TEST_F(SerialPtyTest, PortIsLockedWhileOpenAndFreedAtClose) {
    attach({.number = 5});
    const std::string node = instrument->path();
    const std::string lockPath = "/run/lock/LCK..pts_" + node.substr(node.rfind('/') + 1);
    ASSERT_TRUE(device.open(node));
    EXPECT_EQ(contentsOf(lockPath), tenDigits(::getpid()));
    const int other = ::open(node.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the descriptor is not locked";
    TermiosSerialDevice second;
    EXPECT_FALSE(second.open(node));
    ASSERT_TRUE(second.refusal());
    EXPECT_EQ(second.refusal()->kind, PortRefusal::Kind::InUse);
    device.close();
    EXPECT_FALSE(exists(lockPath));
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

TEST_F(SerialPtyTest, SomethingThatIsNoSerialPortIsRefusedUntouched) {
    char path[] = "/tmp/zlv-not-a-port-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    choice = {path, -1};
    EXPECT_EQ(link.probePort(), 0u);
    ASSERT_TRUE(link.lastAttempt().refusal);
    EXPECT_EQ(link.lastAttempt().refusal->kind, PortRefusal::Kind::Other);
    struct stat node {};
    ASSERT_EQ(::stat(path, &node), 0);
    EXPECT_EQ(node.st_size, 0) << "a byte was written to a file";
    ::unlink(path);
}

// Answers to an earlier session still arriving, and a reply out of step: the number read is still
// the instrument's, never another one.
TEST_F(SerialPtyTest, StaleBytesAndAWrongEchoStillGiveTheRightNumber) {
    struct Case {
        const char *name;
        InstrumentBehaviour behaviour;
    };
    const Case cases[] = {
        {"stale bytes", {.number = 4660, .answerDelay = 20ms, .staleBytes = {0x03, 0x00, 0xA5, 0x07}}},
        {"wrong echo of the command", {.number = 4660, .wrongEchoOf = 2}},
        {"wrong echo of an address byte", {.number = 4660, .answerDelay = 30ms, .wrongEchoOf = 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        attach(c.behaviour);
        ASSERT_EQ(link.probePort(), 1u);
        EXPECT_EQ(link.readDeviceWord(82), 4660);
    }
}

} // namespace
} // namespace zlv
