#pragma once

#include "gui/BenchSession.h"
#include "gui/PortComboBox.h"
#include "gui/TFBench.h"
#include "gui/TFMain.h"
#include "gui/TFNetwork.h"
#include "gui/TFTest.h"
#include "gui/WindowSession.h"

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
        : session(logWindow, networkWindow, std::move(devices), reportError),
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
    }

    TFTest logWindow;
    TFNetwork networkWindow;
    WindowSession session;
    BenchSession bench;
    TFBench benchWindow;
    TFMain mainWindow;
};

} // namespace zlv
