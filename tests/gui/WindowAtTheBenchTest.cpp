/*
 * Drives the main window against the real serial backend, pointed at pseudo-terminal instruments,
 * and covers runs that stall, runs that overlap a report, runs cut short by closing, and runs that
 * fail on the port itself. Each test chooses a port by setting the chooser's edit text, then
 * starts a run with the button or with the fixture's identify(). It then reads the grid values,
 * the log window's plain text split into lines, and the chooser's failure mark and tooltip. A run
 * goes on while the button is disabled, so waiting for the button to come back is how a test knows
 * the run is over. EffectiveUser changes the process-wide effective uid for one block only.
 */
#include "FirstFamilyTexts.h"
#include "MainWindowFixture.h"

#include "identify/linux/TermiosSerialDevice.h"

#include "PtyInstrument.h"
#include "gui/PortComboBox.h"
#include "reports/ReportBuilder.h"

#include "support/ReportSender.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zlv::testing {
namespace {

using namespace std::chrono_literals;

// The window with the real serial backend, as at the bench.
class WindowAtTheBench : public MainWindowFixture {
protected:
    // Builds the fixture with realSerialPort set, so runs open actual device nodes such as the
    // pseudo-terminals below.
    WindowAtTheBench() : MainWindowFixture(TestDevices{.realSerialPort = true}) {}

