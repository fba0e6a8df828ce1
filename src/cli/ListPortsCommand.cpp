/*
 * Lists the serial ports that SerialPortList reports, either as one compact JSON array of records
 * or as one tab-separated line per port. Both forms give the found exit code, even when the list
 * is empty.
 */
#include "cli/ListPortsCommand.h"

#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "cli/ToolVersion.h"
#include "present/TextHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zlv {

namespace {

// An unknown id is empty text in the text form.
QString optionalHex(const std::optional<std::uint16_t> &value) {
    return value ? hex4(*value) : QString();
}

// An unknown id is JSON null, so the member is still present.
QJsonValue optionalHexJson(const std::optional<std::uint16_t> &value) {
    return value ? QJsonValue(hex4(*value)) : QJsonValue();
}

} // namespace

int runListPorts(const CommandLineRequest &request, SerialPortList &serialPorts) {
    const std::vector<SerialPortInfo> ports = serialPorts.listPorts();
    if (request.json) {
        QJsonArray list;
        for (const SerialPortInfo &port : ports) {
            QJsonObject record{{QStringLiteral("path"), utf8(port.systemPath)},
                               {QStringLiteral("description"), utf8(port.description)},
                               {QStringLiteral("manufacturer"), utf8(port.manufacturer)},
                               {QStringLiteral("serial"), utf8(port.serialNumber)},
                               {QStringLiteral("vendor_id"), optionalHexJson(port.vendorId)},
                               {QStringLiteral("product_id"), optionalHexJson(port.productId)}};
            // Each port's record carries the tool's version, not the array around them.
            insertToolVersion(record);
            list.append(record);
        }
        printLine(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        return kExitFound;
    }
    for (const SerialPortInfo &port : ports) {
        // The USB column is the two ids joined by ':' when either is known, with the unknown side
        // left empty; for example, only a vendor id gives the vendor id followed by ':'. With
        // neither id, the column is empty.
        const QString usb = port.vendorId || port.productId
                                ? optionalHex(port.vendorId) + u':' + optionalHex(port.productId)
                                : QString();
        printLine(QStringList{utf8(port.systemPath), utf8(port.description), utf8(port.manufacturer),
                              utf8(port.serialNumber), usb}
                      .join(u'\t'));
    }
    return kExitFound;
}

} // namespace zlv
