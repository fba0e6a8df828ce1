#pragma once

namespace zlv {

// A listener serving a thousand senders at once needs more descriptors than the usual soft limit
// of 1024: raises the soft limit to the hard one. Does nothing where there is no such limit.
void raiseOpenFileLimit();

} // namespace zlv
