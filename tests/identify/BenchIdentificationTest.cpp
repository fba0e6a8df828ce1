/*
 * Tests BenchIdentification against fake serial ports, a fake FTDI listing and a fake HID bus, all
 * wired up by services(). In services(), a per-path device factory sits behind a Dispatch device,
 * so each probe's open decides which fake answers. presentTargets is checked for its order: listed
 * ports, then converters, then only the HID interfaces taken as instruments. identify is checked
 * per target for its state, its NotFoundReason and its identity triple. Serial targets are given
 * as COM text and turned into a path by opened(), so the fakes and the assertions both see the
 * path the bench reports for that text.
 */
#include "identify/BenchIdentification.h"

#include "identify/PortChooser.h"
#include "identify/PortName.h"
#include "support/FakeDeviceLists.h"
#include "support/FakeHid.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace zlv {
namespace {

using fakes::FakeFtdiDeviceList;
using fakes::FakeHidBus;
using fakes::FakeHidInterface;
using fakes::FakeSerialPortList;

// The first description holds the family text ZLV-RDN, so the bench reports that converter as
// Found. The second does not, and its converter comes back NotFound with NotAnInstrument.
const FtdiDeviceInfo kFamilyConverter{"FT5XK2QA", "ZLV-RDN USB"};
const FtdiDeviceInfo kOtherConverter{"A10K7", "FT232R USB UART"};

// A port that the system refuses for the reason the test gives (none: it is not there).
class RefusedPort : public SerialDevice {
public:
    // A refusal of nullopt stands for a port with nothing behind it; the last test expects
    // NoSuchPort for it. A refusal with a kind stands for a port the system keeps closed.
    explicit RefusedPort(std::optional<PortRefusal> refusal) : refusal_(std::move(refusal)) {}
    // Open always fails, so the bench's state for this port comes only from refusal().
    bool open(const std::string &) override { return false; }
    std::optional<PortRefusal> refusal() const override { return refusal_; }
    bool writeByte(std::uint8_t) override { return false; }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    std::size_t discardInput() override { return 0; }
    void close() override {}

private:
    std::optional<PortRefusal> refusal_;
};

// A port that opens, takes the probe byte and then loses its line, as a converter pulled out.
class LostLine : public SerialDevice {
public:
    bool open(const std::string &) override { return true; }
    // Taking the probe byte is what marks the line lost. After the first write, lineLost() reports
    // true and no answer byte ever comes, which the bench reports as Vanished.
    bool writeByte(std::uint8_t) override {
        lost_ = true;
        return true;
    }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    std::size_t discardInput() override { return 0; }
    void close() override {}
    bool lineLost() const override { return lost_; }

private:
    bool lost_ = false;
};

// Builds DeviceServices from a serial-device factory keyed by path and three fake listings. The
// returned serial factory makes a fresh Dispatch on every call, and the real fake device is made
// only once open names its path.
DeviceServices services(std::function<std::unique_ptr<SerialDevice>(const std::string &)> device,
                        std::vector<SerialPortInfo> ports, std::vector<FtdiDeviceInfo> ftdi,
                        std::vector<FakeHidInterface> hid) {
    // Each probe makes its own device; the path decides which, as the open is the first call.
    auto byPath = std::make_shared<std::function<std::unique_ptr<SerialDevice>(const std::string &)>>(device);
    // Dispatch forwards every call to the device made for the opened path.
    struct Dispatch : SerialDevice {
        std::shared_ptr<std::function<std::unique_ptr<SerialDevice>(const std::string &)>> make;
        std::unique_ptr<SerialDevice> real;
        bool open(const std::string &path) override {
            // The device is made at open time from the path. refusal, writeByte and readByte use
            // real without a check, so they rely on open having run first. discardInput, close and
            // lineLost check real, so they also answer before any open.
            real = (*make)(path);
            return real->open(path);
        }
        std::optional<PortRefusal> refusal() const override { return real->refusal(); }
        bool writeByte(std::uint8_t value) override { return real->writeByte(value); }
        std::optional<std::uint8_t> readByte() override { return real->readByte(); }
        std::size_t discardInput() override { return real ? real->discardInput() : 0; }
        void close() override {
            if (real)
                real->close();
        }
        bool lineLost() const override { return real && real->lineLost(); }
    };
    return {[byPath] {
                auto dispatch = std::make_unique<Dispatch>();
                dispatch->make = byPath;
                return dispatch;
            },
            std::make_unique<FakeFtdiDeviceList>(std::move(ftdi)), std::make_unique<FakeHidBus>(std::move(hid)),
            std::make_unique<FakeSerialPortList>(std::move(ports))};
}

// Five targets come back from two ports, two converters and one of the two HID interfaces. The
// order is the one the assertions below spell out.
TEST(BenchIdentification, PresentTargetsArePortsThenConvertersThenHidInstruments) {
    BenchIdentification bench(services([](const std::string &) { return std::make_unique<RefusedPort>(std::nullopt); },
                                       {{"/dev/ttyS0", "built in"}, {"/dev/ttyUSB0", "FT232R"}},
                                       {kFamilyConverter, kOtherConverter},
                                       {{0x046D, 0xC077, u"mouse"}, {0x0483, 0x3257, u"1A77"}}));
    const std::vector<BenchTarget> targets = bench.presentTargets();
    ASSERT_EQ(targets.size(), 5u) << "the mouse is no instrument";
    EXPECT_EQ(targets[0], BenchTarget::listedPort("/dev/ttyS0", "built in"));
    EXPECT_EQ(targets[1], BenchTarget::listedPort("/dev/ttyUSB0", "FT232R"));
    EXPECT_EQ(targets[2], BenchTarget::converter(kFamilyConverter));
    EXPECT_EQ(targets[3], BenchTarget::converter(kOtherConverter));
    EXPECT_EQ(targets[4], BenchTarget::hidDevice({0x0483, 0x3257, u"1A77"}));
}

// Converters and HID devices are decided from what is listed when the bench asks.
TEST(BenchIdentification, ListedDevicesAreDecidedByTheirListing) {
    // The HID listing includes an interface with no serial number, for the NoNumber case below.
    BenchIdentification bench(services([](const std::string &) { return std::make_unique<RefusedPort>(std::nullopt); },
                                       {}, {kFamilyConverter, kOtherConverter},
                                       {{0x0483, 0x3257, u"1A77"}, {0x0483, 0x9912, u"4B01"}, {0x0483, 0x9912, {}}}));
    struct Case {
        const char *name;
        BenchTarget target;
        BenchState state;
        NotFoundReason reason;
        IdentityTriple identity;
    };
    // A target that is not found reports this triple of single spaces.
    const IdentityTriple blank{" ", " ", " "};
    // GONE1 and the 1C00 interface are missing from the listing, so both give Gone. The family
    // converter's name carries its serial after the slash. Product 0x9912 with serial 4B01 reads
    // 4B as hex, 4*16+11 = 75, and gives ЗЛВ-РДН/75. Product 0x3257 gives the second family with a
    // blank identifier.
    const Case cases[] = {
        {"family converter",
         BenchTarget::converter(kFamilyConverter),
         BenchState::Found,
         NotFoundReason::None,
         {"ЗЛВ-РДН/FT5XK2QA", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"}},
        {"other converter", BenchTarget::converter(kOtherConverter), BenchState::NotFound,
         NotFoundReason::NotAnInstrument, blank},
        {"converter pulled out", BenchTarget::converter({"GONE1", "ZLV-RDN USB"}), BenchState::NotFound,
         NotFoundReason::Gone, blank},
        {"second family",
         BenchTarget::hidDevice({0x0483, 0x3257, u"1A77"}),
         BenchState::Found,
         NotFoundReason::None,
         {"ЗЛВ-РДС", "V1.0.1", " "}},
        {"first family by its code",
         BenchTarget::hidDevice({0x0483, 0x9912, u"4B01"}),
         BenchState::Found,
         NotFoundReason::None,
         {"ЗЛВ-РДН/75", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"}},
        {"no serial number", BenchTarget::hidDevice({0x0483, 0x9912, {}}), BenchState::NotFound,
         NotFoundReason::NoNumber, blank},
        {"HID device gone", BenchTarget::hidDevice({0x0483, 0x9912, u"1C00"}), BenchState::NotFound,
         NotFoundReason::Gone, blank},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // identify returns one outcome per target given. Each case here passes a single target.
        const std::vector<BenchOutcome> outcomes = bench.identify({c.target});
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].target, c.target);
        EXPECT_EQ(outcomes[0].state, c.state);
        EXPECT_EQ(outcomes[0].reason, c.reason);
        EXPECT_EQ(outcomes[0].outcome.identity, c.identity);
    }
}

// What a COM port's text opens on this system.
std::string opened(const std::string &text) {
    // Maps a COM text to the path the bench is expected to open for it, so the fake factory can
    // match on that path.
    return systemPortPath(text, portChoiceForText(text).index);
}

// A port the system keeps closed is busy or out of reach, or nothing is found there, with the
// refusal kept for its words; each outcome reaches the sink once, and all come back in order.
TEST(BenchIdentification, RefusedAndLostPortsGiveTheirStateAndReason) {
    // COM2 to COM4 are refused with three different kinds, and COM5 opens and then loses its line.
    // Any other path gets a port with no refusal, so COM6 is absent.
    const auto device = [](const std::string &path) -> std::unique_ptr<SerialDevice> {
        if (path == opened("COM2"))
            return std::make_unique<RefusedPort>(portRefusal(PortRefusal::Kind::InUse, "in use"));
        if (path == opened("COM3"))
            return std::make_unique<RefusedPort>(portRefusal(PortRefusal::Kind::Permission, "Permission denied"));
        if (path == opened("COM4"))
            return std::make_unique<RefusedPort>(portRefusal(PortRefusal::Kind::Other, "not a serial port"));
        if (path == opened("COM5"))
            return std::make_unique<LostLine>();
        return std::make_unique<RefusedPort>(std::nullopt);
    };
    BenchIdentification bench(services(device, {}, {}, {}));
    const std::vector<BenchTarget> targets = {BenchTarget::namedPort("COM2"), BenchTarget::namedPort("COM3"),
                                              BenchTarget::namedPort("COM4"), BenchTarget::namedPort("COM5"),
                                              BenchTarget::namedPort("COM6")};
    // The sink records under a lock, so the count below holds whichever thread calls it.
    std::mutex seenLock;
    // A multiset, so an outcome delivered twice would show up as an extra entry.
    std::multiset<std::string> seen;
    const std::vector<BenchOutcome> outcomes = bench.identify(targets, [&](const BenchOutcome &outcome) {
        const std::lock_guard lock(seenLock);
        seen.insert(outcome.target.port);
    });

    ASSERT_EQ(outcomes.size(), targets.size());
    // In the same order as the targets: InUse gives Busy, Permission gives NoAccess, Other gives
    // NotFound with Refused, the lost line gives Vanished, and no refusal gives NoSuchPort.
    const std::pair<BenchState, NotFoundReason> expected[] = {{BenchState::Busy, NotFoundReason::None},
                                                              {BenchState::NoAccess, NotFoundReason::None},
                                                              {BenchState::NotFound, NotFoundReason::Refused},
                                                              {BenchState::NotFound, NotFoundReason::Vanished},
                                                              {BenchState::NotFound, NotFoundReason::NoSuchPort}};
    for (std::size_t index = 0; index < targets.size(); ++index) {
        SCOPED_TRACE(targets[index].port);
        EXPECT_EQ(outcomes[index].target, targets[index]);
        EXPECT_EQ(outcomes[index].state, expected[index].first);
        EXPECT_EQ(outcomes[index].reason, expected[index].second);
        // Every port outcome carries the opened path and no identification source, even when the
        // port never opened.
        ASSERT_TRUE(outcomes[index].outcome.port);
        EXPECT_EQ(outcomes[index].outcome.port->path, opened(targets[index].port));
        EXPECT_EQ(outcomes[index].outcome.source, IdentificationSource::None);
    }
    // The refusal's own text travels with the outcome.
    EXPECT_EQ(outcomes[0].outcome.port->refusal->reason, "in use");
    EXPECT_EQ(seen, (std::multiset<std::string>({"COM2", "COM3", "COM4", "COM5", "COM6"})));
}

// COM31 lies past the thirty fixed items, so its text names no port, and the bench reports
// NotFound with NoSuchPort.
TEST(BenchIdentification, ATextThatNamesNoPortIsNoSuchPort) {
    BenchIdentification bench(
        services([](const std::string &) { return std::make_unique<RefusedPort>(std::nullopt); }, {}, {}, {}));
    const std::vector<BenchOutcome> outcomes = bench.identify({BenchTarget::namedPort("COM31")});
    EXPECT_EQ(outcomes.at(0).state, BenchState::NotFound);
    EXPECT_EQ(outcomes.at(0).reason, NotFoundReason::NoSuchPort);
}

} // namespace
} // namespace zlv
