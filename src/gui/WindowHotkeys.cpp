/*
 * Connects the platform's hot keys to one `pressed(id)` signal, fed either by the global back end
 * or by shortcuts on the window. When the back end is not global from the start, or reports
 * `globalLost`, window shortcuts are made once and enabled; `globalGained` disables them, so a
 * press is not taken twice. `take` and `giveBack` register and unregister every key with the back
 * end.
 */
#include "gui/WindowHotkeys.h"

#include <QShortcut>
#include <QWidget>

#include <utility>

namespace zlv {

WindowHotkeys::WindowHotkeys(std::unique_ptr<GlobalHotkeys> hotkeys, std::vector<Key> keys, QWidget &window)
    : hotkeys_(std::move(hotkeys)), keys_(std::move(keys)), window_(window) {
    connect(hotkeys_.get(), &GlobalHotkeys::hotkeyPressed, this, &WindowHotkeys::pressed);
    connect(hotkeys_.get(), &GlobalHotkeys::globalLost, this, [this] { shortcutsWhileFocused(true); });
    connect(hotkeys_.get(), &GlobalHotkeys::globalGained, this, [this] { shortcutsWhileFocused(false); });
    // When the constructor emits `nowWhileFocusedOnly`, nothing is connected to it yet, so
    // `whileFocusedOnly` lets a later listener ask.
    if (!hotkeys_->isGlobal())
        shortcutsWhileFocused(true);
}

void WindowHotkeys::take() {
    for (const Key &key : keys_)
        hotkeys_->registerHotkey(key.id, key.keys.keyboardModifiers(), key.keys.key(), key.description);
}

void WindowHotkeys::giveBack() {
    for (const Key &key : keys_)
        hotkeys_->unregisterHotkey(key.id);
}

void WindowHotkeys::shortcutsWhileFocused(bool on) {
    for (QShortcut *shortcut : shortcuts_)
        shortcut->setEnabled(on);
    if (!on)
        return;
    // The shortcuts are made on the first call that turns them on; later calls only enable or
    // disable them.
    if (shortcuts_.empty()) {
        for (const Key &key : keys_) {
            if (!key.inWindow)
                continue;
            auto *shortcut = new QShortcut(QKeySequence(key.keys), &window_);
            connect(shortcut, &QShortcut::activated, this, [this, id = key.id] { emit pressed(id); });
            shortcuts_.push_back(shortcut);
        }
    }
    emit nowWhileFocusedOnly(hotkeys_->whyNotGlobal());
}

std::optional<GlobalHotkeys::NotGlobal> WindowHotkeys::whileFocusedOnly() const {
    // All shortcuts are switched together, so the first one stands for all. With no `inWindow`
    // keys there are no shortcuts, and this reports no value.
    if (shortcuts_.empty() || !shortcuts_.front()->isEnabled())
        return std::nullopt;
    return hotkeys_->whyNotGlobal();
}

} // namespace zlv