    // Sets the edit text rather than choosing an item, so any path is what the run opens, even one
    // that is not in the list.
    void choosePort(const QString &text) { main->ComboBoxCOM()->setEditText(text); }
    // The log window's lines that a finished run adds after its outcome.
    QStringList sourceLines() const {
        return logWindow.Memo2()->toPlainText().split(u'\n').filter(QStringLiteral("Идентификация:"));
    }
    // Polls the button for up to 20 s while QTest::qWaitFor keeps the event loop turning; it
    // returns false on timeout, so callers assert on it.
    bool waitUntilIdle() {
        return QTest::qWaitFor([this] { return main->ButtonInit()->isEnabled(); }, 20000);
    }
    // An ASSERT inside a void helper ends only the helper, so the test itself goes on after a
    // failed send.
    void sendReport(const std::string &report) { ASSERT_TRUE(sendPieces(reportPort(), {report})); }
};

// The five clicks come while the first run holds the button disabled, and click() does nothing on
// a disabled button, so only one run may start.
TEST_F(WindowAtTheBench, ASilentPortNeitherFreezesTheWindowNorQueuesPresses) {
    // With zero answers before silence the instrument never replies, so the probe runs to its
    // timeout.
    PtyInstrument silent({.number = 1, .answersBeforeSilence = 0});
    choosePort(QString::fromStdString(silent.path()));
    // A 20 ms timer counts event-loop turns; a probe that blocked the GUI thread would leave the
    // count near zero. Over 440 ms the timer would fire about 22 times, so 5 is a loose floor.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);

    for (int press = 0; press < 5; ++press)
        main->ButtonInit()->click();
    EXPECT_FALSE(main->ButtonInit()->isEnabled()) << "disabled while the probe waits";
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_GE(ticks, 5) << "the event loop turned during the 440 ms probe";
    // The extra wait gives any queued press the time to start a second run, which would add a
    // second source line.
    QTest::qWait(700);
    EXPECT_EQ(sourceLines().size(), 1) << "five presses, one run: " << sourceLines().join('|').toStdString();
    EXPECT_TRUE(sourceLines().value(0).endsWith(QStringLiteral("Идентификация: ничего не найдено.")));
    EXPECT_EQ(values(), (QStringList{" ", " ", " "}));
}

TEST_F(WindowAtTheBench, AReportDuringARunShowsAndThenTheRunsOutcomeReplacesIt) {
    // Each answer 400 ms late: the run takes about 3.6 s, several ticks.
    PtyInstrument slow({.number = 77, .answerDelay = 400ms});
    choosePort(QString::fromStdString(slow.path()));
    main->ButtonInit()->click();
    // The report arrives on the fixture's report port while the run is still probing the slow
    // instrument.
    sendReport(ReportBuilder("2512345").text());
    // The wait stops at whichever comes first, so a run that ends before the report shows fails
    // the two checks below instead of hanging.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return value(0) == QStringLiteral("ЗЛВ-РДС(25)") || main->ButtonInit()->isEnabled(); }, 20000));
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДС(25)"));
    EXPECT_FALSE(main->ButtonInit()->isEnabled()) << "the report shows while the run goes on";
    ASSERT_TRUE(waitUntilIdle());
    // The run's outcome overwrites the report's value in all three cells.
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/77"), "V10.20", kFirstFamilyIdentifier}));
    ASSERT_EQ(sourceLines().size(), 1);
    // The time, then all three values the run gave.
    EXPECT_TRUE(QTime::fromString(sourceLines()[0].left(9), QStringLiteral("HH:mm:ss ")).isValid());
    EXPECT_EQ(sourceLines()[0].mid(9), QStringLiteral("Идентификация: прибор на порту %1, модель ЗЛВ-РДН/77, версия ПО "
                                                      "V10.20, идентификатор ПО %2.")
                                           .arg(QString::fromStdString(slow.path()), kFirstFamilyIdentifier));
}

TEST_F(WindowAtTheBench, ClosingDuringARunEndsItAndClosesThePort) {
    PtyInstrument silent({.number = 1, .answersBeforeSilence = 0});
    choosePort(QString::fromStdString(silent.path()));
    main->show();
    main->ButtonInit()->click();
    main->close();
    main.reset();    // waits for the run
    session.reset(); // releases the HID binding
    // The test takes this fresh open on the same path as proof that the closed window's run
    // released the port.
    TermiosSerialDevice again;
    EXPECT_TRUE(again.open(silent.path())) << "the port was left open";
    // The fixture's call record must end with the HID exit, so the session's teardown came after
    // the run was over.
    EXPECT_EQ(calls.back(), "hid exit");
}

// Root opens any node; for the refusal to be real the run's effective user is nobody meanwhile.
class EffectiveUser {
public:
    // It switches only when running as root; otherwise the test's own uid already lacks access to
    // a node of mode 0.
    EffectiveUser() {
        if (::geteuid() == 0)
            dropped_ = ::seteuid(65534) == 0;
    }
    // Restores root when the scope ends, so later tests in the process keep root's rights; the
    // EXPECT reports a restore that failed.
    ~EffectiveUser() {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    // Not copyable, so the restore runs only once.
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;

private:
    // Set only by a successful switch, so a run that is not root never calls seteuid.
    bool dropped_ = false;
};

TEST_F(WindowAtTheBench, APortTheSystemRefusesIsNamedInTheLogWithTheRemedy) {
    PtyInstrument instrument({.number = 5});
    // As root the node keeps read and write for its owner only, which the lowered euid is not;
    // otherwise mode 0 shuts out the test's own user.
    ASSERT_EQ(::chmod(instrument.path().c_str(), ::geteuid() == 0 ? 0600 : 0), 0);
    choosePort(QString::fromStdString(instrument.path()));
    {
        // Only the run happens under the lowered uid; the checks that follow need no switch.
        const EffectiveUser nobody;
        identify();
    }
    const QString log = logWindow.Memo2()->toPlainText();
    // The pseudo-terminal belongs to root's group (tty when not root): one plain remedy, no udev rule.
    const QString line = log.split(u'\n').filter(QStringLiteral("Порт ")).value(0);
    EXPECT_TRUE(QTime::fromString(line.left(8), QStringLiteral("HH:mm:ss")).isValid()) << line.toStdString();
    EXPECT_TRUE(line.contains(
        QStringLiteral("Порт %1: нет прав на его открытие (").arg(QString::fromStdString(instrument.path()))))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Устройство принадлежит ")));
    EXPECT_FALSE(line.contains(QStringLiteral("udev"))) << line.toStdString();
    // The word stem must appear once if the line names a group and not at all otherwise, so a
    // group is never named twice.
    EXPECT_EQ(line.count(QStringLiteral("групп")), line.contains(QStringLiteral("группе")) ? 1 : 0);
    EXPECT_EQ(values(), (QStringList{" ", " ", " "})) << "the sequence went on to HID and found nothing";
    EXPECT_TRUE(main->ComboBoxCOM()->toolTip().contains(QStringLiteral("нет прав"))) << "the chooser tells why";
}

// Anyone may leave a FIFO in the lock folder under the port's lock name: the run does not wait on it,
// the button comes back, and the log says what holds the port.
TEST_F(WindowAtTheBench, AFifoLeftAsThePortsLockHoldsItAndIsNamed) {
    PtyInstrument instrument({.number = 5});
    // The lock name is LCK..pts_ followed by the node's last path part: /dev/pts/3 gives
    // /run/lock/LCK..pts_3.
    const std::string lockPath = "/run/lock/LCK..pts_" + instrument.path().substr(instrument.path().rfind('/') + 1);
    // mkfifo fails when the name already exists, so a lock left behind by something else stops the
    // test here.
    ASSERT_EQ(::mkfifo(lockPath.c_str(), 0644), 0);
    choosePort(QString::fromStdString(instrument.path()));
    identify();
    ::unlink(lockPath.c_str());
    const QString expected = QStringLiteral("Порт %1 удерживается его файлом блокировки %2, но это канал FIFO, а не "
                                            "обычный файл")
                                 .arg(QString::fromStdString(instrument.path()), QString::fromStdString(lockPath));
    // Exactly one matching line, so the hold is reported once per run.
    EXPECT_EQ(logWindow.Memo2()->toPlainText().split(u'\n').filter(expected).size(), 1)
        << logWindow.Memo2()->toPlainText().toStdString();
    EXPECT_EQ(values(), (QStringList{" ", " ", " "}));
}

// Named in the log window with the time and in the chooser itself, so that nobody has to open the
// log window to learn that the port was the trouble; the mark goes with the next edit or run.
TEST_F(WindowAtTheBench, APortThatIsNotThereIsNamedInTheLogAndOnTheChooser) {
    struct Case {
        QString text, path;
    };
    // Covers a full path and a bare name; the bare ttyUSB0 is expected to be reported as
    // /dev/ttyUSB0.
    for (const Case &c : {Case{"/dev/ttyUSB7", "/dev/ttyUSB7"}, Case{"ttyUSB0", "/dev/ttyUSB0"}}) {
        SCOPED_TRACE(c.text.toStdString());
        choosePort(c.text);
        identify();
        const QString expected = QStringLiteral("Порт %1 не найден: такого устройства в системе нет.").arg(c.path);
        const QStringList lines = logWindow.Memo2()->toPlainText().split(u'\n').filter(expected);
        ASSERT_EQ(lines.size(), 1) << logWindow.Memo2()->toPlainText().toStdString();
        // mid(8) skips the HH:mm:ss stamp, which leaves one space, then the reason, with nothing
        // after it.
        EXPECT_EQ(lines[0].mid(8), u' ' + expected) << "the time, then the reason once";
        EXPECT_TRUE(QTime::fromString(lines[0].left(8), QStringLiteral("HH:mm:ss")).isValid());
        // The cast relies on the window's chooser being a PortComboBox, the type that has
        // failureMarked.
        auto &chooser = static_cast<PortComboBox &>(*main->ComboBoxCOM());
        EXPECT_TRUE(chooser.failureMarked());
        EXPECT_EQ(chooser.toolTip(), expected);
        EXPECT_FALSE(logWindow.isVisible()) << "the log window stays closed";
        // Adding one character to the text counts as an edit.
        chooser.setEditText(c.text + u'1');
        EXPECT_FALSE(chooser.failureMarked()) << "an edit clears the mark";
        EXPECT_NE(chooser.toolTip(), expected);
    }
    // Second part: after a marked failure, a run on a working port clears the mark.
    PtyInstrument instrument({.number = 12});
    choosePort("/dev/ttyUSB7");
    identify();
    ASSERT_TRUE(static_cast<PortComboBox &>(*main->ComboBoxCOM()).failureMarked());
    // This time the text is typed through the line edit rather than setEditText.
    main->ComboBoxCOM()->lineEdit()->setText(QString::fromStdString(instrument.path()));
    identify();
    EXPECT_FALSE(static_cast<PortComboBox &>(*main->ComboBoxCOM()).failureMarked());
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДН/12"));
}

TEST_F(WindowAtTheBench, ASymlinkToThePortIsOpenedAsThatPath) {
    PtyInstrument instrument({.number = 4660});
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyV0");
    // The link lives in a temporary folder that is removed along with dir.
    std::filesystem::create_symlink(instrument.path(), link.toStdString());
    choosePort(link);
    identify();
    EXPECT_EQ(values()[0], QStringLiteral("ЗЛВ-РДН/4660"));
    // The log names the link path the user chose, not the pty it points to.
    EXPECT_TRUE(sourceLines().value(0).contains(link));
}

} // namespace
} // namespace zlv::testing
