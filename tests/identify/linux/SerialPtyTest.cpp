#include "identify/SerialLink.h"
#include "identify/linux/TermiosSerialDevice.h"

#include "PtyInstrument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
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
    EXPECT_EQ(link.ProbePort(), 1u);
    EXPECT_TRUE(canOpen(instrument->path())) << "port left open after the probe";
    EXPECT_EQ(link.ReadDeviceWord(82), 48879);
    EXPECT_TRUE(canOpen(instrument->path())) << "port left open after the word read";
    EXPECT_EQ(link.ReadDeviceWord(82), 48879) << "a second read in a row";
}

TEST_F(SerialPtyTest, SlowInstrumentIsStillHeard) {
    attach({.number = 4660, .answerDelay = 100ms});
    EXPECT_EQ(link.ProbePort(), 1u);
    EXPECT_EQ(link.ReadDeviceWord(82), 4660);
}

TEST_F(SerialPtyTest, AnAnswerTooLateForOneProbeIsNotTakenByTheNext) {
    // Later than the probe's two bytes wait (2 x 440 ms); all answers are out before the next probe.
    attach({.number = 4660, .answerDelay = 1000ms});
    EXPECT_EQ(link.ProbePort(), 0u);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(link.ProbePort(), 0u) << "the first probe's late answer was read";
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

TEST_F(SerialPtyTest, SilentInstrumentIsAbsent) {
    attach({.number = 1, .answersBeforeSilence = 0});
    EXPECT_EQ(link.ProbePort(), 0u);
    EXPECT_TRUE(canOpen(instrument->path()));
}

TEST_F(SerialPtyTest, InstrumentFallingSilentMidReadGivesNoValueAndFreesThePort) {
    // Answers the probe, the command and the address high byte, then nothing.
    attach({.number = 7, .answersBeforeSilence = 3});
    ASSERT_EQ(link.ProbePort(), 1u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the wait is not bounded";
    EXPECT_TRUE(canOpen(instrument->path()));
}

TEST_F(SerialPtyTest, UnopenablePortIsAbsent) {
    choice = {"/dev/zlv-no-such-port", -1};
    EXPECT_EQ(link.ProbePort(), 0u);
    EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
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

std::string contentsOf(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// How other serial programs hold a port, and whether the analyser keeps out: a held port is refused as
// in use, with nothing written to it and the other program's lock left in place; a lock whose owner
// is gone is removed and the port used; the analyser's own lock goes when it closes the port.
TEST_F(SerialPtyTest, LocksOfOtherProgramsAreHonoured) {
    enum class Hold { None, Flock, UucpTenDigits, UucpBinary, UucpUnreadable, UucpLastComponent, UucpStale };
    struct Case {
        const char *name;
        Hold hold;
        bool inUse;
    };
    const Case cases[] = {
        {"no lock", Hold::None, false},
        {"flock on the descriptor", Hold::Flock, true},
        {"UUCP lock, ten digits", Hold::UucpTenDigits, true},
        {"UUCP lock, binary PID", Hold::UucpBinary, true},
        {"UUCP lock whose owner cannot be read", Hold::UucpUnreadable, true},
        {"UUCP lock named by the last component", Hold::UucpLastComponent, true},
        {"UUCP lock of a process that is gone", Hold::UucpStale, false},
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
        }
        if (!lockText.empty())
            std::ofstream(lockPath, std::ios::binary) << lockText;

        ASSERT_EQ(link.ProbePort(), c.inUse ? 0u : 1u);
        if (c.inUse) {
            ASSERT_TRUE(link.lastAttempt().refusal);
            EXPECT_EQ(link.lastAttempt().refusal->kind, PortRefusal::Kind::InUse) << link.lastAttempt().refusal->reason;
            if (other && c.hold != Hold::Flock) {
                EXPECT_EQ(link.lastAttempt().refusal->holderPid, other->pid()) << "the holder is named";
            }
            EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
            EXPECT_EQ(instrument->bytesReceived(), 0) << "bytes were written to a port another program holds";
            if (!lockText.empty()) {
                EXPECT_EQ(contentsOf(lockPath), lockText) << "another program's lock was touched";
            }
        } else {
            EXPECT_EQ(link.ReadDeviceWord(82), 4242);
            EXPECT_FALSE(exists(lockPath)) << "a lock was left behind";
        }
        ::unlink(lockPath.c_str());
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
    EXPECT_EQ(link.ProbePort(), 0u);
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
        ASSERT_EQ(link.ProbePort(), 1u);
        EXPECT_EQ(link.ReadDeviceWord(82), 4660);
    }
}

} // namespace
} // namespace zlv
