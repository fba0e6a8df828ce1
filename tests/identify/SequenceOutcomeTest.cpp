/*
 * Tests IdentificationSequence.run over an FtdiProbe, a FakePort and a HidProbe, each on its own
 * fake. run tries FTDI first, then the port, and HID only when neither decided. The identity
 * triple follows the first probe that found an instrument. An FTDI match appends the converter
 * serial, a nonzero port answer appends word 82 in decimal, and HID gives the second family for
 * 1A, 1C and 1D and the first family with the decimal code otherwise. An exception from the port
 * probe leaves run and skips HID.
 */
#include "identify/IdentificationSequence.h"
#include "support/FakeFtdi.h"
#include "support/FakeHid.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zlv {
namespace {

// Counts probes, records each word address asked for, and returns the set answer and word. If an
// error is set, it throws that error instead.
class FakePort : public PortProbe {
public:
    std::uint32_t probePort() override {
        ++probes;
        if (error)
            throw *error;
        return answer;
    }
    std::optional<std::uint16_t> readDeviceWord(std::uint8_t address) override {
        addresses.push_back(address);
        return word;
    }
    PortAttempt lastAttempt() const override { return attempt; }

    std::uint32_t answer = 0;
    std::optional<std::uint16_t> word;
    std::optional<std::invalid_argument> error;
    // lastAttempt reports this path with no refusal.
    PortAttempt attempt{"/dev/ttyS0", std::nullopt};
    int probes = 0;
    std::vector<int> addresses;
};

using fakes::FakeHidBus;
using fakes::FakeHidInterface;

// A HID instrument of the first matching product, with the given serial number.
FakeHidInterface hidInstrument(std::optional<std::u16string> serial) {
    return FakeHidInterface(0x0483, 0x9912, std::move(serial));
}

const std::string firstVersion = "V10.20";
const std::string firstIdentifier = "365855C93D425F2EAA3A55EEB4813D26";

class SequenceFixture {
protected:
    // Binding here matters because an unbound HidProbe finds nothing.
    SequenceFixture() { hid.bindHidLibrary(); }

    fakes::FakeFtdiDeviceList ftdiList;
    std::vector<std::string> logWindow;
    FtdiProbe ftdi{ftdiList, [this](const std::string &line) { logWindow.push_back(line); }};
    FakePort port;
    FakeHidBus hidBus;
    HidProbe hid{hidBus};
    // Members are built in declaration order, so the lists, the log and the fakes exist before the
    // probes and the sequence that hold them.
    IdentificationSequence sequence{ftdi, port, hid};
};

struct OutcomeCase {
    std::string name;
    std::vector<FtdiDeviceInfo> ftdiDevices;
    std::uint32_t portAnswer;
    std::optional<std::uint16_t> portWord;
    std::vector<FakeHidInterface> hidInterfaces;
    IdentityTriple expected;
};

void PrintTo(const OutcomeCase &c, std::ostream *out) {
    *out << c.name;
}

class SequenceOutcome : public SequenceFixture, public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(SequenceOutcome, ShowsTheFirstProbeThatFoundAnInstrument) {
    const OutcomeCase &c = GetParam();
    ftdiList.devices = c.ftdiDevices;
    port.answer = c.portAnswer;
    port.word = c.portWord;
    hidBus.interfaces = c.hidInterfaces;

    EXPECT_EQ(sequence.run().identity, c.expected);
}

const std::vector<FakeHidInterface> hidWith1C = {hidInstrument(u"1C")};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SequenceOutcome,
    ::testing::Values(
        OutcomeCase{"FtdiBeforePortAndHid",
                    {{"FT77", "ZLV-RDN"}},
                    1,
                    0x1234,
                    hidWith1C,
                    {"ЗЛВ-РДН/FT77", firstVersion, firstIdentifier}},
        OutcomeCase{
            "FtdiEmptySerial", {{"", "ZLV-RDN"}}, 0, std::nullopt, {}, {"ЗЛВ-РДН/", firstVersion, firstIdentifier}},
        OutcomeCase{"PortWordBeforeHid",
                    {{"X", "other"}},
                    1,
                    0x1234,
                    hidWith1C,
                    {"ЗЛВ-РДН/4660", firstVersion, firstIdentifier}},
        OutcomeCase{"PortWordZero", {}, 0x80000000u, 0, {}, {"ЗЛВ-РДН/0", firstVersion, firstIdentifier}},
        OutcomeCase{"PortWordMax", {}, 55, 0xFFFF, {}, {"ЗЛВ-РДН/65535", firstVersion, firstIdentifier}},
        OutcomeCase{"SilentWordFallsThroughToHid", {}, 1, std::nullopt, hidWith1C, {"ЗЛВ-РДС", "V1.0.1", " "}},
        OutcomeCase{"Hid1A", {}, 0, std::nullopt, {hidInstrument(u"1A")}, {"ЗЛВ-РДС", "V1.0.1", " "}},
        OutcomeCase{"Hid1C", {}, 0, std::nullopt, hidWith1C, {"ЗЛВ-РДС", "V1.0.1", " "}},
        OutcomeCase{"Hid1D", {}, 0, std::nullopt, {hidInstrument(u"1D")}, {"ЗЛВ-РДС", "V1.0.1", " "}},
        OutcomeCase{
            "Hid1B", {}, 0, std::nullopt, {hidInstrument(u"1B")}, {"ЗЛВ-РДН/27", firstVersion, firstIdentifier}},
        OutcomeCase{
            "HidFF", {}, 0, std::nullopt, {hidInstrument(u"FF")}, {"ЗЛВ-РДН/255", firstVersion, firstIdentifier}},
        OutcomeCase{"HidUnreadableSerialOnFirstPress",
                    {},
                    0,
                    std::nullopt,
                    {hidInstrument(std::nullopt)},
                    {"ЗЛВ-РДН/0", firstVersion, firstIdentifier}},
        OutcomeCase{"NothingFound", {{"X", "zlv-rdn"}}, 0, 0x1234, {}, {" ", " ", " "}}),
    [](const auto &info) { return info.param.name; });

