#pragma once

#include "gui/BenchSession.h"
#include "gui/BenchTableModel.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QTableView;

namespace zlv {

// The bench window: one row per present serial port, converter channel and HID instrument, what
// was identified there and how it went; "identify all", a row alone (its button, or a double
// click), and "identify on arrival". Hidden until asked for; closing only hides it.
class TFBench : public QWidget {
    Q_OBJECT
public:
    explicit TFBench(BenchSession &session, QWidget *parent = nullptr);

    // Shows the window; the first time it is centred on `anchor`, later it keeps its place.
    void showOnce(const QWidget &anchor);

    QTableView *GridBench() const { return view_; }
    QPushButton *ButtonIdentifyAll() const { return identifyAll_; }
    QPushButton *ButtonIdentifyRow() const { return identifyRow_; }
    QCheckBox *CheckIdentifyOnArrival() const { return onArrival_; }

private:
    void identifyCurrentRow();

    BenchSession &session_;
    BenchTableModel model_;
    QTableView *view_;
    QPushButton *identifyAll_;
    QPushButton *identifyRow_;
    QCheckBox *onArrival_;
    bool placed_ = false;
};

} // namespace zlv
