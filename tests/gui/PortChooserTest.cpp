#include "MainWindowFixture.h"

#include <QComboBox>

namespace zlv::testing {
namespace {

// The naming of the chooser's texts, seen in the paths the window tries to open.
class PortTexts : public MainWindowFixture {};

TEST_F(PortTexts, NameThePortsAsTheChooserShowsThem) {
    const std::string systemPort = onThisPlatform<std::string>("/dev/ttyUSB0", "COM3");
    build({.serialPorts = {{systemPort, "FT232R USB UART", "FTDI", "A7K2", 0x0403, 0x6001}}});
    QComboBox &combo = *main->ComboBoxCOM();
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
    combo.showPopup();
    combo.hidePopup();
    ASSERT_EQ(combo.count(), 31);
    EXPECT_EQ(combo.itemText(30), QString::fromStdString(systemPort));
    for (const auto &c : cases) {
        openedPorts.clear();
        if (c.index >= 0)
            combo.setCurrentIndex(c.index);
        else {
            combo.setCurrentIndex(-1);
            combo.setEditText(c.text);
        }
        identify();
        EXPECT_EQ(openedPorts, onThisPlatform(c.onLinux, c.onWindows)) << c.text.toStdString();
    }

    combo.setCurrentIndex(-1);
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
    EXPECT_EQ(combo.count(), 31) << "not appended twice";
    EXPECT_EQ(combo.currentText(), "/dev/pts/9");
    EXPECT_EQ(combo.itemText(0), "COM1");
    EXPECT_EQ(combo.itemText(29), "COM30");
}

TEST_F(PortTexts, ATextWiderThanTheFieldShowsWholeInTheTooltip) {
    QComboBox &combo = *main->ComboBoxCOM();
    const QString wide = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A7K2-if00-port0");
    combo.setEditText(wide);
    EXPECT_EQ(combo.toolTip(), wide);
    combo.setEditText("COM1");
    EXPECT_TRUE(combo.toolTip().isEmpty());
}

} // namespace
} // namespace zlv::testing