class Sequence : public SequenceFixture, public ::testing::Test {};

// Once FTDI decides, the port is never probed and the HID bus is never enumerated.
TEST_F(Sequence, FtdiMatchLeavesThePortAndHidUntouched) {
    ftdiList.devices = std::vector<FtdiDeviceInfo>{{"FT77", "ZLV-RDN"}};
    port.answer = 1;
    port.word = 7;
    hidBus.interfaces = hidWith1C;

    sequence.run();

    EXPECT_EQ(port.probes, 0);
    EXPECT_TRUE(port.addresses.empty());
    EXPECT_EQ(hidBus.enumerations, 0);
}

// A nonzero answer reads address 82 exactly once, and a word being present stops the sequence
// before HID.
TEST_F(Sequence, PortAnswerReadsWord82OnceAndLeavesHidUntouched) {
    port.answer = 1;
    port.word = 7;
    hidBus.interfaces = hidWith1C;

    sequence.run();

    EXPECT_EQ(port.addresses, std::vector<int>{82});
    EXPECT_EQ(hidBus.enumerations, 0);
}

// An answer of 0 reads no word and moves on to a single HID enumeration.
TEST_F(Sequence, SilentPortReadsNoWord) {
    sequence.run();

    EXPECT_EQ(port.probes, 1);
    EXPECT_TRUE(port.addresses.empty());
    EXPECT_EQ(hidBus.enumerations, 1);
}

// The journal records the deciding converter's description and the HID model code, second family included.
TEST_F(Sequence, TheOutcomeCarriesWhatTheDecidingProbeRead) {
    // The last matching converter, FT77, is the one the outcome carries.
    ftdiList.devices = std::vector<FtdiDeviceInfo>{{"FT1", "ZLV-RDN one"}, {"X", "other"}, {"FT77", "ZLV-RDN two"}};
    const IdentificationOutcome ftdiOutcome = sequence.run();
    EXPECT_EQ(ftdiOutcome.ftdiSerial, "FT77");
    EXPECT_EQ(ftdiOutcome.ftdiDescription, "ZLV-RDN two");
    EXPECT_FALSE(ftdiOutcome.hidModelCode);

    ftdiList.devices = std::vector<FtdiDeviceInfo>{};
    hidBus.interfaces = hidWith1C;
    const IdentificationOutcome hidOutcome = sequence.run();
    // 0x1C is the code read from the serial 1C.
    EXPECT_EQ(hidOutcome.hidModelCode, 0x1C);
    EXPECT_FALSE(hidOutcome.number) << "the second family's model needs no number";
    EXPECT_TRUE(hidOutcome.ftdiDescription.empty());
}

// The 1C code from the first run picks the second family again when the later serial cannot be
// read.
TEST_F(Sequence, ModelCodeCarriesOverToALaterPressWithAnUnreadableSerial) {
    hidBus.interfaces = hidWith1C;
    sequence.run();
    hidBus.interfaces = {hidInstrument(std::nullopt)};

    EXPECT_EQ(sequence.run().identity, (IdentityTriple{"ЗЛВ-РДС", "V1.0.1", " "}));
}

// The port's exception comes out of run with its message, and HID is never enumerated.
TEST_F(Sequence, PortErrorLeavesRunUnchangedAndSkipsHid) {
    port.error = std::invalid_argument("Port name too short");
    hidBus.interfaces = hidWith1C;

    try {
        sequence.run();
        FAIL() << "the port error was swallowed";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Port name too short");
    }
    EXPECT_EQ(hidBus.enumerations, 0);
}

} // namespace
} // namespace zlv
