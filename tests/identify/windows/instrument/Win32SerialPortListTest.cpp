/*
 * Checks the Win32 port list against the ports run-with-instruments.sh set up. Each instrument's
 * port must be listed and the absent one must not be, no path may appear twice in a row, and the
 * order must follow the registry's value names rather than the port numbers.
 */
#include "InstrumentPorts.h"

#include "identify/windows/Win32SerialPortList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace zlv {
namespace {

std::ptrdiff_t positionOf(const std::vector<SerialPortInfo> &ports, const std::string &name) {
    const auto found =
        std::find_if(ports.begin(), ports.end(), [&](const SerialPortInfo &port) { return port.systemPath == name; });
    // -1 stands for a name that is not listed. Because -1 is less than any position, the ordering
    // check below depends on the listing checks before it to catch a missing port.
    return found == ports.end() ? -1 : found - ports.begin();
}

TEST(Win32SerialPortList, ListsThePortsTheSystemHasInNaturalOrder) {
    const std::vector<SerialPortInfo> ports = Win32SerialPortList().listPorts();
    for (const SerialPortInfo &port : ports)
        std::cout << "listed: " << port.systemPath << " \"" << port.description << "\"\n";

    for (const char *variable : {"ZLV_COM_PRESENT", "ZLV_COM_PRESENT_LONG", "ZLV_COM_SILENT", "ZLV_COM_SLOW"}) {
        const std::string port = instrumentPort(variable);
        EXPECT_NE(positionOf(ports, port), -1) << port << " is not listed";
    }
    const std::string absent = instrumentPort("ZLV_COM_ABSENT");
    EXPECT_EQ(positionOf(ports, absent), -1) << absent << " is listed";
    // The registry gives them in the order of its value names, \Device\Serial11 before \Device\Serial4.
    EXPECT_LT(positionOf(ports, instrumentPort("ZLV_COM_PRESENT")),
              positionOf(ports, instrumentPort("ZLV_COM_PRESENT_LONG")));
    // Only neighbouring entries are compared, so this catches a path that is listed twice in
    // succession.
    for (std::size_t at = 1; at < ports.size(); ++at)
        EXPECT_NE(ports[at - 1].systemPath, ports[at].systemPath) << "listed twice";
}

} // namespace
} // namespace zlv
