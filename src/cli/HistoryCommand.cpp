/*
 * Prints the journal for --history. runHistory opens the journal read-only through readJournal. It
 * then either reports whether the chain is whole, or walks the entries that match the number and
 * date filters and turns each into a tab-separated line, a compact JSON object or a CSV row.
 * Output is collected and written 256 entries at a time. The exit code is 0 when the journal is
 * whole or at least one entry was printed, 1 otherwise, and 3 when a JournalError occurs.
 */
#include "cli/HistoryCommand.h"

#include "cli/CommandLineJournal.h"
#include "cli/ExitCode.h"
#include "cli/JsonTime.h"
#include "cli/Output.h"
#include "common/CsvWriter.h"
#include "journal/Journal.h"
#include "journal/JournalColumns.h"
#include "present/TextHelpers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>

namespace zlv {

namespace {

constexpr qint64 kBatch = 256;

// JournalTime is built from milliseconds since the epoch, so the QDateTime's zone matters only
// through the instant it names.
JournalTime journalTime(const QDateTime &time) {
    return JournalTime(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

QString shownTime(const JournalEntry &entry) {
    return shownEntryTime(entry.time);
}

QString textLine(const JournalEntry &entry) {
    QStringList cells{QString::number(entry.id), shownTime(entry), utf8(entry.source)};
    // A note entry has noteOn set and prints 'on N' and its text in place of the instrument's
    // cells; either way, the operator's name comes last.
    if (entry.noteOn) {
        cells << QStringLiteral("on %1").arg(*entry.noteOn) << utf8(entry.note);
    } else {
        // The port cell shows the port, or the address when the port is empty.
        cells << utf8(entry.model) << utf8(entry.version) << utf8(entry.identifier) << utf8(entry.number)
              << utf8(entry.port.empty() ? entry.address : entry.port);
    }
    cells << utf8(entry.stamp.operatorName);
    for (QString &cell : cells)
        cell = oneLine(cell);
    return cells.join(u'\t');
}

QJsonObject jsonObject(const JournalEntry &entry) {
    const std::vector<std::string> &columns = journalColumns();
    const std::vector<std::string> cells = journalCells(entry, shownTime(entry).toStdString());
    QJsonObject object;
    // Each journal column becomes a string member named after it, so the JSON carries the same
    // cells as the CSV. id and note_on are then added as numbers, with note_on null for entries
    // that have none.
    for (std::size_t index = 0; index < columns.size(); ++index)
        object.insert(utf8(columns[index]), utf8(cells[index]));
    object.insert(QStringLiteral("id"), static_cast<qint64>(entry.id));
    object.insert(QStringLiteral("note_on"),
                  entry.noteOn ? QJsonValue(static_cast<qint64>(*entry.noteOn)) : QJsonValue());
    return object;
}

int printVerification(const Journal &journal, bool json) {
    const JournalVerification result = journal.verify();
    if (json) {
        const bool broken = result.firstBroken.has_value();
        printLine(QString::fromUtf8(
            QJsonDocument(QJsonObject{
                              {QStringLiteral("whole"), !broken},
                              {QStringLiteral("entries"), static_cast<qint64>(result.entries)},
                              {QStringLiteral("first_broken"),
                               broken ? QJsonValue(static_cast<qint64>(*result.firstBroken)) : QJsonValue()},
                              {QStringLiteral("problem"), broken ? QJsonValue(utf8(result.problem)) : QJsonValue()},
                          })
                .toJson(QJsonDocument::Compact)));
    } else if (result.firstBroken) {
        printLine(QStringLiteral("broken at entry %1: %2").arg(*result.firstBroken).arg(utf8(result.problem)));
    } else {
        printLine(QStringLiteral("whole: %1 entries").arg(result.entries));
    }
    // A broken chain gives exit 1, not 3: the journal was read, but it is not whole.
    return result.firstBroken ? kExitNothing : kExitFound;
}

} // namespace

int runHistory(const CommandLineRequest &request) {
    try {
        const std::unique_ptr<const Journal> opened = readJournal(request);
        if (!opened)
            return kExitNothing;
        const Journal &journal = *opened;
        if (request.verify)
            return printVerification(journal, request.json);

        JournalFilter filter;
        if (request.number)
            filter.number = request.number->toStdString();
        if (request.since)
            filter.since = journalTime(*request.since);
        if (request.until)
            filter.until = journalTime(*request.until);
        CsvWriter csv;
        // The header row goes in before any entry, so the final writeOut prints it even when no
        // entry matches.
        if (request.csv)
            csv.addRow(journalColumns());
        QStringList lines;
        // Written out a batch at a time: a flush per entry would cost more than the entry.
        const auto writeOut = [&] {
            if (request.csv)
                printBytes(QByteArray::fromStdString(csv.take()));
            else if (!lines.isEmpty())
                printLine(lines.join(u'\n'));
            lines.clear();
        };
        qint64 printed = 0;
        journal.visit(filter, [&](const JournalEntry &entry) {
            if (request.csv)
                csv.addRow(journalCells(entry, shownTime(entry).toStdString()));
            else if (request.json)
                lines << QString::fromUtf8(QJsonDocument(jsonObject(entry)).toJson(QJsonDocument::Compact));
            else
                lines << textLine(entry);
            // With 600 matching entries, output is written after the 256th and the 512th entry,
            // and the last 88 go out with the writeOut after visit.
            if (++printed % kBatch == 0)
                writeOut();
        });
        writeOut();
        // printed counts entries only, so a CSV run that printed just its header still exits with
        // 1.
        return printed > 0 ? kExitFound : kExitNothing;
    } catch (const JournalError &error) {
        printError(QString::fromUtf8(error.what()));
        // A JournalError thrown anywhere in the block, including when the file is opened, prints
        // its message and gives exit 3.
        return kExitRefused;
    }
}

} // namespace zlv
