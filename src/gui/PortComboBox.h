#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>

class QLabel;

namespace zlv {

class PortListDelegate;

// A serial port present on the system: the path the chooser's text takes, and what the list shows
// after it (description, VID:PID, serial number).
struct SystemPort {
    QString path;
    QString details;
};

// The port chooser: its fixed items "COM1" to "COM30", then the serial ports present on the
// system, listed anew each time the list drops down, each shown with its details while the text
// put into the field stays its path. The list drops down as wide as its widest entry (within the
// screen); a text wider than the field shows its end, and whole in the tooltip.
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
    // edited or clearFailure is called. The mark sits before the text, which moves aside for it.
    void markFailure(const QString &reason);
    void clearFailure();
    bool failureMarked() const { return !failure_.isEmpty(); }

    // How wide the chooser must be to show its whole text, and the failure mark beside it.
    int wholeTextWidth() const;

signals:
    // Enter with no modifier in the field: the user asks for this port.
    void entered();
    // The text or the mark changed what wholeTextWidth() gives.
    void wholeTextWidthChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPopupWidth();
    void placeFailureMark();
    void updateToolTip();

    std::function<QList<SystemPort>()> listPorts_;
    PortListDelegate *rows_;
    QLabel *failureMark_ = nullptr;
    QString failure_;
};

} // namespace zlv
