/*
 * Turns bench kinds, states, targets and outcomes into text: fixed keys for machine output
 * (kindKey, stateKey) and translated wording for people. Each switch has no default; its last
 * enumerator breaks out to the return after the switch, which also covers any value the switch
 * does not list.
 */
#include "present/BenchWording.h"

#include "common/VisiblePath.h"
#include "present/OutcomeWording.h"
#include "present/TextHelpers.h"

namespace zlv {

QString BenchWording::kindKey(DeviceKind kind) {
    switch (kind) {
    case DeviceKind::FtdiConverter:
        return QStringLiteral("ftdi");
    case DeviceKind::HidDevice:
        return QStringLiteral("hid");
    case DeviceKind::SerialPort:
        break;
    }
    // SerialPort, and any value not listed above, give "serial".
    return QStringLiteral("serial");
}

QString BenchWording::stateKey(BenchState state) {
    switch (state) {
    case BenchState::Found:
        return QStringLiteral("found");
    case BenchState::Busy:
        return QStringLiteral("busy");
    case BenchState::NoAccess:
        return QStringLiteral("no_access");
    case BenchState::NotFound:
        break;
    }
    // NotFound, and any value not listed above, give "not_found".
    return QStringLiteral("not_found");
}

QString BenchWording::state(BenchState state) {
    switch (state) {
    case BenchState::Found:
        return tr("found");
    case BenchState::Busy:
        return tr("in use by another program");
    case BenchState::NoAccess:
        return tr("no access");
    case BenchState::NotFound:
        break;
    }
    return tr("not found");
}

QString BenchWording::probing() {
    return tr("probing");
}

QString BenchWording::device(const BenchTarget &target) {
    switch (target.kind) {
    case DeviceKind::FtdiConverter:
        // A converter is named by its serial number, a HID device by its vendor and product ids,
        // and a serial port by its path.
        return utf8(target.ftdi.serialNumber);
    case DeviceKind::HidDevice: {
        const QString ids = hex4(target.hid.vendorId) + u':' + hex4(target.hid.productId);
        // The vendor and product ids go through hex4 and are joined by a colon; the serial number
        // follows after a space only when the device reports one.
        return target.hid.serialNumber ? ids + u' ' + QString::fromStdU16String(*target.hid.serialNumber) : ids;
    }
    case DeviceKind::SerialPort:
        break;
    }
    return utf8(visiblePath(target.port));
}

QString BenchWording::description(const BenchTarget &target) {
    switch (target.kind) {
    case DeviceKind::FtdiConverter:
        return tr("FTDI converter: %1").arg(utf8(target.description));
    case DeviceKind::HidDevice:
        return tr("HID instrument");
    case DeviceKind::SerialPort:
        break;
    }
    return utf8(target.description);
}

QString BenchWording::reason(const BenchOutcome &bench) {
    const auto &port = bench.outcome.port;
    // A port the system kept closed is said as a single press says it.
    const bool refused = bench.state == BenchState::Busy || bench.state == BenchState::NoAccess ||
                         bench.reason == NotFoundReason::Refused;
    // The refusal wording needs a port with both a path and a recorded refusal; without them the
    // reason switch below is used, and a Refused reason then gives empty text.
    if (refused && port && port->path && port->refusal)
        return OutcomeWording::refusal(*port->path, *port->refusal);
    switch (bench.reason) {
    case NotFoundReason::NoAnswer:
        return tr("no answer to the presence probe");
    case NotFoundReason::NoNumber:
        // The same reason is worded by kind: a HID device has no presence probe to answer.
        return bench.target.kind == DeviceKind::HidDevice
                   ? tr("its serial number could not be read")
                   : tr("it answered the presence probe, then not the read of its number");
    case NotFoundReason::Vanished:
        return tr("the device went away during the probe");
    case NotFoundReason::NoSuchPort:
        return tr("the system has no such port");
    case NotFoundReason::NotAnInstrument:
        return tr("not a converter of the instruments");
    case NotFoundReason::Gone:
        return tr("the device is no longer there");
    case NotFoundReason::Refused:
    case NotFoundReason::None:
        break;
    }
    // Refused without port details, and None, give an empty text.
    return QString();
}

} // namespace zlv
