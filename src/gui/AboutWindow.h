#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace zlv {

// "About": the program's name and version, its build date, and the path and SHA-256 of its executable, as
// selectable text, so that the identification tool itself can be checked.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

    // The text shown; the executable is read whole for its hash.
    static QString aboutText();

    QLabel *textLabel() const { return text_; }

private:
    QLabel *text_;
};

} // namespace zlv
