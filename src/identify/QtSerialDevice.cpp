#include "identify/QtSerialDevice.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace zlv {

namespace {

constexpr int kReadTimeoutMs = 40;
// One byte takes about 1 ms at 9600 baud; this only keeps a stuck line from blocking.
constexpr int kWriteTimeoutMs = 100;

std::string groupOwning(const std::string &path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0)
        return {};
    std::vector<char> buffer(4096);
    group entry{};
    group *found = nullptr;
    if (::getgrgid_r(node.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
}

// Qt calls a failed lock and a refused open both PermissionError; only the access check tells
// "you may not" from "someone else has it". A node without a device behind it (EIO, ENXIO) is
// no port at all.
std::optional<PortRefusal> refusalOf(const QSerialPort &port, const std::string &path) {
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ResourceError:
        return std::nullopt;
    case QSerialPort::PermissionError:
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
            return PortRefusal{PortRefusal::Kind::Permission, port.errorString().toStdString(), groupOwning(path)};
        return PortRefusal{PortRefusal::Kind::InUse, "in use by another program", {}};
    default:
        return PortRefusal{PortRefusal::Kind::Other, port.errorString().toStdString(), {}};
    }
}

} // namespace

bool QtSerialDevice::open(const std::string &path) {
    port_.setPortName(QString::fromStdString(path));
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // QSerialPort opens exclusively: a lock file plus TIOCEXCL.
    const bool opened = port_.open(QIODevice::ReadWrite);
    refusal_ = opened ? std::nullopt : refusalOf(port_, path);
    // A line that was closed hears nothing: a late answer to an earlier session must not be
    // taken as this session's. A real port drops it at the last close; a pseudo-terminal does not.
    if (opened)
        port_.clear(QSerialPort::Input);
    port_.clearError();
    return opened;
}

bool QtSerialDevice::writeByte(std::uint8_t value) {
    if (!port_.isOpen())
        return false;
    const char byte = static_cast<char>(value);
    const bool written = port_.write(&byte, 1) == 1 && port_.waitForBytesWritten(kWriteTimeoutMs);
    port_.clearError();
    return written;
}

std::optional<std::uint8_t> QtSerialDevice::readByte() {
    if (!port_.isOpen())
        return std::nullopt;
    // A wait that ends without data raises TimeoutError; that is the normal empty read, not a fault.
    if (port_.bytesAvailable() == 0 && !port_.waitForReadyRead(kReadTimeoutMs))
        port_.clearError();
    char byte = 0;
    if (!port_.getChar(&byte))
        return std::nullopt;
    return static_cast<std::uint8_t>(byte);
}

void QtSerialDevice::close() {
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

} // namespace zlv
