/*
 * The console control handler runs on a thread the system starts, so it reaches the live watch
 * through a mutex-guarded pointer and only queues onRequest_ onto the event loop. For close,
 * logoff and shutdown it then blocks on a manual-reset event that the destructor sets, holding off
 * the process's end until the watch has been torn down.
 */
#include "termination/windows/ConsoleTermination.h"

#include <QMetaObject>

#include <mutex>

#include <windows.h>

namespace zlv {

namespace {

std::mutex currentMutex;
ConsoleTermination *current = nullptr;
// Set when the watch ends; lives as long as the process.
const HANDLE watchEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);

// FALSE passes the event on to the next handler, as for event types not listed here or when no
// watch is live.
BOOL WINAPI handleControl(DWORD type) {
    const bool closing = type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT;
    if (!closing && type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    {
        std::scoped_lock lock(currentMutex);
        if (!current)
            return FALSE;
        current->post();
    }
    // Up to 4 s for the destructor to set the event; returning earlier lets the system end the
    // process.
    if (closing && watchEnded)
        WaitForSingleObject(watchEnded, 4000);
    return TRUE;
}

} // namespace

ConsoleTermination::ConsoleTermination(std::function<void()> onRequest) : onRequest_(std::move(onRequest)) {
    // Manual reset: a new watch clears what an earlier watch set, so the handler waits again.
    if (watchEnded)
        ResetEvent(watchEnded);
    std::scoped_lock lock(currentMutex);
    current = this;
    SetConsoleCtrlHandler(handleControl, TRUE);
}

// The handler is removed before current is cleared, then the event releases a handler still
// waiting.
ConsoleTermination::~ConsoleTermination() {
    SetConsoleCtrlHandler(handleControl, FALSE);
    std::scoped_lock lock(currentMutex);
    current = nullptr;
    if (watchEnded)
        SetEvent(watchEnded);
}

void ConsoleTermination::post() {
    // Queued, so onRequest_ runs later on the thread this object lives on, not on the handler's
    // thread.
    QMetaObject::invokeMethod(
        this, [this] { onRequest_(); }, Qt::QueuedConnection);
}

} // namespace zlv
