/*
 * Drives SerialLink through a real QtSerialDevice against a PtyInstrument on a pseudo-terminal.
 * The instrument's answers, delays and falling silent are set by InstrumentBehaviour. The tests
 * check the probe and word-read results, the line settings the device applies, and that the port
 * is free again after each outcome. A port counts as free when a second QSerialPort can open it.
 */
#include "identify/SerialLink.h"
#include "identify/qt/QtSerialDevice.h"

#include "PtyInstrument.h"

#include <QSerialPort>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace zlv {
namespace {

using namespace std::chrono_literals;

// A second QSerialPort opens only if nobody holds the port, and it closes again when it goes out
// of scope.
bool canOpen(const std::string &path) {
    QSerialPort other(QString::fromStdString(path));
    return other.open(QIODevice::ReadWrite);
}

// The link through the real QSerialPort backend to an instrument on a pseudo-terminal.
class SerialPtyTest : public ::testing::Test {
protected:
    // Starts the instrument and points the link's port choice at its pseudo-terminal.
    void attach(const InstrumentBehaviour &behaviour) {
        instrument.emplace(behaviour);
        choice = {instrument->path(), -1};
    }

    // Optional, so a test such as UnopenablePortIsAbsent can run with no instrument at all.
    std::optional<PtyInstrument> instrument;
    PortChoice choice;
    QtSerialDevice device;
    // The lambda reads `choice` on each call, so an attach or reassignment after construction
    // still takes effect.
    SerialLink link{device, [this] { return choice; }};
};

TEST_F(SerialPtyTest, FindsInstrumentAndReadsItsNumber) {
    attach({.number = 48879});
    // A probe result of 1 means the instrument answered; 0 means no instrument was found.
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
    // An 800 ms delay is longer than the first probe waits, so that answer lands around the time
    // the second probe runs; the second probe must still report nothing.
    attach({.number = 4660, .answerDelay = 800ms});
    EXPECT_EQ(link.ProbePort(), 0u);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(link.ProbePort(), 0u) << "the first probe's late answer was read";
}

TEST_F(SerialPtyTest, LineIsSetTo9600Baud8N1) {
    attach({.number = 1});
    // The observer sets the line to 19200 baud, seven data bits, even parity and two stop bits, so
    // that only an active setting by `open` can produce 9600 8N1.
    const int observer = ::open(instrument->path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(observer, 0);
    termios line{};
    ASSERT_EQ(::tcgetattr(observer, &line), 0);
    cfsetspeed(&line, B19200);
    line.c_cflag = (line.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
    ASSERT_EQ(::tcsetattr(observer, TCSANOW, &line), 0);

    ASSERT_TRUE(device.open(instrument->path()));
    // The attributes are read while the device still holds the port open, before `close` could
    // change anything.
    ASSERT_EQ(::tcgetattr(observer, &line), 0);
    device.close();
    ::close(observer);
    EXPECT_EQ(cfgetispeed(&line), B9600);
    EXPECT_EQ(cfgetospeed(&line), B9600);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
}

TEST_F(SerialPtyTest, SilentInstrumentIsAbsent) {
    // With zero answers the instrument never replies, so the probe finds nothing yet still
    // releases the port.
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
    // A ten-second ceiling shows the read gives up, rather than hanging on the missing low byte.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the wait is not bounded";
    EXPECT_TRUE(canOpen(instrument->path()));
}

TEST_F(SerialPtyTest, UnopenablePortIsAbsent) {
    choice = {"/dev/zlv-no-such-port", -1};
    EXPECT_EQ(link.ProbePort(), 0u);
    EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
}

TEST_F(SerialPtyTest, PortHeldByAnotherProgramCountsAsAbsent) {
    attach({.number = 5});
    {
        // Root ignores TIOCEXCL, so what keeps the link out here is QSerialPort's lock file.
        QSerialPort holder(QString::fromStdString(instrument->path()));
        ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
        EXPECT_EQ(link.ProbePort(), 0u);
        EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
    }
    // The holder closed at the end of the block, so the same link now finds the instrument.
    EXPECT_EQ(link.ProbePort(), 1u);
}

} // namespace
} // namespace zlv
