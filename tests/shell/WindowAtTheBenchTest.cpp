/*
 * Exercises the main window with the real serial backend against PtyInstrument pseudo-terminals.
 * Further fixtures check how chooser texts become opened paths, what screen readers hear, and that
 * Qt's own texts are translated. A run starts from ButtonInit, which stays disabled until the run
 * ends, so tests wait on its enabled state. Outcomes are read from the info grid and from log
 * window lines that carry the identification marker and begin with an HH:mm:ss time. Reports reach
 * the window over TCP on port 8888 while a run goes on.
 */
#include "MainWindowFixture.h"

#include "PtyInstrument.h"
#include "reports/ReportBuilder.h"
#include "shell/PortComboBox.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zlv::testing {
namespace {

using namespace std::chrono_literals;

// Identifier text the run is expected to put in the third row for the instrument used below.
const QString kFirstFamilyIdentifier = QStringLiteral("365855C93D425F2EAA3A55EEB4813D26");

// The window with the real serial backend, as at the bench.
class WindowAtTheBench : public MainWindowFixture {
protected:
    WindowAtTheBench() : MainWindowFixture(TestDevices{.realSerialPort = true}) {}

    void choosePort(const QString &text) { main->ComboBoxCOM()->setEditText(text); }
    // The log window's lines that a finished run adds after its outcome.
    QStringList sourceLines() const {
        // Splits the log text into lines and keeps those with the identification marker. The tests
        // expect one such line per finished run.
        return logWindow.Memo2()->toPlainText().split(u'\n').filter(QStringLiteral("Идентификация:"));
    }
    bool waitUntilIdle() {
        // Waits up to 20 s for the button to be enabled again. It returns false if the run is
        // still going by then.
        return QTest::qWaitFor([this] { return main->ButtonInit()->isEnabled(); }, 20000);
    }
    void sendReport(const std::string &report) {
        // Connects, writes the whole report, waits until it is written, and then closes. The
        // listener therefore gets the full text followed by the close.
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, 8888);
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(report.data(), static_cast<qint64>(report.size()));
        ASSERT_TRUE(client.waitForBytesWritten(2000));
        client.disconnectFromHost();
    }
};

TEST_F(WindowAtTheBench, ASilentPortNeitherFreezesTheWindowNorQueuesPresses) {
    PtyInstrument silent({.number = 1, .answersBeforeSilence = 0});
    choosePort(QString::fromStdString(silent.path()));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // Counts event loop turns every 20 ms while the probe runs.
    ticker.start(20);

    // The first click disables the button, and a click on a disabled button does nothing. Five
    // presses must therefore start one run.
    for (int press = 0; press < 5; ++press)
        main->ButtonInit()->click();
    EXPECT_FALSE(main->ButtonInit()->isEnabled()) << "disabled while the probe waits";
    ASSERT_TRUE(waitUntilIdle());
    // At least 5 ticks means at least 100 ms of loop turning, so the probe does not block the
    // window's thread.
    EXPECT_GE(ticks, 5) << "the event loop turned during the 440 ms probe";
    // Leaves time for a second, queued run to log, if one had started.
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
    // Sent right after the click. The wait ends when either the model shows or the run ends. The
    // next two checks require the model to show while the button is still disabled.
    sendReport(ReportBuilder("2512345").text());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return value(0) == QStringLiteral("ЗЛВ-РДС(25)") || main->ButtonInit()->isEnabled(); }, 20000));
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДС(25)"));
    EXPECT_FALSE(main->ButtonInit()->isEnabled()) << "the report shows while the run goes on";
    ASSERT_TRUE(waitUntilIdle());
    // When the run ends, its result overwrites all three rows.
    EXPECT_EQ(values(), (QStringList{QStringLiteral("ЗЛВ-РДН/77"), "V10.20", kFirstFamilyIdentifier}));
    ASSERT_EQ(sourceLines().size(), 1);
    EXPECT_TRUE(sourceLines()[0].contains(QStringLiteral("Идентификация: прибор на порту %1, модель ЗЛВ-РДН/77.")
                                              .arg(QString::fromStdString(slow.path()))))
        << sourceLines()[0].toStdString();
    // The first 8 characters must parse as a time.
    EXPECT_TRUE(QTime::fromString(sourceLines()[0].left(8), QStringLiteral("HH:mm:ss")).isValid());
}

TEST_F(WindowAtTheBench, ClosingDuringARunEndsItAndClosesThePort) {
    PtyInstrument silent({.number = 1, .answersBeforeSilence = 0});
    choosePort(QString::fromStdString(silent.path()));
    main->show();
    main->ButtonInit()->click();
    main->close();
    // Closing and destroying the window during a run must end it. Reopening the pseudo-terminal
    // succeeds only if the window let go of it, and the last recorded call must be the HID exit.
    main.reset(); // waits for the run, then releases the HID binding
    TermiosSerialDevice again;
    EXPECT_TRUE(again.open(silent.path())) << "the port was left open";
    EXPECT_EQ(calls.back(), "hid exit");
}

