#pragma once

#include "common/IdentityTriple.h"
#include "identify/FtdiDeviceList.h"
#include "identify/HidProbe.h"
#include "identify/PortProbe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zlv {

// Which probe decided a run.
enum class IdentificationSource { None, Ftdi, Serial, Hid };

// One run of the identification: what the grid shows, which probe decided and on what, and what
// each probe that ran saw on the way.
struct IdentificationOutcome {
    IdentityTriple identity;
    IdentificationSource source = IdentificationSource::None;
    // What completes a first-family model "ЗЛВ-РДН/...": the number read or the serial number.
    std::optional<std::string> number;
    // Every FTDI device listed, in list order; the matching one's serial number and description when FTDI decided.
    std::vector<FtdiDeviceInfo> ftdiDevices;
    std::string ftdiSerial;
    std::string ftdiDescription;
    // The port the serial probe tried; no value when it did not run.
    std::optional<PortAttempt> port;
    // The HID instrument found, when the HID probe found one, and the model code read from it.
    std::optional<HidInstrumentInfo> hid;
    std::optional<std::uint16_t> hidModelCode;
};

} // namespace zlv
