#include "identify/linux/HidapiBus.h"

#include <hidapi.h>

#include <memory>
#include <mutex>

namespace zlv {

namespace {

// hidapi hands out wide text; the rest of the program reads serial numbers as UTF-16.
std::u16string toUtf16(const wchar_t *text) {
    std::u16string utf16;
    for (; *text != L'\0'; ++text) {
        auto code = static_cast<char32_t>(*text);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        if (code >= 0x10000) {
            code -= 0x10000;
            utf16.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            utf16.push_back(static_cast<char16_t>(code));
        }
    }
    return utf16;
}

class HidapiInterface : public HidInterface {
public:
    explicit HidapiInterface(const hid_device_info &info) : info_(info) {}

    std::uint16_t vendorId() const override { return info_.vendor_id; }
    std::uint16_t productId() const override { return info_.product_id; }
    std::optional<std::u16string> serialNumber() const override {
        // hidraw gives an empty text for a device that has no serial-number string: that is the
        // read that fails elsewhere, and it must leave the model code as it was.
        if (!info_.serial_number || *info_.serial_number == L'\0')
            return std::nullopt;
        return toUtf16(info_.serial_number);
    }

private:
    const hid_device_info &info_;
};

// hidapi keeps its last error in one process-wide text that its calls free and replace: two threads
// in it at once (the bench probes its ports in parallel) free a text twice. One call at a time.
std::mutex hidapiCalls;

struct EnumerationFree {
    void operator()(hid_device_info *list) const {
        const std::lock_guard lock(hidapiCalls);
        hid_free_enumeration(list);
    }
};

} // namespace

bool HidapiBus::init() {
    const std::lock_guard lock(hidapiCalls);
    return hid_init() == 0;
}

void HidapiBus::exit() {
    const std::lock_guard lock(hidapiCalls);
    hid_exit();
}

void HidapiBus::visitInterfaces(const Visitor &visit) {
    // hidapi gives no list both for "none present" and for a failure; either way there is nothing to visit.
    const std::unique_ptr<hid_device_info, EnumerationFree> list([] {
        const std::lock_guard lock(hidapiCalls);
        return hid_enumerate(0, 0);
    }());
    for (const hid_device_info *info = list.get(); info; info = info->next)
        if (!visit(HidapiInterface(*info)))
            return;
}

} // namespace zlv
