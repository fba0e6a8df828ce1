/*
 * Saves a journal entry's record as a PDF and opens it with the system's handler for the file.
 * saveAndOpenRecord refuses notes, asks for a path in the documents folder named after the entry's
 * id, and passes it to writeAndOpenRecord, whose empty result means success.
 */
#include "gui/RecordFile.h"

#include "gui/ErrorBox.h"
#include "record/RecordPdf.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace zlv {

namespace {

// A free tr under the "zlv::RecordFile" context, so these texts are translated as one group.
QString tr(const char *text) {
    return QCoreApplication::translate("zlv::RecordFile", text);
}

} // namespace

QString writeAndOpenRecord(const JournalEntry &entry, const QString &path) {
    if (QString problem = writeRecordPdf(entry, path); !problem.isEmpty())
        return problem;
    // When no viewer opens, the written file still stays, and the message says where it is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return tr("The record %1 is written, but no program to show it was found").arg(QDir::toNativeSeparators(path));
    return {};
}

void saveAndOpenRecord(QWidget *parent, const JournalEntry &entry) {
    if (entry.noteOn) {
        showErrorBox(tr("Entry %1 is a note: a record is made of an identification").arg(entry.id));
        return;
    }
    const QString suggested =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + tr("record-%1.pdf").arg(entry.id);
    const QString path = QFileDialog::getSaveFileName(parent, tr("Save the record"), suggested, tr("PDF (*.pdf)"));
    // A cancelled dialog gives an empty path and ends here without a message.
    if (path.isEmpty())
        return;
    if (const QString problem = writeAndOpenRecord(entry, path); !problem.isEmpty())
        showErrorBox(problem);
}

} // namespace zlv
