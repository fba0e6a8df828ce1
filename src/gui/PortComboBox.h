#pragma once

#include <QAction>
#include <QComboBox>
#include <QStringList>

#include <functional>

namespace zlv {

// A serial port present on the system: the path the chooser's text takes, and what the list shows
// after it (description, VID:PID, serial number).
struct SystemPort {
    QString path;
    QString details;
};

// The port chooser: its fixed items "COM1" to "COM30", then the serial ports present on the
// system, listed anew each time the list drops down, each shown with its details while the text
// put into the field stays its path. A text wider than the field shows whole in the tooltip.
class PortComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kDetailsRole = Qt::UserRole + 1;

    explicit PortComboBox(QWidget *parent = nullptr);

    // Gives the system's serial ports; none until set.
    void setSystemPorts(std::function<QList<SystemPort>()> listPorts) { listPorts_ = std::move(listPorts); }
    // Puts the system's ports after the fixed items, keeping the chosen item or the typed text.
    void refreshSystemPorts();

    void showPopup() override;

    // Marks the chooser as the port that failed, the reason in its tooltip, until the text is
    // edited or clearFailure is called.
    void markFailure(const QString &reason);
    void clearFailure();
    bool failureMarked() const { return !failure_.isEmpty(); }

private:
    void updateToolTip(const QString &text);

    std::function<QList<SystemPort>()> listPorts_;
    QAction *failureMark_ = nullptr;
    QString failure_;
};

} // namespace zlv
