#pragma once

#include "identify/BenchOutcome.h"
#include "identify/DeviceServices.h"

#include <functional>
#include <mutex>
#include <vector>

namespace zlv {

// A bench of many instruments: every present serial port, FTDI converter channel and HID
// instrument, identified at once. Each serial port is probed on a thread of its own, as a single
// press probes it; the converters and HID devices are decided from one listing each. Runs from
// several threads at once are allowed: the locks of the ports keep two probes of one port apart.
class BenchIdentification {
public:
    // Called as each row's identification ends, from the thread that ran it, one call at a time.
    using OutcomeSink = std::function<void(const BenchOutcome &)>;

    // The HID facility is bound from here to the end of the bench's life.
    explicit BenchIdentification(DeviceServices devices);
    ~BenchIdentification();
    BenchIdentification(const BenchIdentification &) = delete;
    BenchIdentification &operator=(const BenchIdentification &) = delete;

    // What is present now: the serial ports in the system's order, then the FTDI converter
    // channels, then the HID instruments.
    std::vector<BenchTarget> presentTargets();

    // Identifies every target at once and gives the outcomes in the targets' order, each also to
    // `sink` as soon as it is known. Returns when all have ended.
    std::vector<BenchOutcome> identify(const std::vector<BenchTarget> &targets, const OutcomeSink &sink = {});

private:
    std::vector<FtdiDeviceInfo> listFtdi();
    std::vector<HidInstrumentInfo> listHid();
    BenchOutcome identifyListed(const BenchTarget &target, const std::vector<FtdiDeviceInfo> &ftdi,
                                const std::vector<HidInstrumentInfo> &hid) const;

    DeviceServices devices_;
    bool hidBound_ = false;
    // One listing of the converters and HID devices at a time: their facilities serve one caller.
    std::mutex listing_;
};

} // namespace zlv
