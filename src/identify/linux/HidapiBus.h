#pragma once

#include "identify/HidBus.h"

namespace zlv {

// HID interfaces from hidapi's enumeration data alone: no device is opened, so identifying
// an instrument needs no access rights on its device node.
class HidapiBus : public HidBus {
public:
    bool init() override;
    void exit() override;
    void visitInterfaces(const Visitor &visit) override;
};

} // namespace zlv
