// The window identifying an instrument on a pseudo-terminal through the platform's serial device.
#include "FirstFamilyTexts.h"
#include "MainWindowFixture.h"

#include "PtyInstrument.h"

#include <QComboBox>

namespace zlv::testing {
namespace {

class IdentificationOverARealPort : public MainWindowFixture {
protected:
    // Built with the platform's own serial device, so the port opened is a real pseudo-terminal.
    IdentificationOverARealPort() : MainWindowFixture(TestDevices{.realSerialPort = true}) {}
};

TEST_F(IdentificationOverARealPort, AnInstrumentOnThePortGivesItsNumber) {
    // 0x1234 is 4660 in decimal, the suffix the model shows.
    PtyInstrument instrument({.number = 0x1234});
    main->ComboBoxCOM()->setEditText(QString::fromStdString(instrument.path()));
    identify();
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/4660"), kFirstFamilyVersion, kFirstFamilyIdentifier}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(IdentificationOverARealPort, AnInstrumentFallingSilentCountsAsAbsentAndHidRuns) {
    build({.hid = {{0x0483, 0x9912, u"1B"}}, .realSerialPort = true});
    // The instrument stops answering after three replies; the expected suffix 27 is 0x1B, the HID
    // interface's serial, not the pty's 4660.
    PtyInstrument instrument({.number = 0x1234, .answersBeforeSilence = 3});
    main->ComboBoxCOM()->setEditText(QString::fromStdString(instrument.path()));
    identify();
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/27"), kFirstFamilyVersion, kFirstFamilyIdentifier}));
}

} // namespace
} // namespace zlv::testing
