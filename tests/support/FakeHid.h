#pragma once

#include "identify/HidBus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zlv::fakes {

// A HID interface that counts how often its serial number is asked for.
class FakeHidInterface : public HidInterface {
public:
    FakeHidInterface(std::uint16_t vendor, std::uint16_t product, std::optional<std::u16string> serial)
        : vendor_(vendor), product_(product), serial_(std::move(serial)) {}

    std::uint16_t vendorId() const override { return vendor_; }
    std::uint16_t productId() const override { return product_; }
    std::optional<std::u16string> serialNumber() const override {
        ++serialReads;
        return serial_;
    }

    mutable int serialReads = 0;

private:
    std::uint16_t vendor_;
    std::uint16_t product_;
    std::optional<std::u16string> serial_;
};

// A HID bus over a fixed list that counts what is asked of it and, given `calls`, writes its
// binding and release there too, so their order among other calls shows.
class FakeHidBus : public HidBus {
public:
    explicit FakeHidBus(std::vector<FakeHidInterface> present = {}, std::vector<std::string> *calls = nullptr)
        : interfaces(std::move(present)), calls_(calls) {}

    bool init() override {
        ++initCalls;
        record("hid init");
        return initSucceeds;
    }
    void exit() override {
        ++exitCalls;
        record("hid exit");
    }
    void visitInterfaces(const Visitor &visit) override {
        ++enumerations;
        for (const auto &present : interfaces)
            if (!visit(present))
                return;
    }

    std::vector<FakeHidInterface> interfaces;
    bool initSucceeds = true;
    int initCalls = 0;
    int exitCalls = 0;
    int enumerations = 0;

private:
    void record(const char *call) {
        if (calls_)
            calls_->push_back(call);
    }

    std::vector<std::string> *calls_;
};

} // namespace zlv::fakes
