#pragma once

#include "gui/BenchSession.h"
#include "gui/PortComboBox.h"
#include "gui/TFBench.h"
#include "gui/TFJournal.h"
#include "gui/TFMain.h"
#include "gui/TFNetwork.h"
#include "gui/TFTest.h"
#include "gui/WindowSession.h"
#include "present/JournalSetup.h"

namespace zlv {

// What the bench is built on: its own device facilities and the system's device events.
struct BenchServices {
    DeviceServices devices;
    WatchDevices watchDevices;
};

// The program's windows and their sessions, made and joined as the program makes them. The main
// window goes first, so whatever it started ends before the sessions do.
struct AnalyserWindows {
    AnalyserWindows(DeviceServices devices, std::unique_ptr<GlobalHotkeys> hotkeys, const ErrorReporter &reportError,
                    BenchServices benchServices)
        : session(logWindow, networkWindow, journalWindow, std::move(devices), defaultJournalPath().toStdString(),
                  reportError),
          bench(std::move(benchServices.devices), benchServices.watchDevices, reportError), benchWindow(bench),
          mainWindow({std::move(hotkeys), reportError}) {
        session.attach(mainWindow);
        QObject::connect(&mainWindow, &TFMain::showBenchRequested, &benchWindow,
                         [this] { benchWindow.showOnce(mainWindow); });
        // The chooser's list of the system's ports follows the ports as they come and go.
        QObject::connect(&bench, &BenchSession::serialPortsChanged, &mainWindow, [this] {
            if (auto *chooser = qobject_cast<PortComboBox *>(mainWindow.ComboBoxCOM()))
                chooser->refreshSystemPorts();
        });
        // What the bench finds is recorded as a press's find is.
        QObject::connect(&bench, &BenchSession::instrumentFound, &session, &WindowSession::recordIdentification);
    }

    TFTest logWindow;
    TFNetwork networkWindow;
    TFJournal journalWindow;
    WindowSession session;
    BenchSession bench;
    TFBench benchWindow;
    TFMain mainWindow;
};

} // namespace zlv
