#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>

namespace zlv {

// The port chooser: its fixed items "COM1" to "COM30", then the serial ports present on the
// system by path, listed anew each time the list drops down. A text wider than the field shows
// whole in the tooltip.
class PortComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PortComboBox(QWidget *parent = nullptr);

    // Gives the system's serial port paths; none until set.
    void setSystemPorts(std::function<QStringList()> listPorts) { listPorts_ = std::move(listPorts); }
    // Puts the system's ports after the fixed items, keeping the chosen item or the typed text.
    void refreshSystemPorts();

    void showPopup() override;

private:
    void updateToolTip(const QString &text);

    std::function<QStringList()> listPorts_;
};

} // namespace zlv
