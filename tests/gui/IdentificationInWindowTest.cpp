/*
 * Tests the main window's identify button on fake devices: an FTDI converter of the first family
 * found before any COM port, blanks written when nothing is found, a HID instrument of the second
 * family, the port taken from the chooser's item or typed text, and port names that are too short
 * or name no port. The shared fixture's build, identify, values and openedPorts drive the window
 * and read its cells and tried ports. outcomeLine reads the log window's latest identification
 * line without its time.
 */
#include "FirstFamilyTexts.h"
#include "MainWindowFixture.h"
#include "gui/PortComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTime>

namespace zlv::testing {
namespace {

using Identification = MainWindowFixture;

// The log window's line of the last run, without the time to the second that starts it.
QString outcomeLine(const TFTest &logWindow) {
    QTest::qWait(TFTest::kBatchMs * 2);
    // last() takes the newest run when several are logged.
    const QString line = logWindow.Memo2()->toPlainText().split(u'\n').filter(QStringLiteral("Идентификация:")).last();
    EXPECT_TRUE(QTime::fromString(line.left(9), QStringLiteral("HH:mm:ss ")).isValid()) << line.toStdString();
    // The first nine characters are the time and its space.
    return line.mid(9);
}

TEST_F(Identification, AnFtdiConverterOfTheFamilyWinsAndTheComPortStaysClosed) {
    // Only the second converter's description belongs to the family, and its serial A7K2 appears
    // in the model.
    build({.ftdi = std::vector<FtdiDeviceInfo>{{"FT0001", "USB <-> Serial"}, {"A7K2", "ZLV-RDN meter"}}});
    identify();
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/A7K2"), kFirstFamilyVersion, kFirstFamilyIdentifier}));
    // A converter that is found keeps the COM port from being tried at all.
    EXPECT_TRUE(openedPorts.empty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(logWindow.Memo2()->toPlainText().startsWith(
        QStringLiteral("0\nFT0001\nUSB <-> Serial\n1\nA7K2\nZLV-RDN meter\n")))
        << "the listing goes to the log window even while it is hidden";
    EXPECT_TRUE(session->log().queue().empty()) << "and never into the queue";
    EXPECT_EQ(outcomeLine(logWindow), QStringLiteral("Идентификация: преобразователь FTDI, серийный номер A7K2, модель "
                                                     "ЗЛВ-РДН/A7K2, версия ПО V10.20, идентификатор ПО %1.")
                                          .arg(kFirstFamilyIdentifier));
}

TEST_F(Identification, NothingFoundWritesThreeBlanksOverAnEarlierResult) {
    // Earlier results are put in the cells first, so the blanks must overwrite them.
    main->showIdentity({"ЗЛВ-РДС", "V1.0.1", " "});
    identify();
    EXPECT_EQ(values(), (QStringList{" ", " ", " "}));
    // Nothing else is set, so the port tried is the chooser's first after start.
    EXPECT_EQ(openedPorts, std::vector<std::string>{onThisPlatform<std::string>("/dev/ttyS0", "COM1")})
        << "COM1 right after start";
}

TEST_F(Identification, AHidInstrumentOfTheSecondFamily) {
    // Two interfaces of one vendor; the expected values come from product 3257, and product 1111
    // is passed over.
    build({.hid = {{0x0483, 0x1111, u"1A"}, {0x0483, 0x3257, u"1C77"}}});
    identify();
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДС"), "V1.0.1", " "}));
    EXPECT_EQ(outcomeLine(logWindow), QStringLiteral("Идентификация: устройство HID 0483:3257, модель ЗЛВ-РДС, версия "
                                                     "ПО V1.0.1, идентификатор ПО —."))
        << "the blank identifier said as a dash";
}

TEST_F(Identification, TheChosenItemOrTheTypedTextNamesThePort) {
    QComboBox &combo = *main->ComboBoxCOM();
    // Three runs: item 11, then typed COM12 with no item chosen, then a typed device path. The
    // opened ports expected on each platform are listed below.
    combo.setCurrentIndex(11);
    identify();
    combo.setCurrentIndex(-1);
    combo.setEditText("COM12");
    identify();
    combo.setEditText("/dev/ttyUSB0");
    identify();
    // Windows opens COM names only: the typed device path names none.
    EXPECT_EQ(openedPorts, onThisPlatform<std::vector<std::string>>({"/dev/ttyS11", "/dev/ttyS0", "/dev/ttyUSB0"},
                                                                    {"\\\\.\\COM12", "COM1"}));
}

TEST_F(Identification, AShortPortTextShowsTheErrorLeavesTheCellsAndTheWindowGoesOn) {
    main->showIdentity({"ЗЛВ-РДН/7", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"});
    // Three characters name no port; the run stops before any device is tried.
    main->ComboBoxCOM()->setEditText("COM");
    identify();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("Имя порта «COM» слишком короткое"));
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/7"), kFirstFamilyVersion, kFirstFamilyIdentifier}));
    EXPECT_TRUE(openedPorts.empty());

    // Send still queues a report, and the queue empties within two seconds, so the window's timer
    // kept running after the error.
    main->ButtonSend()->click();
    EXPECT_EQ(session->log().queue().size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->log().queue().empty(); }, 2000)) << "the timer still runs";
}

// Said on the chooser and in the log window, as a refused port is; COM3 is not probed instead.
TEST_F(Identification, APortTextThatNamesNoPortIsMarkedAndNothingRuns) {
    main->showIdentity({"ЗЛВ-РДН/7", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"});
    main->ComboBoxCOM()->setEditText("COM31");
    identify();
    const QString expected =
        QStringLiteral("Имя порта «COM31» не обозначает ни одного порта: выберите порт из списка.");
    // The chooser is a PortComboBox, which can mark a failure and carry it as a tool tip.
    auto &chooser = static_cast<PortComboBox &>(*main->ComboBoxCOM());
    EXPECT_TRUE(chooser.failureMarked());
    EXPECT_EQ(chooser.toolTip(), expected);
    const QStringList lines = logWindow.Memo2()->toPlainText().split(u'\n').filter(expected);
    ASSERT_EQ(lines.size(), 1) << logWindow.Memo2()->toPlainText().toStdString();
    // mid(8) keeps the space after the eight-character time, hence the leading space in the
    // expected text.
    EXPECT_EQ(lines[0].mid(8), u' ' + expected) << "after the time";
    EXPECT_TRUE(openedPorts.empty());
    // No error box for it (another program on this machine may hold the listening port, which has one).
    EXPECT_TRUE(errors.filter(QStringLiteral("COM31")).isEmpty()) << errors.join(u'\n').toStdString();
    // The cells keep the identity shown before the run.
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/7"), kFirstFamilyVersion, kFirstFamilyIdentifier}));
}

} // namespace
} // namespace zlv::testing