// Root opens any node; for the refusal to be real the run's effective user is nobody meanwhile.
class EffectiveUser {
public:
    // Drops to the nobody user only when running as root. The destructor restores root only if the
    // drop succeeded.
    EffectiveUser() {
        if (::geteuid() == 0)
            dropped_ = ::seteuid(65534) == 0;
    }
    ~EffectiveUser() {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    // Not copyable, so the effective user is restored exactly once.
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;

private:
    bool dropped_ = false;
};

TEST_F(WindowAtTheBench, APortTheSystemRefusesIsNamedInTheLogWithTheRemedy) {
    PtyInstrument instrument({.number = 5});
    // Root gets mode 0600 and runs as nobody below, so owner-only access refuses it. Any other
    // user gets mode 0, which refuses even the owner.
    ASSERT_EQ(::chmod(instrument.path().c_str(), ::geteuid() == 0 ? 0600 : 0), 0);
    choosePort(QString::fromStdString(instrument.path()));
    {
        // The scope ends before the log is read, restoring root.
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
    // The stem "групп" may appear only as part of "группе", and then only once, so the group is
    // named at most once.
    EXPECT_EQ(line.count(QStringLiteral("групп")), line.contains(QStringLiteral("группе")) ? 1 : 0);
    EXPECT_EQ(values(), (QStringList{" ", " ", " "})) << "the sequence went on to HID and found nothing";
    EXPECT_TRUE(main->ComboBoxCOM()->toolTip().contains(QStringLiteral("нет прав"))) << "the chooser tells why";
}

// Named in the log window with the time and in the chooser itself, so that nobody has to open the
// log window to learn that the port was the trouble; the mark goes with the next edit or run.
TEST_F(WindowAtTheBench, APortThatIsNotThereIsNamedInTheLogAndOnTheChooser) {
    struct Case {
        QString text, path;
    };
    // A full path is used as typed, while a bare name gains the "/dev/" prefix.
    for (const Case &c : {Case{"/dev/ttyUSB7", "/dev/ttyUSB7"}, Case{"ttyUSB0", "/dev/ttyUSB0"}}) {
        SCOPED_TRACE(c.text.toStdString());
        choosePort(c.text);
        identify();
        const QString expected = QStringLiteral("Порт %1 не найден: такого устройства в системе нет.").arg(c.path);
        const QStringList lines = logWindow.Memo2()->toPlainText().split(u'\n').filter(expected);
        ASSERT_EQ(lines.size(), 1) << logWindow.Memo2()->toPlainText().toStdString();
        // After the 8-character time comes a space and then the message, exactly once.
        EXPECT_EQ(lines[0].mid(8), u' ' + expected) << "the time, then the reason once";
        EXPECT_TRUE(QTime::fromString(lines[0].left(8), QStringLiteral("HH:mm:ss")).isValid());
        auto &chooser = static_cast<PortComboBox &>(*main->ComboBoxCOM());
        EXPECT_TRUE(chooser.failureMarked());
        EXPECT_EQ(chooser.toolTip(), expected);
        EXPECT_FALSE(logWindow.isVisible()) << "the log window stays closed";
        chooser.setEditText(c.text + u'1');
        EXPECT_FALSE(chooser.failureMarked()) << "an edit clears the mark";
        EXPECT_NE(chooser.toolTip(), expected);
    }
    // A failing run followed by a good run: the successful run must also clear the mark.
    PtyInstrument instrument({.number = 12});
    choosePort("/dev/ttyUSB7");
    identify();
    ASSERT_TRUE(static_cast<PortComboBox &>(*main->ComboBoxCOM()).failureMarked());
    main->ComboBoxCOM()->lineEdit()->setText(QString::fromStdString(instrument.path()));
    identify();
    EXPECT_FALSE(static_cast<PortComboBox &>(*main->ComboBoxCOM()).failureMarked());
    EXPECT_EQ(value(0), QStringLiteral("ЗЛВ-РДН/12"));
}

TEST_F(WindowAtTheBench, ASymlinkToThePortIsOpenedAsThatPath) {
    PtyInstrument instrument({.number = 4660});
    QTemporaryDir dir;
    // The port is opened through the symlink, and the log line names the link rather than its
    // target.
    const QString link = dir.filePath("ttyV0");
    std::filesystem::create_symlink(instrument.path(), link.toStdString());
    choosePort(link);
    identify();
    EXPECT_EQ(values()[0], QStringLiteral("ЗЛВ-РДН/4660"));
    EXPECT_TRUE(sourceLines().value(0).contains(link));
}

// The naming of the chooser's texts, seen in the paths the window tries to open.
class PortTexts : public MainWindowFixture {};

TEST_F(PortTexts, NameThePortsAsTheChooserShowsThem) {
    // One listed system port with its description, maker, serial and USB ids, added after the 30
    // COM items.
    build({.serialPorts = {{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A7K2", 0x0403, 0x6001}}});
    QComboBox &combo = *main->ComboBoxCOM();
    const struct {
        QString text;
        int index;
        std::string opened;
    } cases[] = {
        {" /tmp/zlv/ttyV0\t", -1, "/tmp/zlv/ttyV0"}, // blanks around a path dropped
        {"COM3", 2, "/dev/ttyS2"},                   // the third item
        {"COM12", -1, "/dev/ttyS0"},                 // typed: the fourth character, as ever
        {"/dev/ttyUSB0", 30, "/dev/ttyUSB0"},        // the listed system port after COM30
    };
    // Opening the list reads it: COM1 to COM30 plus the one system port gives 31 items.
    combo.showPopup();
    combo.hidePopup();
    ASSERT_EQ(combo.count(), 31);
    EXPECT_EQ(combo.itemText(30), "/dev/ttyUSB0");
    // index -1 means the text is typed rather than picked. A typed COMn uses only the fourth
    // character: "COM12" takes '1' and opens /dev/ttyS0, just as "COM3" takes '3' and opens
    // /dev/ttyS2.
    for (const auto &c : cases) {
        openedPorts.clear();
        if (c.index >= 0)
            combo.setCurrentIndex(c.index);
        else {
            combo.setCurrentIndex(-1);
            combo.setEditText(c.text);
        }
        identify();
        EXPECT_EQ(openedPorts, std::vector<std::string>{c.opened}) << c.text.toStdString();
    }

    combo.setCurrentIndex(-1);
    // "COM" has no fourth character, so an error is recorded and nothing is opened.
    combo.setEditText("COM");
    openedPorts.clear();
    identify();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Имя порта «COM» слишком короткое")});
    EXPECT_TRUE(openedPorts.empty());
}

TEST_F(PortTexts, TheListIsReadAnewEachTimeItDropsDownAndKeepsTheTypedText) {
    build({.serialPorts = {{"/dev/ttyACM0"}}});
    QComboBox &combo = *main->ComboBoxCOM();
    // Typed text must survive two drop-downs, and the list is rebuilt each time rather than
    // appended to.
    combo.setEditText("/dev/pts/9");
    combo.showPopup();
    combo.hidePopup();
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(combo.count(), 31) << "not appended twice";
    EXPECT_EQ(combo.currentText(), "/dev/pts/9");
    EXPECT_EQ(combo.itemText(0), "COM1");
    EXPECT_EQ(combo.itemText(29), "COM30");
}

TEST_F(PortTexts, ATextWiderThanTheFieldShowsWholeInTheTooltip) {
    QComboBox &combo = *main->ComboBoxCOM();
    const QString wide = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A7K2-if00-port0");
    // The tooltip shows the full text of a wide entry, while a short text such as COM1 leaves the
    // tooltip empty.
    combo.setEditText(wide);
    EXPECT_EQ(combo.toolTip(), wide);
    combo.setEditText("COM1");
    EXPECT_TRUE(combo.toolTip().isEmpty());
}

TEST_F(MainWindowFixture, ScreenReadersHearTheTableByNameAndItsRowsByTheirLabels) {
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(main->StringGridInfo());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Идентификация прибора"));
    QAccessibleTableInterface *table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    const QStringList labels = {QStringLiteral("Модель прибора"), QStringLiteral("Номер версии ПО"),
                                QStringLiteral("Цифровой идентификатор ПО")};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->rowDescription(row), labels[row]);
        QAccessibleInterface *cell = table->cellAt(row, 1);
        ASSERT_NE(cell, nullptr);
        const auto headers = cell->tableCellInterface()->rowHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0]->text(QAccessible::Name), labels[row]);
        // Header cells come back new and unregistered; registering hands them to Qt to delete.
        for (QAccessibleInterface *header : headers)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
    }

    QAccessibleInterface *chooser = QAccessible::queryAccessibleInterface(main->ComboBoxCOM());
    ASSERT_NE(chooser->focusChild(), nullptr);
    EXPECT_EQ(chooser->focusChild()->text(QAccessible::Name), QStringLiteral("Порт"));
    EXPECT_EQ(main->ComboBoxCOM()->accessibleName(), QStringLiteral("Порт"));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(main.get());
    QStringList exposed;
    // Only the grid, the button and the chooser are exposed as the window's children, in that
    // order.
    for (int i = 0; i < window->childCount(); ++i)
        exposed << window->child(i)->object()->objectName();
    EXPECT_EQ(exposed, (QStringList{"StringGridInfo", "ButtonInit", "ComboBoxCOM"}));
}

TEST_F(MainWindowFixture, QtsOwnTextsAreRussianToo) {
    // The standard context menu of the log's text field must show Russian action texts, which
    // means Qt's own translations are loaded.
    std::unique_ptr<QMenu> menu(logWindow.Memo2()->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("Копировать"))) << texts.join('|').toStdString();
}

} // namespace
} // namespace zlv::testing
