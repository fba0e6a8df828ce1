/*
 * Runs one local identification on the calling thread. Each run gets a new serial device, link and
 * FTDI probe, while the single HID probe is shared by every run.
 */
#include "identify/Identification.h"

#include "identify/IdentificationSequence.h"
#include "identify/PortName.h"

#include <utility>

namespace zlv {

// hid_ takes the bus from devices_, so devices_ must be declared before it, as it is.
Identification::Identification(DeviceServices devices) : devices_(std::move(devices)), hid_(*devices_.hidBus) {
    hid_.bindHidLibrary();
}

Identification::~Identification() {
    hid_.releaseHidLibrary();
}

void Identification::checkPortChoice(const PortChoice &choice) {
    systemPortPath(choice.text, choice.index);
}

IdentificationOutcome Identification::run(const PortChoice &choice, const FtdiProbe::LineSink &logWindowLine) {
    checkPortChoice(choice);
    const auto device = devices_.makeSerialDevice();
    // The choice is captured by reference, which holds because the link lives only within this
    // call.
    SerialLink link(*device, [&choice] { return choice; });
    FtdiProbe ftdi(*devices_.ftdiDevices, logWindowLine);
    IdentificationSequence sequence(ftdi, link, hid_);
    return sequence.run();
}

} // namespace zlv
