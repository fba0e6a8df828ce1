#pragma once

#include <cstddef>
#include <optional>

namespace zlv {

// A listener serving a thousand senders at once needs more descriptors than the usual soft limit
// of 1024: raises the soft limit to the hard one. Does nothing where there is no such limit.
void raiseOpenFileLimit();

// How many descriptors this process may hold open; no value where there is no such limit.
std::optional<std::size_t> openFileLimit();

} // namespace zlv
