/*
 * Builds the About dialog around one label whose text aboutText() makes once, at construction:
 * name and version, build date, the executable's path and its SHA-256. The label is plain,
 * selectable text, and an OK button closes the dialog by accepting it.
 */
#include "gui/AboutWindow.h"

#include "gui/WindowLook.h"
#include "present/JournalSetup.h"
#include "present/ProgramVersion.h"
#include "present/TextHelpers.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace zlv {

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent), text_(new QLabel(aboutText(), this)) {
    setWindowTitle(tr("About"));
    applyWindowLook(*this);
    // Plain text, so nothing in a path or an error message is taken for rich-text markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
}

QString AboutWindow::aboutText() {
    QString sha256;
    // A std::runtime_error from hashing does not stop the dialog; the error's text is shown in
    // place of the digest.
    try {
        sha256 = executableSha256();
    } catch (const std::runtime_error &error) {
        sha256 = tr("could not be read: %1").arg(QString::fromUtf8(error.what()));
    }
    const std::string_view built = programBuildDate();
    return QStringList{programNameAndVersion(), tr("Build date: %1").arg(utf8(std::string(built))),
                       tr("Executable: %1").arg(QCoreApplication::applicationFilePath()),
                       tr("SHA-256 of the executable: %1").arg(sha256)}
        .join(u'\n');
}

} // namespace zlv
