/*
 * Runs HidapiBus against the real system. Between init and exit, visitInterfaces must call the
 * visitor exactly once per node under /sys/class/hidraw.
 */
#include "identify/linux/HidapiBus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace zlv {
namespace {

// hidapi's hidraw backend lists one interface per hidraw node.
std::size_t hidrawNodes() {
    std::error_code error;
    std::filesystem::directory_iterator nodes("/sys/class/hidraw", error);
    // If the directory cannot be read, the system counts as having zero nodes.
    return error ? 0 : static_cast<std::size_t>(std::distance(nodes, std::filesystem::directory_iterator()));
}

TEST(HidapiBus, BindsListsThePresentInterfacesAndReleases) {
    HidapiBus bus;

    ASSERT_TRUE(bus.init());
    std::size_t visited = 0;
    bus.visitInterfaces([&](const HidInterface &) {
        ++visited;
        return true;
    });
    bus.exit();

    EXPECT_EQ(visited, hidrawNodes());
}

} // namespace
} // namespace zlv
