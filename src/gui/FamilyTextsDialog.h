#pragma once

#include "common/InstrumentFamily.h"

#include <QDialog>

class QLineEdit;

namespace zlv {

// The texts the laboratory enters once per instrument family for the verification record: the
// software's identification name and the algorithm of its digital identifier. Opens with what is
// kept; OK keeps what the fields hold, for the window and the command line alike.
class FamilyTextsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FamilyTextsDialog(QWidget *parent = nullptr);

    QLineEdit *nameField(InstrumentFamily family) const;
    QLineEdit *algorithmField(InstrumentFamily family) const;

    void accept() override;

private:
    struct Fields {
        QLineEdit *name = nullptr;
        QLineEdit *algorithm = nullptr;
    };
    const Fields &fields(InstrumentFamily family) const;

    Fields first_;
    Fields second_;
};

} // namespace zlv
