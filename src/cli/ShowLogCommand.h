#pragma once

namespace zlv {

// --show-log: asks this user's running window to show its log window. Gives the exit code: found
// when it was shown, nothing when no window runs, it did not answer, or the channel is not this
// user's alone (then nothing is sent).
int runShowLog();

} // namespace zlv
