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
    // What the deciding probe decided on: the converter's serial number, the port's path (as quoted in
    // messages), or the HID
    // device's "vvvv:pppp"; empty when nothing was found.
    static QString sourceSubject(const IdentificationOutcome &outcome);
    // The log window's line: what decided and the three values it gave (a blank one as a dash), or
    // that nothing was found.
    static QString identificationLine(const IdentificationOutcome &outcome);
    // Why the port could not be opened (or is not there) and what the user can do about it; the path
    // quoted with control bytes visible and shortened when long.
    static QString refusal(const std::string &path, const PortRefusal &refusal);

private:
    // What a lock file that is no regular file is instead.
    static QString lockFileTypeText(PortRefusal::LockFileType type);
};

} // namespace zlv
