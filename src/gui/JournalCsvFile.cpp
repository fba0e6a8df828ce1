#include "gui/JournalCsvFile.h"

#include "journal/JournalColumns.h"
#include "present/TextHelpers.h"

namespace zlv {

namespace {
// Bytes gathered before they are written.
constexpr std::size_t kChunk = std::size_t{64} * 1024;
} // namespace

JournalCsvFile::JournalCsvFile(const QString &path) : file_(path) {
    failed_ = !file_.open(QIODevice::WriteOnly);
    csv_.addRow(journalColumns());
}

void JournalCsvFile::add(const JournalEntry &entry) {
    csv_.addRow(journalCells(entry, shownEntryTime(entry.time).toStdString()));
    if (csv_.pending() >= kChunk)
        writeOut();
}

void JournalCsvFile::writeOut() {
    const std::string bytes = csv_.take();
    if (!failed_ && file_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        failed_ = true;
}

QString JournalCsvFile::finish() {
    writeOut();
    // What is still buffered goes out at the flush, whose failure commit() would not count.
    if (!failed_ && file_.flush() && file_.commit())
        return {};
    QString reason = file_.errorString();
    // Windows' own texts end with a full stop.
    if (reason.endsWith(u'.'))
        reason.chop(1);
    file_.cancelWriting();
    return tr("The entries could not be exported to %1: %2.").arg(file_.fileName(), reason);
}

} // namespace zlv
