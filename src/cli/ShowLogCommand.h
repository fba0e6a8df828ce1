#pragma once

namespace zlv {

// --show-log: asks this user's running window to show its log window. Gives the exit code: found
// when it was shown, nothing when no window runs or it did not answer.
int runShowLog();

} // namespace zlv
