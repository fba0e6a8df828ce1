#pragma once

#include <functional>
#include <memory>

namespace zlv {

// While it lives, the system's request to end the program (a signal, a console's Ctrl+C) becomes a
// call on the event loop's thread, so the program ends the normal way and gives back what it holds.
class TerminationWatch {
public:
    virtual ~TerminationWatch() = default;
};

// Starts a watch that calls `onRequest`; what the entry hands to a face.
using WatchTermination = std::function<std::unique_ptr<TerminationWatch>(std::function<void()> onRequest)>;

} // namespace zlv
