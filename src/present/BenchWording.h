#pragma once

#include "identify/BenchOutcome.h"

#include <QCoreApplication>
#include <QString>

namespace zlv {

// The words for a bench row, said once for both faces: English in the code, Russian from the
// window's catalogue; the keys a script reads are never translated.
class BenchWording {
    Q_DECLARE_TR_FUNCTIONS(zlv::BenchWording)
public:
    // What kind of device a row is, as a script reads it: "serial", "ftdi" or "hid".
    static QString kindKey(DeviceKind kind);
    // How a row ended, as a script reads it: "found", "not_found", "busy" or "no_access".
    static QString stateKey(BenchState state);
    // The row's state as the window shows it, and the state of a row being probed.
    static QString state(BenchState state);
    static QString probing();
    // The device a row stands for: the port's path, the converter's serial number, the HID
    // device's "vvvv:pppp" and serial number.
    static QString device(const BenchTarget &target);
    // What the row is, as the system describes it (a converter's description; for a HID device its
    // kind).
    static QString description(const BenchTarget &target);
    // Why nothing was found, or why the port was kept closed; empty when found.
    static QString reason(const BenchOutcome &bench);
};

} // namespace zlv
