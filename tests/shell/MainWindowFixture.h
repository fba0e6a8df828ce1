/*
 * Builds a TFMain main window with a TFTest log window and a fake hot-key service, and records
 * error messages instead of showing boxes. The constructor moves the FakeGlobalHotkeys into TFMain
 * through MainWindowServices, but first keeps a raw pointer so tests can call press on it. Each
 * register and unregister request is written as text into hotkeyCalls.
 */
#pragma once

#include "shell/TFMain.h"
#include "shell/TFTest.h"

#include <QApplication>
#include <QStringList>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace zlv::testing {

// Hot keys that succeed, remember what was asked and are pressed by the test.
class FakeGlobalHotkeys : public GlobalHotkeys {
public:
    explicit FakeGlobalHotkeys(bool global, std::vector<std::string> &calls) : global_(global), calls_(calls) {}
    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override {
        // Recorded as, for example, "register 3 <modifier bits> <key code>", so tests can compare
        // whole strings.
        calls_.push_back("register " + std::to_string(id) + " " + std::to_string(modifiers.toInt()) + " " +
                         std::to_string(key));
        return true;
    }
    void unregisterHotkey(int id) override { calls_.push_back("unregister " + std::to_string(id)); }
    bool isGlobal() const override { return global_; }
    void press(int id) { emit hotkeyPressed(id); }

private:
    bool global_;
    std::vector<std::string> &calls_;
};

// A main window and log window built with fakes; error boxes are recorded, not shown.
class MainWindowFixture : public ::testing::Test {
protected:
    explicit MainWindowFixture(bool globalHotkeys = true) {
        auto hotkeys = std::make_unique<FakeGlobalHotkeys>(globalHotkeys, hotkeyCalls);
        // Taken before the move. It stays valid only while main owns the object.
        fakeHotkeys = hotkeys.get();
        main = std::make_unique<TFMain>(
            logWindow, MainWindowServices{std::move(hotkeys), [this](const QString &m) { errors << m; }});
    }

    // Text of column 1 in the given row of the info grid.
    QString value(int row) const { return main->StringGridInfo()->item(row, 1)->text(); }

    // Declared before main, so main is destroyed first and can still use the log window and these
    // recorders while it goes.
    std::vector<std::string> hotkeyCalls;
    QStringList errors;
    TFTest logWindow;
    FakeGlobalHotkeys *fakeHotkeys = nullptr;
    std::unique_ptr<TFMain> main;
};

} // namespace zlv::testing
