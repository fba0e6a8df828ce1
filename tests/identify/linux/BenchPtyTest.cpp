/*
 * Runs the bench identification over six pseudo-terminal instruments at once, using the real
 * termios serial back end. The instruments answer, stay silent, are held open by another device,
 * or vanish on the first or second byte. One outcome comes back per target, in target order, and
 * the test checks each state, reason and number. It also checks that the whole run stays under ten
 * seconds and that afterwards the ports can be opened again.
 */
#include "identify/BenchIdentification.h"
#include "identify/linux/TermiosSerialDevice.h"

#include "PtyInstrument.h"
#include "support/FakeDeviceLists.h"
#include "support/FakeHid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace zlv {
namespace {

using namespace std::chrono_literals;

// Only the serial device is real, made fresh by the factory lambda; the FTDI and serial-port lists
// are fakes built from empty vectors.
DeviceServices ptyServices() {
    return {[] { return std::make_unique<TermiosSerialDevice>(); },
            std::make_unique<fakes::FakeFtdiDeviceList>(std::vector<FtdiDeviceInfo>{}),
            std::make_unique<fakes::FakeHidBus>(),
            std::make_unique<fakes::FakeSerialPortList>(std::vector<SerialPortInfo>{})};
}

// A bench of pseudo-terminal instruments through the real serial back end, all probed at once:
// each gets its own outcome, whatever the others do.
TEST(BenchPty, EachPortGetsItsOwnOutcome) {
    PtyInstrument first({.number = 4660});
    PtyInstrument second({.number = 7});
    // With no answers before silence, the probe byte goes unanswered, so the expected outcome is
    // NoAnswer.
    PtyInstrument silent({.number = 1, .answersBeforeSilence = 0});
    PtyInstrument held({.number = 2});
    // Pulled out on the probe byte, and on the first byte of the number's read.
    PtyInstrument pulledAtProbe({.number = 3, .vanishAfter = 1});
    PtyInstrument pulledAtRead({.number = 4, .vanishAfter = 2});
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / ("zlv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_symlink(second.path(), link);

    // Holding the port open through a second TermiosSerialDevice is what makes the bench report
    // this port as Busy.
    TermiosSerialDevice otherProgram;
    ASSERT_TRUE(otherProgram.open(held.path()));

    BenchIdentification bench(ptyServices());
    const std::vector<BenchTarget> targets = {
        BenchTarget::namedPort(first.path()),         BenchTarget::namedPort(link.string()),
        BenchTarget::namedPort(silent.path()),        BenchTarget::namedPort(held.path()),
        BenchTarget::namedPort(pulledAtProbe.path()), BenchTarget::namedPort(pulledAtRead.path())};
    const auto start = std::chrono::steady_clock::now();
    const std::vector<BenchOutcome> outcomes = bench.identify(targets);
    const auto took = std::chrono::steady_clock::now() - start;
    std::filesystem::remove(link);

    struct Expected {
        BenchState state;
        NotFoundReason reason;
        std::optional<std::string> number;
    };
    // Each row is matched to the target at the same index.
    const Expected expected[] = {{BenchState::Found, NotFoundReason::None, "4660"},
                                 {BenchState::Found, NotFoundReason::None, "7"},
                                 {BenchState::NotFound, NotFoundReason::NoAnswer, std::nullopt},
                                 {BenchState::Busy, NotFoundReason::None, std::nullopt},
                                 {BenchState::NotFound, NotFoundReason::Vanished, std::nullopt},
                                 {BenchState::NotFound, NotFoundReason::Vanished, std::nullopt}};
    ASSERT_EQ(outcomes.size(), targets.size());
    for (std::size_t index = 0; index < targets.size(); ++index) {
        SCOPED_TRACE(targets[index].port);
        EXPECT_EQ(outcomes[index].state, expected[index].state);
        EXPECT_EQ(outcomes[index].reason, expected[index].reason);
        EXPECT_EQ(outcomes[index].outcome.number, expected[index].number);
    }
    EXPECT_EQ(outcomes[0].outcome.identity.model, "ЗЛВ-РДН/4660");
    EXPECT_EQ(outcomes[1].outcome.port->path, link.string()) << "a symlink is opened as named";
    // A pulled converter ends its probe at once; nothing waits for it for ever.
    EXPECT_LT(took, 10s);

    otherProgram.close();
    // Reopening succeeds only if the bench released every port it opened; the held port is tried
    // after otherProgram has closed it.
    EXPECT_TRUE(TermiosSerialDevice().open(first.path())) << "the bench left a port open";
    EXPECT_TRUE(TermiosSerialDevice().open(held.path()));
}

} // namespace
} // namespace zlv
