#include "identify/SerialLink.h"
#include "identify/PortName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <iterator>
#include <vector>

namespace zlv {
namespace {

// The devices that COM1 and COM30 open on this system.
#ifdef _WIN32
const std::string com1 = "COM1";
const std::string com30 = "\\\\.\\COM30";
#else
const std::string com1 = "/dev/ttyS0";
const std::string com30 = "/dev/ttyS29";
#endif

std::string traced(const char *what, std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%s %02X", what, value);
    return text;
}

// Plays back scripted read results (an empty slot is a read that timed out) and records every call as text.
class FakeSerialDevice : public SerialDevice {
public:
    bool open(const std::string &path) override {
        trace.push_back("open " + path);
        isOpen = openSucceeds;
        return openSucceeds;
    }
    bool writeByte(std::uint8_t value) override {
        trace.push_back(traced("w", value));
        return true;
    }
    std::optional<std::uint8_t> readByte() override {
        ++readAttempts;
        std::optional<std::uint8_t> byte;
        if (!reads.empty()) {
            byte = reads.front();
            reads.pop_front();
        }
        trace.push_back(byte ? traced("r", *byte) : "r -");
        return byte;
    }
    void close() override {
        trace.push_back("close");
        isOpen = false;
    }

    void script(std::initializer_list<std::optional<std::uint8_t>> bytes) { reads.insert(reads.end(), bytes); }
    void scriptEmpty(int count) { reads.insert(reads.end(), count, std::nullopt); }

    bool openSucceeds = true;
    bool isOpen = false;
    int readAttempts = 0;
    std::deque<std::optional<std::uint8_t>> reads;
    std::vector<std::string> trace;
};

// A word read's replies: acknowledgements (not examined) around the high then the low data byte.
void scriptWord(FakeSerialDevice &device, std::uint8_t high, std::uint8_t low) {
    device.script({0xAA, 0xAA, 0xAA, high, 0xAA, 0xAA, 0xAA, low});
}

class SerialLinkTest : public ::testing::Test {
protected:
    FakeSerialDevice device;
    PortChoice choice{"COM1", -1};
    SerialLink link{device, [this] { return choice; }};
};

TEST_F(SerialLinkTest, ProbeOfSilentPortMakesExactlyElevenReadsAndCloses) {
    EXPECT_EQ(link.ProbePort(), 0u);
    EXPECT_EQ(device.readAttempts, 11);
    ASSERT_GE(device.trace.size(), 2u);
    EXPECT_EQ(device.trace[0], "open " + com1);
    EXPECT_EQ(device.trace[1], "w 37");
    EXPECT_EQ(device.trace.back(), "close");
    EXPECT_FALSE(device.isOpen);
}

TEST_F(SerialLinkTest, ProbeTakesAnyByteUpToTheEleventhAttempt) {
    device.scriptEmpty(10);
    device.script({0x00});
    EXPECT_EQ(link.ProbePort(), 1u);
    EXPECT_EQ(device.readAttempts, 11);

    device.reads.clear();
    device.readAttempts = 0;
    device.scriptEmpty(11);
    device.script({0x00});
    EXPECT_EQ(link.ProbePort(), 0u) << "a twelfth read was made";
    EXPECT_EQ(device.readAttempts, 11);
}

TEST_F(SerialLinkTest, ProbeStopsAtTheFirstAnswer) {
    device.script({0x55, 0x66});
    EXPECT_EQ(link.ProbePort(), 1u);
    const std::vector<std::string> expected{"open " + com1, "w 37", "r 55", "close"};
    EXPECT_EQ(device.trace, expected);
}

TEST_F(SerialLinkTest, UnopenablePortIsAbsentAtOnce) {
    device.openSucceeds = false;
    EXPECT_EQ(link.ProbePort(), 0u);
    EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
    EXPECT_EQ(device.readAttempts, 0);
    EXPECT_FALSE(device.isOpen);
}

TEST_F(SerialLinkTest, PortNamingToNoDeviceOpensNothing) {
    choice = {"COMX", -1};
    EXPECT_EQ(link.ProbePort(), 0u);
    EXPECT_TRUE(device.trace.empty());
}

TEST_F(SerialLinkTest, ShortChooserTextRaisesBeforeAnyPortIsOpened) {
    choice = {"COM", 2};
    EXPECT_THROW(link.ProbePort(), PortNameError);
    EXPECT_THROW(link.ReadDeviceWord(82), PortNameError);
    EXPECT_TRUE(device.trace.empty());
}

TEST_F(SerialLinkTest, ChooserIsReadAtEveryOpen) {
    device.script({0x01});
    link.ProbePort();
    choice = {"COM30", 29};
    link.ProbePort();
    EXPECT_EQ(device.trace.front(), "open " + com1);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "open " + com30), 1);
}

// The host's side of one byte-read transaction as scriptWord answers it.
std::vector<std::string> transactionTrace(const std::string &addressHigh, const std::string &addressLow,
                                          const std::string &data) {
    return {"w 03", "r AA", "w " + addressHigh, "r AA", "w " + addressLow, "r AA", "r " + data, "w " + data};
}

TEST_F(SerialLinkTest, WordReadSendsTransactionsHighByteFirstAndEchoesData) {
    struct Case {
        std::uint8_t address;
        std::string addressHigh, highByteLow, lowByteLow;
    };
    for (const Case &c : {Case{82, "00", "A5", "A4"}, Case{200, "01", "91", "90"}}) {
        SCOPED_TRACE(int(c.address));
        device.trace.clear();
        scriptWord(device, 0x12, 0x34);
        EXPECT_EQ(link.ReadDeviceWord(c.address), 4660);
        std::vector<std::string> expected{"open " + com1};
        std::ranges::copy(transactionTrace(c.addressHigh, c.highByteLow, "12"), std::back_inserter(expected));
        std::ranges::copy(transactionTrace(c.addressHigh, c.lowByteLow, "34"), std::back_inserter(expected));
        expected.push_back("close");
        EXPECT_EQ(device.trace, expected);
    }
}

TEST_F(SerialLinkTest, WordIsUnsigned) {
    struct Case {
        std::uint8_t high, low;
        std::uint16_t word;
    };
    for (const Case &c : {Case{0xFF, 0xFF, 65535}, Case{0x00, 0x00, 0}, Case{0x80, 0x01, 32769}}) {
        scriptWord(device, c.high, c.low);
        EXPECT_EQ(link.ReadDeviceWord(82), c.word);
    }
}

TEST_F(SerialLinkTest, WordReadWaitsThroughShortSilences) {
    device.script({0xAA});
    device.scriptEmpty(24);
    device.script({0xAA, 0xAA, 0x01});
    device.scriptEmpty(24);
    device.script({0xAA, 0xAA, 0xAA, 0x02});
    EXPECT_EQ(link.ReadDeviceWord(82), 0x0102);
}

TEST_F(SerialLinkTest, WordReadGivesUpAfterTwentyFiveEmptyReadsAndCloses) {
    device.script({0x01, 0xAA, 0xAA});
    EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
    EXPECT_EQ(device.readAttempts, 3 + 25);
    EXPECT_EQ(device.trace.back(), "close");
    EXPECT_FALSE(device.isOpen);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w 03"), 1) << "went on after the silence";
}

TEST_F(SerialLinkTest, DataByteNeverCameIsNotEchoed) {
    device.script({0xAA, 0xAA, 0xAA});
    EXPECT_EQ(link.ReadDeviceWord(82), std::nullopt);
    const std::vector<std::string> tail(device.trace.end() - 2, device.trace.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"r -", "close"}));
}

} // namespace
} // namespace zlv
