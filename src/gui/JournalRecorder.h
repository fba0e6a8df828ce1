#pragma once

#include "identify/IdentificationOutcome.h"
#include "journal/Journal.h"
#include "journal/NetworkJournal.h"
#include "reports/listener/ReportPipeline.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

namespace zlv {

// What the window records in the journal: each press that named an instrument, and each networked
// instrument's first shown report and each change of its identity, through the same core as the
// command line. The writing runs on a thread of its own, in the order asked, so that a journal
// locked by another program for its whole busy time-out never holds up the window. A journal that
// cannot be opened or written never stops an identification: the first failure is said
// (problemFound), later ones are not; the file is left as it is, and one that could not be opened
// is tried again at most every kRetryMs.
class JournalRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRetryMs = 10000;

    // Records in the journal at `path` (UTF-8). The executable's SHA-256 that every entry carries
    // is read at the first entry, on the writing thread.
    explicit JournalRecorder(std::string path, QObject *parent = nullptr);
    // Writes what was asked for before it goes.
    ~JournalRecorder() override;

    // Opens the journal and reads what it last recorded of networked instruments, on the writing
    // thread: tens of milliseconds on a journal of a million entries. Called once problemFound is
    // connected, since a journal that cannot be opened is said only once.
    void openSoon();

    // The operator of the entries from now on; empty is allowed.
    void setOperator(const QString &name);

    void recordIdentification(const IdentificationOutcome &outcome);
    // A report the tick read; a shown one is recorded at the tick's end when it is new or changed.
    void offer(const ProcessedReport &report);
    void flush();

    // Returns once everything asked for until now is written, or has failed.
    void waitUntilWritten();

    const std::string &path() const { return path_; }

signals:
    void recorded();
    // The first time the journal could not be opened or written, and why.
    void problemFound(const QString &problem);

private:
    struct Offer {
        std::string sender;
        std::string number;
        IdentityTriple identity;
        JournalTime time;
    };

    // The rest runs on the writing thread only.
    template <class Job> void post(Job &&job);
    // Posts a job that writes to the open journal; a failure is said as fail() says it.
    template <class Job> void write(Job &&job);
    bool open();
    void fail(const std::exception &error);

    const std::string path_;
    QThread thread_;
    QObject writer_;
    std::vector<Offer> offers_;

    QString operator_;
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<NetworkJournal> network_;
    bool problemSaid_ = false;
    // Whether the network journal has this run's stamp with the operator as it is now.
    bool networkStamped_ = false;
    QElapsedTimer lastFailure_;
};

} // namespace zlv
