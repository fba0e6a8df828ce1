/*
 * Builds one entry for each port that Qt's QSerialPortInfo reports, in its order, copying the
 * location, description, manufacturer and serial number as standard strings.
 */
#include "identify/QtSerialPortList.h"

#include <QSerialPortInfo>

namespace zlv {

std::vector<SerialPortInfo> QtSerialPortList::listPorts() {
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        SerialPortInfo info{port.systemLocation().toStdString(),
                            port.description().toStdString(),
                            port.manufacturer().toStdString(),
                            port.serialNumber().toStdString(),
                            std::nullopt,
                            std::nullopt};
        // Vendor and product identifiers stay without a value unless Qt reports them, so a port
        // that lacks them is not read as identifier 0.
        if (port.hasVendorIdentifier())
            info.vendorId = port.vendorIdentifier();
        if (port.hasProductIdentifier())
            info.productId = port.productIdentifier();
        ports.push_back(std::move(info));
    }
    return ports;
}

} // namespace zlv
