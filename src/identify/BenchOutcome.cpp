/*
 * Builds bench targets and outcomes through named constructors. Each factory sets only the fields
 * its kind uses and leaves the rest at their defaults, so two targets of one kind compare equal
 * exactly when those fields match. notFound stamps the current time and blank identity cells, and
 * callers that find a device then overwrite its state and fields.
 */
#include "identify/BenchOutcome.h"

#include "identify/InstrumentIdentity.h"

#include <utility>

namespace zlv {

BenchTarget BenchTarget::namedPort(std::string text) {
    BenchTarget target;
    // A named port keeps listed false and no description, so it never equals the listed form of
    // the same path.
    target.port = std::move(text);
    return target;
}

BenchTarget BenchTarget::listedPort(const std::string &systemPath, const std::string &description) {
    BenchTarget target;
    target.port = systemPath;
    target.listed = true;
    target.description = description;
    return target;
}

BenchTarget BenchTarget::converter(const FtdiDeviceInfo &info) {
    BenchTarget target;
    target.kind = DeviceKind::FtdiConverter;
    target.description = info.description;
    target.ftdi = info;
    return target;
}

BenchTarget BenchTarget::hidDevice(const HidInstrumentInfo &info) {
    BenchTarget target;
    target.kind = DeviceKind::HidDevice;
    target.hid = info;
    return target;
}

BenchOutcome BenchOutcome::notFound(const BenchTarget &target, NotFoundReason reason) {
    BenchOutcome bench;
    bench.target = target;
    bench.reason = reason;
    bench.outcome.identity = blankIdentity();
    bench.when = std::chrono::system_clock::now();
    return bench;
}

} // namespace zlv
