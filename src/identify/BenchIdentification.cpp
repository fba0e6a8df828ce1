/*
 * Identifies a whole bench in one call. presentTargets gathers the serial ports, then the FTDI
 * channels and HID instruments, listing the last two under the listing_ lock. identify starts one
 * thread per serial-port target, and decides every converter and HID target from a single snapshot
 * of both listings. Each result goes into the slot of its target and to the sink under one local
 * mutex; the threads are then joined. The HID facility is bound in the constructor and released in
 * the destructor only if binding succeeded.
 */
#include "identify/BenchIdentification.h"

#include "identify/InstrumentIdentity.h"
#include "identify/PortIdentification.h"
#include "identify/PortName.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace zlv {

namespace {

// A fresh device per call lets each probe thread own its port object; PortNameError is turned into
// NoSuchPort here because an exception escaping a std::thread would end the program.
BenchOutcome identifyPortTarget(DeviceServices &devices, const BenchTarget &target) {
    try {
        const auto device = devices.makeSerialDevice();
        return identifySerialPort(*device, target);
    } catch (const PortNameError &) {
        return BenchOutcome::notFound(target, NotFoundReason::NoSuchPort);
    }
}

} // namespace

BenchIdentification::BenchIdentification(DeviceServices devices) : devices_(std::move(devices)) {
    // Remembered so the destructor only exits a facility that init bound, and so listHid lists
    // nothing without one.
    hidBound_ = devices_.hidBus->init();
}

BenchIdentification::~BenchIdentification() {
    if (hidBound_)
        devices_.hidBus->exit();
}

std::vector<FtdiDeviceInfo> BenchIdentification::listFtdi() {
    // A failed listing counts as no converters at all.
    return devices_.ftdiDevices->listDevices().value_or(std::vector<FtdiDeviceInfo>{});
}

std::vector<HidInstrumentInfo> BenchIdentification::listHid() {
    std::vector<HidInstrumentInfo> found;
    if (!hidBound_)
        return found;
    devices_.hidBus->visitInterfaces([&found](const HidInterface &candidate) {
        if (isHidInstrument(candidate.vendorId(), candidate.productId()))
            found.push_back({candidate.vendorId(), candidate.productId(), candidate.serialNumber()});
        // Always true, so every interface is visited and each matching instrument is listed, not
        // just the first.
        return true;
    });
    return found;
}

std::vector<BenchTarget> BenchIdentification::presentTargets() {
    std::vector<BenchTarget> targets;
    for (const SerialPortInfo &port : devices_.serialPorts->listPorts())
        targets.push_back(BenchTarget::listedPort(port.systemPath, port.description));
    // Only the FTDI and HID listings share the lock; the serial ports are listed before it is
    // taken.
    const std::lock_guard lock(listing_);
    for (const FtdiDeviceInfo &converter : listFtdi())
        targets.push_back(BenchTarget::converter(converter));
    for (const HidInstrumentInfo &hid : listHid())
        targets.push_back(BenchTarget::hidDevice(hid));
    return targets;
}

// A converter or HID device is decided by what its listing says now: a converter of the family
// by its description, a HID instrument by its serial number's model code.
BenchOutcome BenchIdentification::identifyListed(const BenchTarget &target, const std::vector<FtdiDeviceInfo> &ftdi,
                                                 const std::vector<HidInstrumentInfo> &hid) const {
    if (target.kind == DeviceKind::FtdiConverter) {
        // The target must equal a fresh listing entry in both serial number and description; any
        // difference counts as Gone.
        if (std::find(ftdi.begin(), ftdi.end(), target.ftdi) == ftdi.end())
            return BenchOutcome::notFound(target, NotFoundReason::Gone);
        BenchOutcome bench = BenchOutcome::notFound(target, NotFoundReason::NotAnInstrument);
        // Even a converter outside the family carries the full listing, as a single run would show
        // it.
        bench.outcome.ftdiDevices = ftdi;
        if (!namesFamilyConverter(target.ftdi.description))
            return bench;
        bench.state = BenchState::Found;
        bench.reason = NotFoundReason::None;
        bench.outcome.source = IdentificationSource::Ftdi;
        bench.outcome.ftdiSerial = target.ftdi.serialNumber;
        bench.outcome.ftdiDescription = target.ftdi.description;
        bench.outcome.number = target.ftdi.serialNumber;
        bench.outcome.identity = firstFamilyIdentity(target.ftdi.serialNumber);
        return bench;
    }
    if (std::find(hid.begin(), hid.end(), target.hid) == hid.end())
        return BenchOutcome::notFound(target, NotFoundReason::Gone);
    // Without a serial number there is no model code to read.
    if (!target.hid.serialNumber)
        return BenchOutcome::notFound(target, NotFoundReason::NoNumber);
    // Starting from notFound gives blank identity cells and the current time, which the lines
    // below then fill in.
    BenchOutcome bench = BenchOutcome::notFound(target, NotFoundReason::None);
    const std::uint16_t code = hidModelCodeOf(*target.hid.serialNumber);
    bench.state = BenchState::Found;
    bench.outcome.source = IdentificationSource::Hid;
    bench.outcome.hid = target.hid;
    bench.outcome.hidModelCode = code;
    // The number is set only for codes outside the second family.
    if (!isSecondFamilyCode(code))
        bench.outcome.number = std::to_string(code);
    bench.outcome.identity = hidIdentity(code);
    return bench;
}

std::vector<BenchOutcome> BenchIdentification::identify(const std::vector<BenchTarget> &targets,
                                                        const OutcomeSink &sink) {
    // Pre-sized so each target's outcome lands at its own index whatever order the probes finish
    // in.
    std::vector<BenchOutcome> outcomes(targets.size());
    std::mutex delivering;
    const auto deliver = [&](std::size_t index, BenchOutcome bench) {
        // One lock serializes both the slot write and the sink call, so the sink is never entered
        // twice at once.
        const std::lock_guard lock(delivering);
        outcomes[index] = std::move(bench);
        if (sink)
            sink(outcomes[index]);
    };

    std::vector<std::thread> probes;
    for (std::size_t index = 0; index < targets.size(); ++index)
        if (targets[index].kind == DeviceKind::SerialPort)
            try {
                // The lambda holds targets, deliver and devices_ by reference; this is sound only
                // because every thread is joined before return.
                probes.emplace_back([&, index] { deliver(index, identifyPortTarget(devices_, targets[index])); });
            } catch (const std::system_error &) {
                // Out of threads: this one is probed here, after the others have started.
                deliver(index, identifyPortTarget(devices_, targets[index]));
            }

    const bool anyListed = std::any_of(targets.begin(), targets.end(),
                                       [](const BenchTarget &target) { return target.kind != DeviceKind::SerialPort; });
    // When every target is a serial port, neither listing is made.
    if (anyListed) {
        std::vector<FtdiDeviceInfo> ftdi;
        std::vector<HidInstrumentInfo> hid;
        {
            // The lock is held only while the snapshot is taken; deciding each target works on the
            // copies.
            const std::lock_guard lock(listing_);
            ftdi = listFtdi();
            hid = listHid();
        }
        for (std::size_t index = 0; index < targets.size(); ++index)
            if (targets[index].kind != DeviceKind::SerialPort)
                deliver(index, identifyListed(targets[index], ftdi, hid));
    }
    // Must happen before outcomes is returned, since running probes still write into it.
    for (std::thread &probe : probes)
        probe.join();
    return outcomes;
}

} // namespace zlv
