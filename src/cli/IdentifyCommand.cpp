/*
 * Runs one identification for --identify and reports it. The port text from the request becomes a
 * port choice, which is checked before any device is touched. The outcome is printed either as one
 * compact JSON object or as tab-separated label lines, and any port refusal goes to stderr. The
 * outcome is then journalled, and the exit code is chosen from the outcome's source and the kind
 * of refusal.
 */
#include "cli/IdentifyCommand.h"

#include "cli/CommandLineJournal.h"
#include "cli/ExitCode.h"
#include "cli/JsonTime.h"
#include "cli/Output.h"
#include "cli/ScriptCell.h"
#include "cli/ToolVersion.h"
#include "common/GridLabels.h"
#include "identify/Identification.h"
#include "identify/PortChooser.h"
#include "identify/PortName.h"
#include "present/OutcomeWording.h"
#include "present/TextHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zlv {

namespace {

// Absent values (no number, no port path, no refusal, no HID device, no HID serial) become JSON
// null rather than being left out, so every record has the same members; FTDI devices keep their
// position in the list as "index".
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
    // A refusal can only be read when a port was chosen, so both are checked before the reason is
    // used.
    const bool refused = port && port->refusal;
    QJsonObject record{
        {QStringLiteral("model"), scriptCell(outcome.identity.model)},
        {QStringLiteral("version"), scriptCell(outcome.identity.version)},
        {QStringLiteral("identifier"), scriptCell(outcome.identity.identifier)},
        {QStringLiteral("source"), OutcomeWording::sourceKey(outcome.source)},
        {QStringLiteral("number"), outcome.number ? QJsonValue(utf8(*outcome.number)) : QJsonValue()},
        {QStringLiteral("port"), port && port->path ? QJsonValue(utf8(*port->path)) : QJsonValue()},
        {QStringLiteral("port_refusal"), refused ? QJsonValue(utf8(port->refusal->reason)) : QJsonValue()},
        {QStringLiteral("ftdi"), ftdi},
        {QStringLiteral("hid"), hid},
        {QStringLiteral("time"), isoNow()},
    };
    insertToolVersion(record);
    return record;
}

void printText(const IdentificationOutcome &outcome) {
    const IdentityTriple &identity = outcome.identity;
    // The pointers follow the order of kIdentityLabels, so each row pairs a label with its value;
    // the loop runs over the labels' size, so the two must stay the same length.
    const std::string *values[] = {&identity.model, &identity.version, &identity.identifier};
    for (std::size_t row = 0; row < kIdentityLabels.size(); ++row)
        printLine(QString::fromUtf8(kIdentityLabels[row].data(), static_cast<qsizetype>(kIdentityLabels[row].size())) +
                  u'\t' + scriptCell(*values[row]));
    // The subject is appended after a space only when there is one, so a source with nothing to
    // add prints as just "source", a tab and its key.
    const QString subject = OutcomeWording::sourceSubject(outcome);
    printLine(QStringLiteral("source\t") + OutcomeWording::sourceKey(outcome.source) +
              (subject.isEmpty() ? QString() : u' ' + subject));
}

} // namespace

int runIdentify(const CommandLineRequest &request, DeviceServices devices) {
    const PortChoice choice = portChoiceForText(systemText(request.port));
    try {
        // A malformed port name is caught here and returns the usage code before Identification is
        // built, so no device is opened for it.
        Identification::checkPortChoice(choice);
    } catch (const PortNameError &error) {
        printError(QString::fromUtf8(error.what()));
        return kExitUsage;
    }

    Identification identification(std::move(devices));
    // The progress callback drops its messages: the command line prints only the final outcome.
    const IdentificationOutcome outcome = identification.run(choice, [](const std::string &) {});

    if (request.json)
        printLine(QString::fromUtf8(QJsonDocument(json(outcome)).toJson(QJsonDocument::Compact)));
    else
        printText(outcome);

    const bool failed = outcome.port && outcome.port->refusal;
    // The refusal goes to stderr after the record, so stdout holds only the record itself.
    if (failed)
        printError(OutcomeWording::refusal(*outcome.port->path, *outcome.port->refusal));
    // The journal is written for every outcome, found or not, before the exit code is chosen.
    recordIdentification(request, outcome);
    // Any source other than None counts as found, even when the chosen port was refused.
    if (outcome.source != IdentificationSource::None)
        return kExitFound;
    // A port that is not there is nothing found; one the system keeps closed is a refusal.
    const bool refused = failed && outcome.port->refusal->kind != PortRefusal::Kind::Missing;
    return refused ? kExitRefused : kExitNothing;
}

} // namespace zlv
