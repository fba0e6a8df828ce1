/*
 * GUI tests of the port chooser, the identity grid and the log window. The fixture provides a USB
 * serial port with full details and a bare /dev/ttyS0. restart builds a fresh window with no
 * devices, and the first test relies on the last chosen port surviving it.
 */
#include "MainWindowFixture.h"

#include "gui/PortComboBox.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

namespace zlv::testing {
namespace {

class BenchRequests : public MainWindowFixture {
protected:
    BenchRequests()
        : MainWindowFixture(
              TestDevices{.serialPorts = {{"/dev/ttyUSB3", "FT232R USB UART", "FTDI", "A12345", 0x0403, 0x6001},
                                          {"/dev/ttyS0", "", "", "", std::nullopt, std::nullopt}}}) {}

    // The static_cast holds only while the window's chooser is a PortComboBox.
    PortComboBox &chooser() const { return static_cast<PortComboBox &>(*main->ComboBoxCOM()); }
    void restart() { build(TestDevices{}); }
};

TEST_F(BenchRequests, TheLastPortChosenIsRememberedAcrossStarts) {
    EXPECT_EQ(chooser().currentText(), "COM1") << "the first start";
    chooser().setEditText("/dev/ttyUSB7");
    // Identification is what the test performs before restarting, and the typed text must then
    // come back.
    identify();
    restart();
    EXPECT_EQ(chooser().currentText(), "/dev/ttyUSB7");
    // A typed path matches no item, so no item is selected.
    EXPECT_EQ(chooser().currentIndex(), -1);

    // Index 4 is the fifth built-in entry, COM5.
    chooser().setCurrentIndex(4);
    identify();
    restart();
    EXPECT_EQ(chooser().currentText(), "COM5");
    EXPECT_EQ(chooser().currentIndex(), 4) << "a remembered item is chosen again, not typed";
}

TEST_F(BenchRequests, TheDropDownShowsEachSystemPortsDetailsAndPutsItsPathIntoTheField) {
    chooser().refreshSystemPorts();
    const int usb = chooser().findText("/dev/ttyUSB3", Qt::MatchExactly);
    // System ports follow the built-in entries, at index 30 or later.
    ASSERT_GE(usb, 30);
    // Details join description, maker, vendor:product in four hex digits and serial, separated by
    // comma and space. A port with none of them gives an empty string.
    EXPECT_EQ(chooser().itemData(usb, PortComboBox::kDetailsRole).toString(),
              "FT232R USB UART, FTDI, 0403:6001, A12345");
    EXPECT_EQ(chooser().itemData(chooser().findText("/dev/ttyS0"), PortComboBox::kDetailsRole).toString(), "");
    chooser().setCurrentIndex(usb);
    EXPECT_EQ(chooser().lineEdit()->text(), "/dev/ttyUSB3");
}

TEST_F(BenchRequests, TheThreeRowsAreCopiedByTheGridsMenuAndByCtrlShiftC) {
    main->showIdentity({"ЗЛВ-РДН/4660", "V10.20", "365855C93D425F2EAA3A55EEB4813D26"});
    const QString expected = QStringLiteral("Модель прибора\tЗЛВ-РДН/4660\nНомер версии ПО\tV10.20\n"
                                            "Цифровой идентификатор ПО\t365855C93D425F2EAA3A55EEB4813D26\n");
    main->show();
    // The shortcut reaches the grid only while the window is active, so the test waits for that
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Clearing first keeps an earlier clipboard text from passing the check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(main->StringGridInfo(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    main->showIdentity({" ", " ", " "});
    QGuiApplication::clipboard()->clear();
    // Emitting the signal opens the menu as a right-click would; the menu is then found among the
    // window's children.
    emit main->StringGridInfo()->customContextMenuRequested(QPoint(10, 10));
    QMenu *menu = main->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr) << "no menu on a right-click";
    ASSERT_EQ(menu->actions().size(), 3) << "copy, the journal, about";
    // The first action is copy.
    menu->actions().front()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Модель прибора\t\nНомер версии ПО\t\nЦифровой идентификатор ПО\t\n"))
        << "a blank cell copies as nothing";
    menu->close();
}

TEST_F(BenchRequests, TheChooserIsAnnouncedAsPort) {
    QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(main->ComboBoxCOM());
    ASSERT_NE(combo, nullptr);
    const auto labels = combo->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << "no label relation";
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("Порт"));
    QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(main->ComboBoxCOM()->lineEdit());
    EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("Порт"));
}

TEST_F(BenchRequests, TheLogIsSavedFromTheLogWindowsMenu) {
    logWindow.appendLine("12:00:00 first line");
    // ␀ is a visible symbol, not a zero byte, and must be saved as written.
    logWindow.appendLine(QStringLiteral("второй ␀ line"));
    std::unique_ptr<QMenu> menu(logWindow.createLogMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_FALSE(menu->actions().back()->text().isEmpty()) << "the save entry ends the menu";
    const QString path = settingsDir.filePath("log.txt");
    // saveLog returns an empty string on success and a message on failure, as the missing folder
    // below shows.
    ASSERT_EQ(logWindow.saveLog(path), QString());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The file's first line records when it was saved, so the comparison starts after it.
    EXPECT_EQ(text.mid(text.indexOf(u'\n') + 1), QStringLiteral("12:00:00 first line\nвторой ␀ line\n"))
        << "after the line saying when it was saved";
    EXPECT_NE(logWindow.saveLog(settingsDir.filePath("no-such-folder/log.txt")), QString());
}

// At a scale of 2 the drawn 501 x 555 would not fit a small screen.
TEST_F(BenchRequests, TheLogWindowFitsTheScreen) {
    SCOPED_TRACE("device pixel ratio " + std::to_string(main->devicePixelRatioF()));
    logWindow.showOnce(*main);
    const QRect room = main->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(logWindow.frameGeometry()))
        << logWindow.frameGeometry().width() << "x" << logWindow.frameGeometry().height() << " on " << room.width()
        << "x" << room.height();
    // The text area is 4 pixels narrower and 2 lower than the window.
    EXPECT_EQ(logWindow.Memo2()->size(), logWindow.size() - QSize(4, 2)) << "the text fills the window";
}

} // namespace
} // namespace zlv::testing
