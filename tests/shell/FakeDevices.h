/*
 * Test doubles for the device interfaces used by identification, each answering only from what the
 * test supplies. FakeFtdiDeviceList returns its stored optional unchanged, so "no list" (nullopt)
 * and an empty list stay distinct. FakeHidBus visits its interfaces in order and stops at the
 * first one the visitor refuses. UnopenableSerialPort records every path it is asked to open and
 * refuses each one, and its reads and writes fail too.
 */
#pragma once

#include "identify/FtdiDeviceList.h"
#include "identify/HidBus.h"
#include "identify/SerialDevice.h"

#include <vector>

namespace zlv::testing {

class FakeFtdiDeviceList : public FtdiDeviceList {
public:
    explicit FakeFtdiDeviceList(std::optional<std::vector<FtdiDeviceInfo>> devices) : devices_(std::move(devices)) {}
    std::optional<std::vector<FtdiDeviceInfo>> listDevices() override { return devices_; }

private:
    std::optional<std::vector<FtdiDeviceInfo>> devices_;
};

struct FakeHidInterface : HidInterface {
    FakeHidInterface(std::uint16_t vendor, std::uint16_t product, std::optional<std::u16string> serial)
        : vendor_(vendor), product_(product), serial_(std::move(serial)) {}
    std::uint16_t vendorId() const override { return vendor_; }
    std::uint16_t productId() const override { return product_; }
    std::optional<std::u16string> serialNumber() const override { return serial_; }

    std::uint16_t vendor_, product_;
    std::optional<std::u16string> serial_;
};

class FakeHidBus : public HidBus {
public:
    explicit FakeHidBus(std::vector<FakeHidInterface> interfaces) : interfaces_(std::move(interfaces)) {}
    bool init() override { return true; }
    void exit() override {}
    // The visitor returns false to end the walk early, and the remaining interfaces are skipped.
    void visitInterfaces(const Visitor &visit) override {
        for (const auto &i : interfaces_)
            if (!visit(i))
                return;
    }

private:
    std::vector<FakeHidInterface> interfaces_;
};

// A serial port that never opens, recording which paths were tried.
class UnopenableSerialPort : public SerialDevice {
public:
    // opened_ refers to the test's vector, which must outlive this device.
    explicit UnopenableSerialPort(std::vector<std::string> &opened) : opened_(opened) {}
    bool open(const std::string &path) override {
        opened_.push_back(path);
        return false;
    }
    bool writeByte(std::uint8_t) override { return false; }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    void close() override {}

private:
    std::vector<std::string> &opened_;
};

} // namespace zlv::testing
