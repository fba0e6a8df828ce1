#pragma once

#include "common/CsvWriter.h"
#include "journal/JournalEntry.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

namespace zlv {

// Journal entries written to a file as CSV, with the same columns as the command line's: whole or
// not at all, so an earlier file at the path stays as it was until the last entry is written.
class JournalCsvFile {
    Q_DECLARE_TR_FUNCTIONS(zlv::JournalCsvFile)
public:
    explicit JournalCsvFile(const QString &path);

    void add(const JournalEntry &entry);
    // What to tell the user when the file was not written, with the system's reason; empty when it was.
    QString finish();

private:
    void writeOut();

    QSaveFile file_;
    CsvWriter csv_;
    bool failed_ = false;
};

} // namespace zlv
