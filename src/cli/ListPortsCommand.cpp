#include "cli/ListPortsCommand.h"

#include "cli/ExitCode.h"
#include "cli/Output.h"
#include "identify/QtSerialPortList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zlv {

namespace {

QString hex4(const std::optional<std::uint16_t> &value) {
    return value ? QStringLiteral("%1").arg(*value, 4, 16, QLatin1Char('0')) : QString();
}

QJsonValue optionalHex(const std::optional<std::uint16_t> &value) {
    return value ? QJsonValue(hex4(value)) : QJsonValue();
}

} // namespace

int runListPorts(const CommandLineRequest &request) {
    const std::vector<SerialPortInfo> ports = QtSerialPortList().listPorts();
    if (request.json) {
        QJsonArray list;
        for (const SerialPortInfo &port : ports)
            list.append(QJsonObject{{QStringLiteral("path"), QString::fromStdString(port.systemPath)},
                                    {QStringLiteral("description"), QString::fromStdString(port.description)},
                                    {QStringLiteral("manufacturer"), QString::fromStdString(port.manufacturer)},
                                    {QStringLiteral("serial"), QString::fromStdString(port.serialNumber)},
                                    {QStringLiteral("vendor_id"), optionalHex(port.vendorId)},
                                    {QStringLiteral("product_id"), optionalHex(port.productId)}});
        printLine(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        return kExitFound;
    }
    for (const SerialPortInfo &port : ports) {
        const QString usb =
            port.vendorId || port.productId ? hex4(port.vendorId) + u':' + hex4(port.productId) : QString();
        printLine(QStringList{QString::fromStdString(port.systemPath), QString::fromStdString(port.description),
                              QString::fromStdString(port.manufacturer), QString::fromStdString(port.serialNumber), usb}
                      .join(u'\t'));
    }
    return kExitFound;
}

} // namespace zlv
