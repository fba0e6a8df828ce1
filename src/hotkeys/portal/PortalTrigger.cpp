/*
 * Names a key combination the way the desktop portals' triggers do: each known modifier followed
 * by '+', always in the order CTRL, ALT, SHIFT, LOGO, then the key's keysym name.
 */
#include "hotkeys/portal/PortalTrigger.h"

#include <utility>

namespace zlv {

namespace {

// Letters give lower-case keysyms (Key_R gives "r"), digits themselves, F1 to F12 "F1" to "F12";
// Enter is the keypad's KP_Enter.
std::optional<QString> keysymName(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(u'a' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Enter:
        return QStringLiteral("KP_Enter");
    case Qt::Key_Space:
        return QStringLiteral("space");
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> portalTrigger(Qt::KeyboardModifiers modifiers, Qt::Key key) {
    static const std::pair<Qt::KeyboardModifier, const char *> kNames[] = {{Qt::ControlModifier, "CTRL"},
                                                                           {Qt::AltModifier, "ALT"},
                                                                           {Qt::ShiftModifier, "SHIFT"},
                                                                           {Qt::MetaModifier, "LOGO"}};
    QString trigger;
    for (const auto &[modifier, name] : kNames)
        if (modifiers.testFlag(modifier)) {
            trigger += QLatin1String(name) + u'+';
            // Each named modifier is cleared, so a flag left over has no name and gives nothing;
            // Ctrl+Shift with Key_R gives "CTRL+SHIFT+r".
            modifiers &= ~modifier;
        }
    const auto keyName = keysymName(key);
    if (modifiers != Qt::NoModifier || !keyName)
        return std::nullopt;
    return trigger + *keyName;
}

} // namespace zlv
