#pragma once

#include "InstrumentBehaviour.h"

#include <atomic>
#include <string>
#include <thread>

namespace zlv {

// A simulated instrument behind a pseudo-terminal: the host opens path() as its serial port. The instrument
// answers on its own thread until the object is destroyed.
class PtyInstrument {
public:
    // Throws std::system_error when no pseudo-terminal can be had.
    explicit PtyInstrument(const InstrumentBehaviour &behaviour);
    ~PtyInstrument();
    PtyInstrument(const PtyInstrument &) = delete;
    PtyInstrument &operator=(const PtyInstrument &) = delete;

    const std::string &path() const { return path_; }
    // How many bytes the host has sent so far.
    int bytesReceived() const { return received_; }

private:
    void serve(InstrumentBehaviour behaviour);
    // False when asked to stop during the pause.
    bool pause(std::chrono::milliseconds delay) const;

    int master_ = -1;
    // Held open so the master never reads as hung up between the host's sessions.
    int slave_ = -1;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::string path_;
    std::atomic<int> received_{0};
    std::thread thread_;
};

} // namespace zlv
