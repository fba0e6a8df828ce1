#include "present/OutcomeWording.h"

#include "present/TextHelpers.h"

namespace zlv {

QString OutcomeWording::sourceKey(IdentificationSource source) {
    switch (source) {
    case IdentificationSource::Ftdi:
        return QStringLiteral("ftdi");
    case IdentificationSource::Serial:
        return QStringLiteral("serial");
    case IdentificationSource::Hid:
        return QStringLiteral("hid");
    case IdentificationSource::None:
        break;
    }
    return QStringLiteral("none");
}

QString OutcomeWording::sourceSubject(const IdentificationOutcome &outcome) {
    switch (outcome.source) {
    case IdentificationSource::Ftdi:
        return utf8(outcome.ftdiSerial);
    case IdentificationSource::Serial:
        return utf8(*outcome.port->path);
    case IdentificationSource::Hid:
        return hex4(outcome.hid->vendorId) + u':' + hex4(outcome.hid->productId);
    case IdentificationSource::None:
        break;
    }
    return QString();
}

QString OutcomeWording::identificationLine(const IdentificationOutcome &outcome, const QString &time) {
    const QString subject = sourceSubject(outcome);
    QString source;
    switch (outcome.source) {
    case IdentificationSource::Ftdi:
        source = tr("FTDI converter, serial number %1").arg(subject);
        break;
    case IdentificationSource::Serial:
        source = tr("instrument on port %1").arg(subject);
        break;
    case IdentificationSource::Hid:
        source = tr("HID device %1").arg(subject);
        break;
    case IdentificationSource::None:
        return tr("%1 Identification: nothing found.").arg(time);
    }
    return tr("%1 Identification: %2, model %3.").arg(time, source, utf8(outcome.identity.model));
}

QString OutcomeWording::refusal(const std::string &path, const PortRefusal &refusal) {
    switch (refusal.kind) {
    case PortRefusal::Kind::Permission:
        return tr("Port %1: the system refuses to open it (%2). Opening it needs membership in the group %3 "
                  "(usually dialout; log in again after joining it) or the udev rule that the analyser's "
                  "package installs.")
            .arg(utf8(path), utf8(refusal.reason),
                 refusal.ownerGroup.empty() ? QStringLiteral("dialout") : utf8(refusal.ownerGroup));
    case PortRefusal::Kind::InUse:
        return tr("Port %1 is in use by another program; close it there and press again.").arg(utf8(path));
    case PortRefusal::Kind::Other:
        break;
    }
    return tr("Port %1 could not be opened: %2.").arg(utf8(path), utf8(refusal.reason));
}

} // namespace zlv
