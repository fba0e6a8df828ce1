#pragma once

namespace zlv {

// The window speaks Russian whatever the locale: its own messages and Qt's (menus, buttons).
// Call once the application object exists; the command line does not.
void installRussianTranslations();

} // namespace zlv
