#include "identify/linux/HidapiBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace zlv {
namespace {

std::size_t hidrawNodes() {
    std::error_code error;
    std::filesystem::directory_iterator nodes("/sys/class/hidraw", error);
    return error ? 0 : static_cast<std::size_t>(std::distance(nodes, std::filesystem::directory_iterator()));
}

// hidapi lists an entry per top-level collection of a node and skips some buses, so the count
// only has a fixed answer on a machine without HID nodes; elsewhere the walk must still end.
TEST(HidapiBus, BindsWalksThePresentInterfacesAndReleases) {
    HidapiBus bus;

    ASSERT_TRUE(bus.init());
    std::size_t visited = 0;
    bus.visitInterfaces([&](const HidInterface &) {
        ++visited;
        return true;
    });
    std::size_t visitedUntilStop = 0;
    bus.visitInterfaces([&](const HidInterface &) {
        ++visitedUntilStop;
        return false;
    });
    bus.exit();

    if (hidrawNodes() == 0) {
        EXPECT_EQ(visited, 0u);
    }
    EXPECT_EQ(visitedUntilStop, std::min<std::size_t>(visited, 1));
}

} // namespace
} // namespace zlv
