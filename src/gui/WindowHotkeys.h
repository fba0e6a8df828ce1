#pragma once

#include "hotkeys/GlobalHotkeys.h"

#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QShortcut;
class QWidget;

namespace zlv {

// The main window's hot keys: system-wide where the platform gives them, else (and while the
// desktop has not yet granted them, or once it takes them back) shortcuts that work while the
// window has the focus.
class WindowHotkeys : public QObject {
    Q_OBJECT
public:
    struct Key {
        int id;
        QKeyCombination keys;
        QString description;
        // Also a shortcut of the window where the keys are not global; a key taken only so that no
        // other program gets it is not.
        bool inWindow;
    };

    WindowHotkeys(std::unique_ptr<GlobalHotkeys> hotkeys, std::vector<Key> keys, QWidget &window);

    // Asks the platform for every key, in the order given.
    void take();
    // Gives every key back, in the order given.
    void giveBack();
    // Why the keys work only while the window has the focus; no value while they are global.
    std::optional<GlobalHotkeys::NotGlobal> whileFocusedOnly() const;

signals:
    void pressed(int id);
    // From now on the keys work only while the window has the focus, for this reason.
    void nowWhileFocusedOnly(zlv::GlobalHotkeys::NotGlobal why);

private:
    // Off once the keys are global, so that a press is never taken twice.
    void shortcutsWhileFocused(bool on);

    std::unique_ptr<GlobalHotkeys> hotkeys_;
    std::vector<Key> keys_;
    QWidget &window_;
    std::vector<QShortcut *> shortcuts_;
};

} // namespace zlv
