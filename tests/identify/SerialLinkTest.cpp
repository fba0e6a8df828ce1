#include "identify/SerialLink.h"
#include "identify/PortName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <iterator>
#include <string>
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

// Plays back scripted read results (an empty slot is a read that timed out) and how many bytes each
// discard finds (none unless scripted), and records every call as text.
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
    std::size_t discardInput() override {
        std::size_t count = 0;
        if (!discards.empty()) {
            count = discards.front();
            discards.pop_front();
        }
        trace.push_back("discard " + std::to_string(count));
        return count;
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
    std::deque<std::size_t> discards;
    std::vector<std::string> trace;
};

// Two empty reads: the line stays quiet, as the link checks while it waits out an earlier run's bytes.
void scriptQuiet(FakeSerialDevice &device) {
    device.scriptEmpty(2);
}

// What an instrument in step answers to a word read at `address`: per transaction the echoes of
// command and address and the data byte.
void scriptWord(FakeSerialDevice &device, std::uint8_t address, std::uint8_t high, std::uint8_t low) {
    const unsigned lowByte = 2u * address;
    for (const auto &[byteAddress, data] : {std::pair{lowByte + 1, high}, std::pair{lowByte, low}})
        device.script(
            {3, static_cast<std::uint8_t>(byteAddress / 256), static_cast<std::uint8_t>(byteAddress % 256), data});
}

class SerialLinkTest : public ::testing::Test {
protected:
    FakeSerialDevice device;
    PortChoice choice{"COM1", -1};
    SerialLink link{device, [this] { return choice; }};
};

TEST_F(SerialLinkTest, ProbeOfSilentPortSendsOneByteWithElevenReadsAndCloses) {
    EXPECT_EQ(link.probePort(), 0u);
    std::vector<std::string> expected{"open " + com1, "discard 0", "w 37"};
    expected.insert(expected.end(), 11, "r -");
    expected.push_back("close");
    EXPECT_EQ(device.trace, expected);
    EXPECT_FALSE(device.isOpen);
}

TEST_F(SerialLinkTest, ProbeTakesAnyByteUpToItsLastAttempt) {
    struct Case {
        std::size_t leftovers;
        int emptyReads;
        std::uint32_t found;
        int probeBytes;
    };
    // On a quiet line: an answer at once, on the eleventh read, too late. After an earlier run's
    // bytes: on the eleventh read after the second byte, too late for it.
    for (const Case &c :
         {Case{0, 0, 1, 1}, Case{0, 10, 1, 1}, Case{0, 11, 0, 1}, Case{1, 21, 1, 2}, Case{1, 22, 0, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.leftovers << " left, " << c.emptyReads << " empty reads");
        device.reads.clear();
        device.trace.clear();
        device.readAttempts = 0;
        device.discards = {c.leftovers};
        if (c.leftovers > 0)
            scriptQuiet(device);
        device.scriptEmpty(c.emptyReads);
        device.script({0x00});
        EXPECT_EQ(link.probePort(), c.found);
        EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w 37"), c.probeBytes);
        EXPECT_EQ(device.trace.back(), "close");
    }
}

TEST_F(SerialLinkTest, ProbeWaitsOutAnEarlierRunsBytesBeforeItsFirstByte) {
    // Three bytes waiting, then one more on its way, then the quiet line.
    device.discards = {3};
    device.script({0x34, std::nullopt, std::nullopt, 0x55});
    EXPECT_EQ(link.probePort(), 1u);
    const std::vector<std::string> expected{"open " + com1, "discard 3", "r 34", "r -", "r -", "w 37", "r 55", "close"};
    EXPECT_EQ(device.trace, expected);
}

TEST_F(SerialLinkTest, LineThatNeverFallsQuietIsNoInstrument) {
    device.discards = {5};
    device.reads.assign(5000, std::uint8_t{0xEE});
    EXPECT_EQ(link.probePort(), 0u);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w 37"), 0);
    EXPECT_LT(device.readAttempts, 2000);
    EXPECT_FALSE(device.isOpen);
}

TEST_F(SerialLinkTest, UnopenablePortIsAbsentAtOnce) {
    device.openSucceeds = false;
    EXPECT_EQ(link.probePort(), 0u);
    EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
    EXPECT_EQ(device.readAttempts, 0);
    EXPECT_FALSE(device.isOpen);
}

TEST_F(SerialLinkTest, ATextThatNamesNoPortRaisesBeforeAnyPortIsOpened) {
    choice = {"COMX", -1};
    EXPECT_THROW(link.probePort(), PortNameError);
    EXPECT_TRUE(device.trace.empty());
}

TEST_F(SerialLinkTest, ShortChooserTextRaisesBeforeAnyPortIsOpened) {
    choice = {"COM", 2};
    EXPECT_THROW(link.probePort(), PortNameError);
    EXPECT_THROW(link.readDeviceWord(82), PortNameError);
    EXPECT_TRUE(device.trace.empty());
}

TEST_F(SerialLinkTest, ChooserIsReadAtEveryOpen) {
    device.script({0x01});
    link.probePort();
    choice = {"COM30", 29};
    link.probePort();
    EXPECT_EQ(device.trace.front(), "open " + com1);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "open " + com30), 1);
}

