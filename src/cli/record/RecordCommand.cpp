#include "cli/record/RecordCommand.h"

#include "cli/CommandLineJournal.h"
#include "cli/CommandLineRequest.h"
#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "journal/Journal.h"
#include "present/HandlerGuard.h"
#include "record/RecordPdf.h"

#include <QGuiApplication>

namespace zlv {

namespace {

int writeRecord(const CommandLineRequest &request) {
    try {
        const std::unique_ptr<const Journal> journal = readJournal(request);
        if (!journal)
            return kExitNothing;
        const std::optional<JournalEntry> entry = journal->find(request.recordId);
        if (!entry) {
            printError(QStringLiteral("the journal has no entry %1").arg(request.recordId));
            return kExitNothing;
        }
        if (entry->noteOn) {
            printError(QStringLiteral("entry %1 is a note on entry %2: a record is made of an identification")
                           .arg(entry->id)
                           .arg(*entry->noteOn));
            return kExitNothing;
        }
        const QString problem = writeRecordPdf(*entry, request.pdfFile);
        if (!problem.isEmpty()) {
            printError(problem);
            return kExitRefused;
        }
        return kExitFound;
    } catch (const JournalError &error) {
        printError(QString::fromUtf8(error.what()));
        return kExitRefused;
    }
}

// Qt's own notes on the session it draws in (no runtime folder under cron, say) are no problem of
// the record's: stderr keeps to the command's problems, and to Qt's errors.
QtMessageHandler qtHandler = nullptr;

void quietQtWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (qtHandler && (type == QtCriticalMsg || type == QtFatalMsg))
        qtHandler(type, context, message);
}

} // namespace

int runRecordCommand(int argc, char **argv) {
    qtHandler = qInstallMessageHandler(quietQtWarnings);
    // Whatever the environment asks for: a script has no display to give it.
    qputenv("QT_QPA_PLATFORM", ZLV_RECORD_PLATFORM);
    QGuiApplication app(argc, argv);
    int exitCode = kExitRefused;
    runGuarded(printError, [&] {
        try {
            exitCode = writeRecord(parseCommandLine(QCoreApplication::arguments().mid(1)));
        } catch (const CommandLineError &error) {
            // The command line's own parse took it first; this one sees the same arguments.
            printError(error.message);
            exitCode = kExitUsage;
        }
    });
    return exitCode;
}

} // namespace zlv
