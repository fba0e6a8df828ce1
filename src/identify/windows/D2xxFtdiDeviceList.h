#pragma once

#include "identify/FtdiDeviceList.h"

#include <memory>
#include <string>

namespace zlv {

// FTDI converters as the vendor's D2XX library lists them. The library is loaded at the first
// listing, not at start: a machine without it lists no converter and the identification goes on.
class D2xxFtdiDeviceList : public FtdiDeviceList {
public:
    // The library is looked for in the program's folder and the system folders, never in the
    // current folder, so a document folder cannot plant one.
    explicit D2xxFtdiDeviceList(std::wstring libraryName = L"ftd2xx.dll");
    ~D2xxFtdiDeviceList() override;
    D2xxFtdiDeviceList(const D2xxFtdiDeviceList &) = delete;
    D2xxFtdiDeviceList &operator=(const D2xxFtdiDeviceList &) = delete;

    std::optional<std::vector<FtdiDeviceInfo>> listDevices() override;

private:
    struct Library;

    std::wstring libraryName_;
    std::unique_ptr<Library> library_;
};

} // namespace zlv
