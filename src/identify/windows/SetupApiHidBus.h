#pragma once

#include "identify/HidBus.h"

namespace zlv {

// HID interfaces through SetupAPI and hid.dll. Each interface is opened with no access rights,
// which is enough to read its identifiers and serial number and needs no privilege.
class SetupApiHidBus : public HidBus {
public:
    bool init() override;
    void exit() override;
    void visitInterfaces(const Visitor &visit) override;
};

} // namespace zlv
