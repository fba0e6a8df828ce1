/*
 * Runs Identification::run on a QThread created for each start, and posts everything back as
 * queued calls on this object. Each run takes a number from run_, and a posted call delivers only
 * while that number is still current. wait bumps run_, so a run that was waited for has its queued
 * results dropped. The final post reaps the thread before it calls finished or failed.
 */
#include "gui/IdentificationWorker.h"

#include <QThread>

#include <exception>
#include <utility>

namespace zlv {

IdentificationWorker::IdentificationWorker(Identification &identification, QObject *parent)
    : QObject(parent), identification_(identification) {}

IdentificationWorker::~IdentificationWorker() {
    wait();
}

void IdentificationWorker::start(const PortChoice &choice, LineSink logWindowLine, Finished finished, Failed failed) {
    // A second start while a thread exists is ignored, not queued.
    if (thread_)
        return;
    // Results are posted to this object: they arrive in order, and not at all once it is gone or
    // has been waited for.
    const unsigned run = ++run_;
    thread_ = QThread::create([this, run, choice, logWindowLine = std::move(logWindowLine),
                               finished = std::move(finished), failed = std::move(failed)] {
        const auto post = [this, run](auto deliver) {
            QMetaObject::invokeMethod(
                this,
                [this, run, deliver = std::move(deliver)] {
                    if (run == run_)
                        deliver();
                },
                Qt::QueuedConnection);
        };
        try {
            IdentificationOutcome outcome = identification_.run(choice, [&](const std::string &line) {
                post([logWindowLine, text = QString::fromStdString(line)] { logWindowLine(text); });
            });
            post([this, finished, outcome = std::move(outcome)] {
                // This joins the thread, which has nothing left to do after this post, and frees
                // it, so isRunning is already false inside finished.
                reap();
                finished(outcome);
            });
        } catch (const std::exception &error) {
            post([this, failed, message = QString::fromUtf8(error.what())] {
                reap();
                failed(message);
            });
        } catch (...) {
            post([this, failed] {
                reap();
                // An exception that does not derive from std::exception is reported with an empty
                // message.
                failed(QString());
            });
        }
    });
    thread_->start();
}

void IdentificationWorker::wait() {
    reap();
    // The bump comes after reap, so results the ended run queued before the join are dropped as
    // well.
    ++run_;
}

void IdentificationWorker::reap() {
    if (!thread_)
        return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

} // namespace zlv