// The host's side of one byte-read transaction answered in step.
std::vector<std::string> transactionTrace(const std::string &addressHigh, const std::string &addressLow,
                                          const std::string &data) {
    return {"w 03",      "r 03",      "w " + addressHigh, "r " + addressHigh, "w " + addressLow, "r " + addressLow,
            "r " + data, "w " + data, "discard 0"};
}

TEST_F(SerialLinkTest, WordReadSendsTransactionsHighByteFirstAndEchoesData) {
    struct Case {
        std::uint8_t address;
        std::string addressHigh, highByteLow, lowByteLow;
    };
    for (const Case &c : {Case{82, "00", "A5", "A4"}, Case{200, "01", "91", "90"}}) {
        SCOPED_TRACE(int(c.address));
        device.trace.clear();
        scriptWord(device, c.address, 0x12, 0x34);
        EXPECT_EQ(link.readDeviceWord(c.address), 4660);
        std::vector<std::string> expected{"open " + com1, "discard 0"};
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
        scriptWord(device, 82, c.high, c.low);
        EXPECT_EQ(link.readDeviceWord(82), c.word);
    }
}

TEST_F(SerialLinkTest, WordReadWaitsThroughShortSilences) {
    device.script({0x03});
    device.scriptEmpty(24);
    device.script({0x00, 0xA5, 0x01});
    device.script({0x03, 0x00, 0xA4});
    device.scriptEmpty(24);
    device.script({0x02});
    EXPECT_EQ(link.readDeviceWord(82), 0x0102);
}

// Out of step: the instrument answers the address high byte with something else. The link brings
// it back outside any transaction with filler bytes and reads the byte once more.
TEST_F(SerialLinkTest, ReplyThatIsNoEchoResynchronisesAndRetriesOnce) {
    device.script({0x03, 0x5A});
    scriptQuiet(device);
    device.script({0x37});
    scriptQuiet(device);
    device.script({0x37});
    scriptQuiet(device);
    scriptWord(device, 82, 0x12, 0x34);
    EXPECT_EQ(link.readDeviceWord(82), 0x1234);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w 37"), 2);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w A5"), 1) << "the bad transaction went on";
}

TEST_F(SerialLinkTest, OutOfStepTwiceGivesNoValue) {
    struct Case {
        const char *name;
        std::vector<std::optional<std::uint8_t>> eachTry;
        std::deque<std::size_t> discards;
    };
    // A wrong echo, and a byte too many found waiting after the data byte.
    for (const Case &c :
         {Case{"wrong echo", {0x03, 0x00, 0xA6}, {}}, Case{"extra byte", {0x03, 0x00, 0xA5, 0x12}, {0, 1, 1}}}) {
        SCOPED_TRACE(c.name);
        device.reads.clear();
        device.trace.clear();
        device.discards = c.discards;
        device.reads.insert(device.reads.end(), c.eachTry.begin(), c.eachTry.end());
        device.script({std::nullopt, std::nullopt, 0x37, std::nullopt, std::nullopt, 0x37, std::nullopt, std::nullopt});
        device.reads.insert(device.reads.end(), c.eachTry.begin(), c.eachTry.end());
        EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
        EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w 03"), 2) << "one retry, no more";
        EXPECT_EQ(device.trace.back(), "close");
    }
}

// From the middle of a transaction the fillers are taken as its address and echo bytes: answered
// by one byte, then two, then none, before the instrument is outside and echoes singly.
TEST_F(SerialLinkTest, ResynchronisingWaitsForTwoSingleEchoesInARow) {
    device.script({0x03, 0x77});
    scriptQuiet(device);
    device.script({0x37});
    scriptQuiet(device);
    device.script({0x37, 0x00});
    scriptQuiet(device);
    device.scriptEmpty(25 + 2);
    device.script({0x37});
    scriptQuiet(device);
    device.script({0x37});
    scriptQuiet(device);
    scriptWord(device, 82, 0x12, 0x34);
    EXPECT_EQ(link.readDeviceWord(82), 0x1234);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w 37"), 5);
}

TEST_F(SerialLinkTest, InstrumentFallingSilentIsGivenUpAfterAboutASecondAndCloses) {
    device.script({0x03, 0x00});
    EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
    // The reply to the address low byte never comes: 25 empty reads of 40 ms, and no byte more sent.
    EXPECT_EQ(device.readAttempts, 2 + 25);
    const std::vector<std::string> sent{"w 03", "w 00", "w A5"};
    std::vector<std::string> written;
    std::ranges::copy_if(device.trace, std::back_inserter(written), [](const std::string &t) { return t[0] == 'w'; });
    EXPECT_EQ(written, sent);
    EXPECT_EQ(device.trace.back(), "close");
    EXPECT_FALSE(device.isOpen);
}

TEST_F(SerialLinkTest, DataByteNeverCameIsNotEchoed) {
    device.script({0x03, 0x00, 0xA5});
    EXPECT_EQ(link.readDeviceWord(82), std::nullopt);
    EXPECT_EQ(std::count(device.trace.begin(), device.trace.end(), "w 00"), 1);
    EXPECT_EQ(device.trace.back(), "close");
}

} // namespace
} // namespace zlv
