/*
 * Tests the serial port chooser on the main window: which paths identify() opens for a picked or
 * typed text, how the drop-down is refilled with COM1 to COM30 followed by the system's ports, how
 * long texts show in the field and its tooltip, and how the dropped list fits the screen. Each
 * test builds the window with fake serial ports, acts on ComboBoxCOM, then checks openedPorts,
 * errors, item texts, tooltips or geometry, several through the accessibility interfaces a screen
 * reader uses. onThisPlatform picks the Linux or the Windows expectation.
 */
#include "MainWindowFixture.h"

#include "gui/PortComboBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyleOptionViewItem>

namespace zlv::testing {
namespace {

// The naming of the chooser's texts, seen in the paths the window tries to open.
class PortTexts : public MainWindowFixture {};

TEST_F(PortTexts, NameThePortsAsTheChooserShowsThem) {
    const std::string systemPort = onThisPlatform<std::string>("/dev/ttyUSB0", "COM3");
    build({.serialPorts = {{systemPort, "FT232R USB UART", "FTDI", "A7K2", 0x0403, 0x6001}}});
    QComboBox &combo = *main->ComboBoxCOM();
    // Each case gives the text, the item index to pick (or -1 to type the text instead), and the
    // paths expected to be opened on each platform.
    const struct {
        QString text;
        int index;
        std::vector<std::string> onLinux, onWindows;
    } cases[] = {
        // Blanks around a path dropped; Windows opens COM names only.
        {" /tmp/zlv/ttyV0\t", -1, {"/tmp/zlv/ttyV0"}, {}},
        {"COM3", 2, {"/dev/ttyS2"}, {"COM3"}},   // the third item
        {"COM12", -1, {"/dev/ttyS0"}, {"COM1"}}, // typed: the fourth character, as ever
        // The listed system port after COM30, by its own name.
        {QString::fromStdString(systemPort), 30, {"/dev/ttyUSB0"}, {"COM3"}},
    };
    // Dropping the list down reads the ports; 30 COM names plus the one system port make 31 items.
    combo.showPopup();
    combo.hidePopup();
    ASSERT_EQ(combo.count(), 31);
    EXPECT_EQ(combo.itemText(30), QString::fromStdString(systemPort));
    // Traced: "COM3" picked at index 2 opens /dev/ttyS2 on Linux, its number less one; "COM12"
    // typed is read by its fourth character "1", giving /dev/ttyS0 or COM1.
    for (const auto &c : cases) {
        openedPorts.clear();
        if (c.index >= 0)
            combo.setCurrentIndex(c.index);
        else {
            // Clearing the selection first makes the typed text, not an item, the one identify()
            // uses.
            combo.setCurrentIndex(-1);
            combo.setEditText(c.text);
        }
        identify();
        EXPECT_EQ(openedPorts, onThisPlatform(c.onLinux, c.onWindows)) << c.text.toStdString();
    }

    combo.setCurrentIndex(-1);
    // "COM" has no fourth character, so identify() reports it too short and opens nothing.
    combo.setEditText("COM");
    openedPorts.clear();
    identify();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Имя порта «COM» слишком короткое")});
    EXPECT_TRUE(openedPorts.empty());
}

TEST_F(PortTexts, TheListIsReadAnewEachTimeItDropsDownAndKeepsTheTypedText) {
    build({.serialPorts = {{"/dev/ttyACM0"}}});
    QComboBox &combo = *main->ComboBoxCOM();
    combo.setEditText("/dev/pts/9");
    combo.showPopup();
    combo.hidePopup();
    combo.showPopup();
    combo.hidePopup();
    // Two drops with one system port still give 31 items, so the list is rebuilt each time, and
    // the typed text survives the rebuild.
    EXPECT_EQ(combo.count(), 31) << "not appended twice";
    EXPECT_EQ(combo.currentText(), "/dev/pts/9");
    EXPECT_EQ(combo.itemText(0), "COM1");
    EXPECT_EQ(combo.itemText(29), "COM30");
}

TEST_F(PortTexts, ATextWiderThanTheFieldShowsWholeInTheTooltip) {
    QComboBox &combo = *main->ComboBoxCOM();
    const QString wide = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A7K2-if00-port0");
    combo.setEditText(wide);
    // A text wider than the field goes whole into the tooltip; a short one such as "COM1" leaves
    // the tooltip empty.
    EXPECT_EQ(combo.toolTip(), wide);
    combo.setEditText("COM1");
    EXPECT_TRUE(combo.toolTip().isEmpty());
}

// The widest entries the system lists: the channels of a four-channel FTDI converter, and a
// CDC-ACM instrument whose driver gives the longest description and manufacturer.
std::vector<SerialPortInfo> widestPorts() {
    // Each entry gives the path, description, manufacturer, serial number, vendor id and product
    // id.
    return {{onThisPlatform<std::string>("/dev/ttyUSB0", "COM10"), "Quad RS232-HS", "FTDI", "FT6ZR2KX", 0x0403, 0x6011},
            {onThisPlatform<std::string>("/dev/ttyUSB1", "COM11"), "Quad RS232-HS", "FTDI", "FT6ZR2KX", 0x0403, 0x6011},
            {onThisPlatform<std::string>("/dev/ttyACM10", "COM12"), "STM32 Virtual ComPort", "STMicroelectronics",
             "206A36A3524B", 0x0483, 0x5740}};
}

// Run at a scale of 1 and, as WindowAtScale2, of 2.
TEST_F(PortTexts, TheDroppedListShowsEachEntryWholeWithItsDetailsAndStaysOnTheScreen) {
    SCOPED_TRACE("device pixel ratio " + std::to_string(main->devicePixelRatioF()));
    const std::vector<SerialPortInfo> ports = widestPorts();
    build({.serialPorts = ports});
    main->show();
    QComboBox &combo = *main->ComboBoxCOM();
    combo.showPopup();
    QAbstractItemView &list = *combo.view();
    const QRect screen = main->screen()->availableGeometry();
    // The popup's whole frame, not just its list, must lie inside the screen's available area.
    const QRect popup = list.window()->frameGeometry();
    EXPECT_TRUE(screen.contains(popup)) << "the list reaches past the screen";
    // A screen narrower than an entry (the offscreen screen at a scale of 2) cuts it in its middle.
    const bool roomForAll = popup.width() < screen.width();

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->tableInterface(), nullptr);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.font = list.font();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // System ports follow the 30 COM items, so port i sits at row 30 + i.
        const int row = 30 + static_cast<int>(i);
        const QModelIndex index = list.model()->index(row, 0);
        // Scrolling first makes visualRect and the accessible rect describe a row actually shown.
        list.scrollTo(index);
        QAccessibleInterface *entry = accessible->tableInterface()->cellAt(row, 0);
        ASSERT_NE(entry, nullptr);
        const QString path = QString::fromStdString(ports[i].systemPath);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(entry->text(QAccessible::Name), path);
        EXPECT_TRUE(entry->text(QAccessible::Description).startsWith(QString::fromStdString(ports[i].description)))
            << "a screen reader hears the details too";
        const QRect drawn = list.visualRect(index);
        EXPECT_TRUE(list.viewport()->rect().contains(drawn)) << "nothing cut off at the side";
        EXPECT_TRUE(screen.contains(entry->rect()));
        // Its text with the details, as the list draws it, needs no more than the entry has.
        if (roomForAll) {
            // Checked only when the popup is narrower than the screen; otherwise entries may be
            // cut and the popup width is checked below instead.
            EXPECT_LE(list.itemDelegateForIndex(index)->sizeHint(option, index).width(), drawn.width());
        }
    }
    if (!roomForAll) {
        EXPECT_EQ(popup.width(), screen.width()) << "as wide as the screen allows";
    }
    combo.hidePopup();
}

