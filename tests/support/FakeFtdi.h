#pragma once

#include "identify/FtdiDeviceList.h"

#include <optional>
#include <utility>
#include <vector>

namespace zlv::fakes {

// The FTDI converters a test connects: `devices` as listed, or no value for a listing that fails.
class FakeFtdiDeviceList : public FtdiDeviceList {
public:
    explicit FakeFtdiDeviceList(std::optional<std::vector<FtdiDeviceInfo>> present = std::vector<FtdiDeviceInfo>{})
        : devices(std::move(present)) {}

    std::optional<std::vector<FtdiDeviceInfo>> listDevices() override { return devices; }

    std::optional<std::vector<FtdiDeviceInfo>> devices;
};

} // namespace zlv::fakes
