#include "cli/IdentifyCommand.h"

#include "cli/ExitCode.h"
#include "cli/JsonTime.h"
#include "cli/Output.h"
#include "common/GridLabels.h"
#include "common/VisiblePath.h"
#include "identify/Identification.h"
#include "identify/PortChooser.h"
#include "identify/PortName.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zlv {

namespace {

QString hex4(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString utf8(const std::string &text) {
    return QString::fromStdString(text);
}

// The grid shows a single blank where there is nothing; a script gets an empty text.
QString cell(const std::string &value) {
    return value == " " ? QString() : utf8(value);
}

QString sourceName(IdentificationSource source) {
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

// Which probe decided and on what.
QString sourceText(const IdentificationOutcome &outcome) {
    switch (outcome.source) {
    case IdentificationSource::Ftdi:
        return QStringLiteral("ftdi ") + utf8(outcome.ftdiSerial);
    case IdentificationSource::Serial:
        return QStringLiteral("serial ") + utf8(visiblePath(*outcome.port->path));
    case IdentificationSource::Hid:
        return QStringLiteral("hid %1:%2").arg(hex4(outcome.hid->vendorId), hex4(outcome.hid->productId));
    case IdentificationSource::None:
        break;
    }
    return QStringLiteral("none");
}

// Why the port failed and, where the user can do something, what.
QString refusalText(const std::string &path, const PortRefusal &refusal) {
    const QString port = utf8(visiblePath(path));
    if (refusal.kind == PortRefusal::Kind::Missing)
        return QStringLiteral("port %1: no such port").arg(port);
    QString text = QStringLiteral("port %1: %2").arg(port, utf8(refusal.reason));
    if (refusal.kind != PortRefusal::Kind::Permission)
        return text;
    if (refusal.familyConverter)
        return text + QStringLiteral(" (an instrument converter: the udev rule of the analyser's package opens it "
                                     "to the user at the seat)");
    if (refusal.ownerGroup.empty() || refusal.ownerGroup == "root")
        return text + QStringLiteral(" (the device belongs to root: only an administrator can give access to it)");
    return text + QStringLiteral(" (the device belongs to group %1: join it and log in again)")
                      .arg(utf8(refusal.ownerGroup));
}

QJsonObject json(const IdentificationOutcome &outcome) {
    QJsonArray ftdi;
    for (std::size_t index = 0; index < outcome.ftdiDevices.size(); ++index)
        ftdi.append(QJsonObject{{QStringLiteral("index"), static_cast<qint64>(index)},
                                {QStringLiteral("serial"), utf8(outcome.ftdiDevices[index].serialNumber)},
                                {QStringLiteral("description"), utf8(outcome.ftdiDevices[index].description)}});
    QJsonValue hid;
    if (outcome.hid) {
        const auto &serial = outcome.hid->serialNumber;
        hid = QJsonObject{
            {QStringLiteral("vendor_id"), hex4(outcome.hid->vendorId)},
            {QStringLiteral("product_id"), hex4(outcome.hid->productId)},
            {QStringLiteral("serial"), serial ? QJsonValue(QString::fromStdU16String(*serial)) : QJsonValue()}};
    }
    const auto &port = outcome.port;
    const bool refused = port && port->refusal;
    return QJsonObject{
        {QStringLiteral("model"), cell(outcome.identity.model)},
        {QStringLiteral("version"), cell(outcome.identity.version)},
        {QStringLiteral("identifier"), cell(outcome.identity.identifier)},
        {QStringLiteral("source"), sourceName(outcome.source)},
        {QStringLiteral("number"), outcome.number ? QJsonValue(utf8(*outcome.number)) : QJsonValue()},
        {QStringLiteral("port"), port && port->path ? QJsonValue(utf8(*port->path)) : QJsonValue()},
        {QStringLiteral("port_refusal"), refused ? QJsonValue(utf8(port->refusal->reason)) : QJsonValue()},
        {QStringLiteral("ftdi"), ftdi},
        {QStringLiteral("hid"), hid},
        {QStringLiteral("time"), isoNow()},
    };
}

void printText(const IdentificationOutcome &outcome) {
    const IdentityTriple &identity = outcome.identity;
    const std::string *values[] = {&identity.model, &identity.version, &identity.identifier};
    for (std::size_t row = 0; row < kIdentityLabels.size(); ++row)
        printLine(QString::fromUtf8(kIdentityLabels[row].data(), static_cast<qsizetype>(kIdentityLabels[row].size())) +
                  u'\t' + cell(*values[row]));
    printLine(QStringLiteral("source\t") + sourceText(outcome));
}

} // namespace

int runIdentify(const CommandLineRequest &request) {
    // A path is opened as the system names it, whatever its characters.
    const PortChoice choice = portChoiceForText(QFile::encodeName(request.port).toStdString());
    try {
        Identification::checkPortChoice(choice);
    } catch (const PortNameError &error) {
        printError(QString::fromUtf8(error.what()));
        return kExitUsage;
    }

    Identification identification(platformDeviceServices());
    identification.BindHidLibrary();
    const IdentificationOutcome outcome = identification.run(choice, [](const std::string &) {});
    identification.ReleaseHidLibrary();

    if (request.json)
        printLine(QString::fromUtf8(QJsonDocument(json(outcome)).toJson(QJsonDocument::Compact)));
    else
        printText(outcome);

    const bool failed = outcome.port && outcome.port->refusal;
    if (failed)
        printError(refusalText(*outcome.port->path, *outcome.port->refusal));
    if (outcome.source != IdentificationSource::None)
        return kExitFound;
    const bool refused = failed && outcome.port->refusal->kind != PortRefusal::Kind::Missing;
    return refused ? kExitRefused : kExitNothing;
}

} // namespace zlv