// The line edit's offsets under its left and right text edges, as a screen reader finds them.
std::pair<int, int> visibleOffsets(QLineEdit &edit) {
    // Repainting settles the scroll position before offsets are read.
    edit.repaint(); // where the text scrolls is settled as it is drawn
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    QAccessibleTextInterface &text = *accessible->textInterface();
    const int middle = edit.height() / 2;
    // Probes two pixels inside each text margin at mid-height; offsetAtPoint turns those points
    // into character offsets, so 0 on the left means the start is in view and the text's length on
    // the right means its end is.
    const int left = edit.textMargins().left() + 2;
    const int right = edit.width() - 1 - edit.textMargins().right() - 2;
    return {text.offsetAtPoint(edit.mapToGlobal(QPoint(left, middle))),
            text.offsetAtPoint(edit.mapToGlobal(QPoint(right, middle)))};
}

// Run at a scale of 1 and, as WindowAtScale2, of 2.
TEST_F(PortTexts, TheFieldShowsItsWholeTextOrItsEndWithTheFailureMarkBesideIt) {
    SCOPED_TRACE("device pixel ratio " + std::to_string(main->devicePixelRatioF()));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    auto &chooser = static_cast<PortComboBox &>(*main->ComboBoxCOM());
    QLineEdit &edit = *chooser.lineEdit();
    QPushButton &button = *main->ButtonInit();
    const struct {
        QString text;
        bool whole;
    } cases[] = {
        {"COM30", true},
        {"/dev/pts/1", true},
        {"/dev/ttyUSB10", true},
        {"\\\\.\\COM30", true},
        {"/dev/serial/by-id/usb-FTDI_Quad_RS232-HS_FT6ZR2KX-if03-port0", false},
    };
    // Each case is run unmarked, then again after markFailure, which adds the FailureMark label
    // and puts the text into the tooltip.
    for (const bool marked : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text.toStdString() + (marked ? " marked" : ""));
            chooser.setEditText(c.text);
            if (marked)
                chooser.markFailure(QStringLiteral("Порт %1 не найден: такого устройства в системе нет.").arg(c.text));
            const auto [first, last] = visibleOffsets(edit);
            EXPECT_EQ(last, c.text.size()) << "the end of the text is in view";
            EXPECT_EQ(first == 0, c.whole) << "starts at offset " << first;
            EXPECT_EQ(chooser.toolTip().contains(c.text), !c.whole || marked) << "a cut text shows in the tooltip";
            if (marked) {
                const auto *mark = edit.findChild<QLabel *>(QStringLiteral("FailureMark"));
                ASSERT_NE(mark, nullptr);
                EXPECT_TRUE(mark->isVisible());
                // The offset under the mark's right edge is no greater than the first visible
                // offset, so the mark covers no shown character.
                EXPECT_LE(QAccessible::queryAccessibleInterface(&edit)->textInterface()->offsetAtPoint(
                              edit.mapToGlobal(QPoint(mark->geometry().right(), edit.height() / 2))),
                          first)
                    << "no character under the mark";
                EXPECT_TRUE(edit.rect().contains(mark->geometry()));
            }
            // The field took its room from the button, which still shows its caption whole.
            EXPECT_GE(button.width(), button.sizeHint().width());
            // The button starts three pixels after the chooser's last pixel column.
            EXPECT_EQ(button.x() - (chooser.geometry().right() + 1), 3) << "the gap as drawn";
            EXPECT_TRUE(main->rect().contains(button.geometry()));
        }
    }
    chooser.setEditText(QStringLiteral("COM1"));
    // A short text restores the fixed layout: the field spans x 4 to 72, then the 3-pixel gap puts
    // the button at x 76.
    EXPECT_EQ(chooser.geometry(), QRect(4, 4, 69, 21)) << "back to the drawn field";
    EXPECT_EQ(button.geometry(), QRect(76, 4, 309, 20));
}

