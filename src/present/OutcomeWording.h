#pragma once

#include "identify/IdentificationOutcome.h"
#include "identify/SerialDevice.h"

#include <QCoreApplication>
#include <QString>

#include <string>

namespace zlv {

// The words for an identification's outcome, said once for both faces: English in the code,
// Russian from the window's catalogue.
class OutcomeWording {
    Q_DECLARE_TR_FUNCTIONS(zlv::OutcomeWording)
public:
    // Which probe decided, as a script reads it: "ftdi", "serial", "hid" or "none".
    static QString sourceKey(IdentificationSource source);
    // What the deciding probe decided on: the converter's serial number, the port's path, or the HID
    // device's "vvvv:pppp"; empty when nothing was found.
    static QString sourceSubject(const IdentificationOutcome &outcome);
    // The log window's line: the time, what decided and the model, or that nothing was found.
    static QString identificationLine(const IdentificationOutcome &outcome, const QString &time);
    // Why the port could not be opened and what the user can do about it.
    static QString refusal(const std::string &path, const PortRefusal &refusal);
};

} // namespace zlv
