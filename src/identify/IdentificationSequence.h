#pragma once

#include "identify/FtdiProbe.h"
#include "identify/HidProbe.h"
#include "identify/IdentificationOutcome.h"
#include "identify/PortProbe.h"

namespace zlv {

// The identification button's run: FTDI converter, then the instrument on the chosen COM port,
// then a HID instrument. A later probe runs only when every earlier one found nothing.
class IdentificationSequence {
public:
    IdentificationSequence(FtdiProbe &ftdi, PortProbe &port, HidProbe &hid);

    // The outcome to show, or the port probe's error unchanged, in which case nothing is to be shown.
    IdentificationOutcome run();

private:
    FtdiProbe &ftdi_;
    PortProbe &port_;
    HidProbe &hid_;
};

} // namespace zlv
