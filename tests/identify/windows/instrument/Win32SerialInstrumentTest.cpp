#include "InstrumentPorts.h"

#include "identify/PortChooser.h"
#include "identify/SerialLink.h"
#include "identify/windows/Win32PortRefusal.h"
#include "identify/windows/Win32SerialDevice.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <ostream>
#include <string_view>
#include <thread>

namespace zlv {
namespace {

using namespace std::chrono_literals;

struct InstrumentCase {
    const char *name;
    const char *portVariable;
    std::uint32_t probe;
    // What readDeviceWord(82) gives; only read when the probe was answered.
    std::optional<std::uint16_t> word;
};

void PrintTo(const InstrumentCase &c, std::ostream *out) {
    *out << c.name;
}

// The whole link, as the identification runs it: the chooser's item for the port, the name it
// stands for, the Win32 device on it and the instrument behind it.
class Win32SerialInstrument : public ::testing::TestWithParam<InstrumentCase> {};

TEST_P(Win32SerialInstrument, ProbeAndWordReadGiveWhatTheInstrumentAnswers) {
    const InstrumentCase &c = GetParam();
    const std::string port = instrumentPort(c.portVariable);
    ASSERT_FALSE(port.empty());
    const PortChoice choice = portChoiceForText(port);
    Win32SerialDevice device;
    SerialLink link(device, [&] { return choice; });

    EXPECT_EQ(link.probePort(), c.probe);
    // "COM5" is opened by that name, from COM10 on the chooser gives "\\.\COM10".
    const std::string longPrefix = "\\\\.\\";
    EXPECT_EQ(link.lastAttempt().path, (choice.index >= 9 ? longPrefix : "") + port);
    // A port that is not there is named as missing; an open port carries no refusal.
    if (std::string_view(c.name) == "Absent") {
        ASSERT_TRUE(link.lastAttempt().refusal);
        EXPECT_EQ(link.lastAttempt().refusal->kind, PortRefusal::Kind::Missing);
    } else {
        EXPECT_EQ(link.lastAttempt().refusal, std::nullopt);
    }
    if (c.probe == 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.readDeviceWord(82), c.word);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the wait is not bounded";
    EXPECT_EQ(link.readDeviceWord(82), c.word) << "a second read in a row";
}

INSTANTIATE_TEST_SUITE_P(Instruments, Win32SerialInstrument,
                         ::testing::Values(InstrumentCase{"Present", "ZLV_COM_PRESENT", 1, 48879},
                                           InstrumentCase{"PresentFromCom10On", "ZLV_COM_PRESENT_LONG", 1, 48879},
                                           InstrumentCase{"Silent", "ZLV_COM_SILENT", 0, std::nullopt},
                                           // Answers the probe byte, then nothing.
                                           InstrumentCase{"FallsSilent", "ZLV_COM_FALLS_SILENT", 1, std::nullopt},
                                           // 100 ms before every byte it sends.
                                           InstrumentCase{"Slow", "ZLV_COM_SLOW", 1, 4660},
                                           // No such COM port at all.
                                           InstrumentCase{"Absent", "ZLV_COM_ABSENT", 0, std::nullopt}),
                         [](const ::testing::TestParamInfo<InstrumentCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(Win32SerialInstrumentLine, AnAnswerTooLateForOneProbeIsNotTakenByTheNext) {
    // Answers 2 s after each byte: after the probe has given up, even one that sends its byte twice.
    const std::string port = instrumentPort("ZLV_COM_LATE");
    ASSERT_FALSE(port.empty());
    Win32SerialDevice device;
    SerialLink link(device, [&] { return portChoiceForText(port); });
    EXPECT_EQ(link.probePort(), 0u);
    // The late answer is waiting on the line when the next probe starts.
    std::this_thread::sleep_for(4500ms);
    EXPECT_EQ(link.probePort(), 0u) << "the first probe's late answer was read";
}

TEST(Win32SerialInstrumentLine, ReadOnASilentLineEndsAfterItsTimeOut) {
    const std::string port = instrumentPort("ZLV_COM_SILENT");
    ASSERT_FALSE(port.empty());
    Win32SerialDevice device;
    ASSERT_TRUE(device.open(port));
    std::chrono::duration<double, std::milli> longest{0};
    std::chrono::duration<double, std::milli> total{0};
    constexpr int reads = 11;
    for (int read = 0; read < reads; ++read) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(device.readByte(), std::nullopt);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, took);
        total += took;
    }
    device.close();
    RecordProperty("mean_read_ms", std::to_string(total.count() / reads));
    RecordProperty("longest_read_ms", std::to_string(longest.count()));
    std::cout << "empty one-byte reads: mean " << total.count() / reads << " ms, longest " << longest.count()
              << " ms\n";
    // Generous for a busy machine; a read that ignored the time-out would block for good.
    EXPECT_LT(longest, 500ms);
}

HANDLE openRaw(const std::string &port) {
    const std::wstring name = L"\\\\.\\" + std::wstring(port.begin(), port.end());
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The line keeps its settings after a close, so another opener reads what the device set.
TEST(Win32SerialInstrumentLine, LineIsSetTo9600Baud8N1) {
    const std::string port = instrumentPort("ZLV_COM_SILENT");
    ASSERT_FALSE(port.empty());
    DCB line{};
    line.DCBlength = sizeof line;
    HANDLE other = openRaw(port);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
    ASSERT_TRUE(GetCommState(other, &line));
    line.BaudRate = CBR_19200;
    line.ByteSize = 7;
    line.Parity = EVENPARITY;
    line.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(SetCommState(other, &line));
    CloseHandle(other);

    Win32SerialDevice device;
    ASSERT_TRUE(device.open(port));
    device.close();

    other = openRaw(port);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
    line = DCB{};
    line.DCBlength = sizeof line;
    const BOOL read = GetCommState(other, &line);
    CloseHandle(other);
    ASSERT_TRUE(read);
    EXPECT_EQ(line.BaudRate, static_cast<DWORD>(CBR_9600));
    EXPECT_EQ(line.ByteSize, 8);
    EXPECT_EQ(line.Parity, NOPARITY);
    EXPECT_EQ(line.StopBits, ONESTOPBIT);
}

// The instrument's port held by another program: Windows refuses a second open of a COM port.
// Wine does not: it opens the same pseudo-terminal twice, so there the refusal is shown on a COM
// name that Wine links to a plain file, which it does keep to one opener.
TEST(Win32SerialInstrumentLine, PortHeldByAnotherProgramIsRefusedAsInUse) {
    for (const char *variable : {"ZLV_COM_PRESENT", "ZLV_COM_PLAIN_FILE"}) {
        const std::string port = instrumentPort(variable);
        ASSERT_FALSE(port.empty());
        SCOPED_TRACE(port);
        if (runsUnderWine() && std::string(variable) == "ZLV_COM_PRESENT") {
            std::cout << "Under Wine a serial port is not kept to one opener: the case on " << port
                      << " is left to Windows\n";
            continue;
        }
        HANDLE holder = openRaw(port);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE) << GetLastError();
        Win32SerialDevice device;
        SerialLink link(device, [&] { return portChoiceForText(port); });
        EXPECT_EQ(link.probePort(), 0u);
        const auto refusal = link.lastAttempt().refusal;
        CloseHandle(holder);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->kind, PortRefusal::Kind::InUse);
        EXPECT_FALSE(refusal->reason.empty());
        RecordProperty(std::string("in_use_") + variable, refusal->reason);
    }
}

TEST(Win32SerialInstrumentLine, ComNameOfSomethingElseThanASerialLineIsRefused) {
    for (const char *variable : {"ZLV_COM_NOT_SERIAL", "ZLV_COM_PLAIN_FILE"}) {
        const std::string port = instrumentPort(variable);
        ASSERT_FALSE(port.empty());
        SCOPED_TRACE(port);
        Win32SerialDevice device;
        EXPECT_FALSE(device.open(port));
        ASSERT_TRUE(device.refusal());
        EXPECT_EQ(device.refusal()->kind, PortRefusal::Kind::Other);
        RecordProperty(std::string("refused_") + variable, device.refusal()->reason);
        EXPECT_FALSE(device.writeByte(55));
        EXPECT_EQ(device.readByte(), std::nullopt);
    }
}

} // namespace
} // namespace zlv