TEST_F(PortTexts, TheDropDownShowsEachSystemPortsDetailsAndPutsItsPathIntoTheField) {
    build({.serialPorts = {{"/dev/ttyUSB3", "FT232R USB UART", "FTDI", "A12345", 0x0403, 0x6001},
                           {"/dev/ttyS0", "", "", "", std::nullopt, std::nullopt}}});
    auto &chooser = static_cast<PortComboBox &>(*main->ComboBoxCOM());
    chooser.refreshSystemPorts();
    const int usb = chooser.findText("/dev/ttyUSB3", Qt::MatchExactly);
    ASSERT_GE(usb, 30);
    // Details join description, manufacturer, vendor:product as four hex digits each (0x0403 gives
    // "0403") and the serial, separated by ", ".
    EXPECT_EQ(chooser.itemData(usb, PortComboBox::kDetailsRole).toString(), "FT232R USB UART, FTDI, 0403:6001, A12345");
    EXPECT_EQ(chooser.itemData(chooser.findText("/dev/ttyS0"), PortComboBox::kDetailsRole).toString(), "");
    chooser.setCurrentIndex(usb);
    // Picking the entry puts only its path into the field, not its details.
    EXPECT_EQ(chooser.lineEdit()->text(), "/dev/ttyUSB3");
}

} // namespace
} // namespace zlv::testing
