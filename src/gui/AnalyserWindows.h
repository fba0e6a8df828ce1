#pragma once

#include "gui/TFJournal.h"
#include "gui/TFMain.h"
#include "gui/TFNetwork.h"
#include "gui/TFTest.h"
#include "gui/WindowSession.h"
#include "present/JournalSetup.h"

namespace zlv {

// The program's windows and their session, made and joined as the program makes them. The main
// window goes first, so whatever it started ends before the session does.
struct AnalyserWindows {
    AnalyserWindows(DeviceServices devices, std::unique_ptr<GlobalHotkeys> hotkeys, const ErrorReporter &reportError)
        : session(logWindow, networkWindow, journalWindow, std::move(devices), defaultJournalPath().toStdString(),
                  reportError),
          mainWindow({std::move(hotkeys), reportError}) {
        session.attach(mainWindow);
    }

    TFTest logWindow;
    TFNetwork networkWindow;
    TFJournal journalWindow;
    WindowSession session;
    TFMain mainWindow;
};

} // namespace zlv
