/*
 * Turns an identification outcome and a port refusal into the texts that both faces show: a fixed
 * key for scripts, the probe's subject, a log line, and a refusal sentence with a remedy.
 * identificationLine builds on sourceSubject, and refusal builds on lockFileTypeText. Every text
 * meant for people passes through tr so the catalogue can translate it, while the keys never do.
 */
#include "present/OutcomeWording.h"

#include "common/VisiblePath.h"
#include "present/TextHelpers.h"

namespace zlv {

namespace {

// A value the grid shows as a blank cell reads as a dash in a sentence.
QString valueInLine(const std::string &value) {
    // Trimmed, so a value of nothing but spaces also reads as a dash.
    const QString text = utf8(value).trimmed();
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace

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
    // None, or any value outside the enum, reads as none.
    return QStringLiteral("none");
}

QString OutcomeWording::sourceSubject(const IdentificationOutcome &outcome) {
    switch (outcome.source) {
    case IdentificationSource::Ftdi:
        return utf8(outcome.ftdiSerial);
    case IdentificationSource::Serial:
        // visiblePath makes control bytes visible, the same form that the refusal messages quote.
        return utf8(visiblePath(*outcome.port->path));
    case IdentificationSource::Hid:
        // For example, vendor 0x0403 and product 0x6001 give 0403:6001.
        return hex4(outcome.hid->vendorId) + u':' + hex4(outcome.hid->productId);
    case IdentificationSource::None:
        break;
    }
    return QString();
}

QString OutcomeWording::identificationLine(const IdentificationOutcome &outcome) {
    // Computed before the switch; for None it comes out empty and goes unused, since that case
    // returns its own fixed sentence.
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
        return tr("Identification: nothing found.");
    }
    const IdentityTriple &identity = outcome.identity;
    // Each value is trimmed and a blank one becomes a dash, so a found device with an empty
    // version still reads as a full sentence.
    return tr("Identification: %1, model %2, version %3, identifier %4.")
        .arg(source, valueInLine(identity.model), valueInLine(identity.version), valueInLine(identity.identifier));
}

QString OutcomeWording::lockFileTypeText(PortRefusal::LockFileType type) {
    switch (type) {
    case PortRefusal::LockFileType::Fifo:
        return tr("a FIFO");
    case PortRefusal::LockFileType::Socket:
        return tr("a socket");
    case PortRefusal::LockFileType::Device:
        return tr("a device");
    case PortRefusal::LockFileType::Directory:
        return tr("a folder");
    case PortRefusal::LockFileType::SymbolicLink:
        return tr("a symbolic link");
    case PortRefusal::LockFileType::Regular:
        break;
    }
    // Regular yields nothing; refusal asks for this text only when the lock file is not a regular
    // file.
    return {};
}

QString OutcomeWording::refusal(const std::string &path, const PortRefusal &refusal) {
    const QString port = utf8(visiblePath(path));
    switch (refusal.kind) {
    case PortRefusal::Kind::Missing:
        return tr("Port %1 was not found: the system has no such device.").arg(port);
    case PortRefusal::Kind::Permission:
        // One remedy, the one that fits the device: the package's rule covers only the family's converters,
        // and nobody joins root's group.
        if (refusal.familyConverter)
            return tr("Port %1: no permission to open it (%2). It is an instrument converter: the udev rule of the "
                      "analyser's package opens it to the user at the computer; install the package.")
                .arg(port, utf8(refusal.reason));
        // An owner group that is empty or root leaves no group the user could join, so only the
        // administrator remedy fits.
        if (refusal.ownerGroup.empty() || refusal.ownerGroup == "root")
            return tr("Port %1: no permission to open it (%2). The device belongs to root: only an administrator "
                      "can give access to it.")
                .arg(port, utf8(refusal.reason));
        return tr("Port %1: no permission to open it (%2). The device belongs to the group %3: join it and log in "
                  "again.")
            .arg(port, utf8(refusal.reason), utf8(refusal.ownerGroup));
    case PortRefusal::Kind::InUse:
        // Checked before the holder's pid, so a lock file that is not a regular file gets its own
        // message even when a pid is known.
        if (refusal.lockFileType != PortRefusal::LockFileType::Regular)
            return tr("Port %1 is held by its lock file %2, which is %3, not a regular file: no program leaves such a "
                      "lock, and it is not waited on. If no program uses the port, an administrator can remove the "
                      "file.")
                .arg(port, utf8(visiblePath(refusal.lockFile)), lockFileTypeText(refusal.lockFileType));
        // holderPid is optional; when present, the process number joins the sentence, as in
        // "process 1234".
        if (refusal.holderPid)
            return tr("Port %1 is in use by another program (process %2); close it there and press again.")
                .arg(port)
                .arg(*refusal.holderPid);
        return tr("Port %1 is in use by another program; close it there and press again.").arg(port);
    case PortRefusal::Kind::Other:
        break;
    }
    // Other, and any value outside the enum, fall through to the generic sentence carrying the
    // system's reason.
    return tr("Port %1 could not be opened: %2.").arg(port, utf8(refusal.reason));
}

} // namespace zlv
