#pragma once

#include "identify/DeviceServices.h"
#include "identify/FtdiProbe.h"
#include "identify/HidProbe.h"
#include "identify/IdentificationOutcome.h"
#include "identify/SerialLink.h"

#include <vector>

namespace zlv {

// The local identification, composed once from the device facilities: the FTDI probe, the serial
// link on the chosen port and the HID probe, run in order by the sequence. The window and the
// command line both run it; neither builds probes of its own.
class Identification {
public:
    // The HID facility is bound from here to the end of the identification's life.
    explicit Identification(DeviceServices devices);
    ~Identification();
    Identification(const Identification &) = delete;
    Identification &operator=(const Identification &) = delete;

    // Throws PortNameError when the chooser's text names no port (too short, or "COM31"), before
    // anything runs, so a face can refuse the run at once.
    static void checkPortChoice(const PortChoice &choice);

    // One run on the calling thread, which owns the run's serial port object from open to close.
    // The FTDI listing goes to `logWindowLine` line by line as it is made. One run at a time.
    // Throws as checkPortChoice does.
    IdentificationOutcome run(const PortChoice &choice, const FtdiProbe::LineSink &logWindowLine);

    std::vector<SerialPortInfo> serialPorts() { return devices_.serialPorts->listPorts(); }

private:
    DeviceServices devices_;
    HidProbe hid_;
};

} // namespace zlv
