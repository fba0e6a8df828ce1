#include "identify/linux/TermiosSerialDevice.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace zlv {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kReadTimeout{40};
// One byte takes about 1 ms at 9600 baud; this only keeps a stuck line from blocking.
constexpr std::chrono::milliseconds kWriteTimeout{100};

std::string groupOwning(int fd) {
    struct stat node {};
    if (::fstat(fd, &node) != 0)
        return {};
    std::vector<char> buffer(4096);
    group entry{};
    group *found = nullptr;
    if (::getgrgid_r(node.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
}

std::string groupOwning(const std::string &path) {
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string name = groupOwning(fd);
    ::close(fd);
    return name;
}

std::string firstLine(const std::filesystem::path &file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// One of the family's FTDI converters, as the package's udev rule matches it: the USB device above
// the tty in sysfs has vendor 0403 and "ZLV-RDN" in its product string.
bool isFamilyConverter(const std::string &path) {
    std::error_code error;
    const auto node = std::filesystem::canonical(path, error);
    if (error)
        return false;
    auto device = std::filesystem::canonical("/sys/class/tty" / node.filename() / "device", error);
    for (int depth = 0; !error && depth < 8 && device.has_relative_path(); ++depth, device = device.parent_path()) {
        if (std::filesystem::exists(device / "idVendor", error))
            return firstLine(device / "idVendor") == "0403" &&
                   firstLine(device / "product").find("ZLV-RDN") != std::string::npos;
    }
    return false;
}

// No value: there is no such port (no node, or a node with no device behind it).
std::optional<PortRefusal> refusalOfOpen(int error, const std::string &path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
    case EIO:
    case ENAMETOOLONG:
    case ELOOP:
        return std::nullopt;
    case EACCES:
    case EPERM: {
        PortRefusal refusal = portRefusal(PortRefusal::Kind::Permission, std::strerror(error));
        refusal.ownerGroup = groupOwning(path);
        refusal.familyConverter = isFamilyConverter(path);
        return refusal;
    }
    case EBUSY:
        // TIOCEXCL of another program.
        return portRefusal(PortRefusal::Kind::InUse, "in use by another program");
    default:
        return portRefusal(PortRefusal::Kind::Other, std::strerror(error));
    }
}

// What a lock file that is no regular file is instead.
const char *lockFileTypeText(PortRefusal::LockFileType type) {
    switch (type) {
    case PortRefusal::LockFileType::Fifo:
        return "a FIFO";
    case PortRefusal::LockFileType::Socket:
        return "a socket";
    case PortRefusal::LockFileType::Device:
        return "a device";
    case PortRefusal::LockFileType::Directory:
        return "a folder";
    case PortRefusal::LockFileType::SymbolicLink:
        return "a symbolic link";
    case PortRefusal::LockFileType::Regular:
        break;
    }
    return "";
}

std::string lockHolderText(const UucpLockFile::Holder &holder) {
    if (holder.type != PortRefusal::LockFileType::Regular)
        return "held by its lock file " + holder.lockPath + ", which is " + lockFileTypeText(holder.type) +
               ", not a regular file";
    if (holder.pid)
        return "in use by another program (process " + std::to_string(*holder.pid) + ", lock file " + holder.lockPath +
               ")";
    return "in use by another program (lock file " + holder.lockPath + ")";
}

// The errors of a line whose device has gone (a converter pulled out, a pseudo-terminal's other
// side closed).
bool isLostLine(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool setLine(int fd) {
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return false;
    ::cfmakeraw(&line);
    ::cfsetispeed(&line, B9600);
    ::cfsetospeed(&line, B9600);
    line.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

} // namespace

TermiosSerialDevice::TermiosSerialDevice(std::vector<std::string> lockDirectories)
    : lockFile_(std::move(lockDirectories)) {}

TermiosSerialDevice::~TermiosSerialDevice() {
    close();
}

bool TermiosSerialDevice::refuse(std::optional<PortRefusal> refusal) {
    close();
    refusal_ = std::move(refusal);
    return false;
}

bool TermiosSerialDevice::open(const std::string &path) {
    close();
    refusal_.reset();
    lineLost_ = false;
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return refuse(refusalOfOpen(errno, path));
    if (!::isatty(fd_))
        return refuse(portRefusal(PortRefusal::Kind::Other, "not a serial port"));
    // Nothing is written and no line setting changed until both locks are ours.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return refuse(portRefusal(PortRefusal::Kind::InUse, "in use by another program (it holds a lock on it)"));
    if (const auto holder = lockFile_.acquire(path)) {
        PortRefusal refusal = portRefusal(PortRefusal::Kind::InUse, lockHolderText(*holder));
        refusal.holderPid = holder->pid;
        refusal.lockFile = holder->lockPath;
        refusal.lockFileType = holder->type;
        return refuse(refusal);
    }
    ::ioctl(fd_, TIOCEXCL);
    if (!setLine(fd_))
        return refuse(portRefusal(PortRefusal::Kind::Other, std::strerror(errno)));
    return true;
}

bool TermiosSerialDevice::writeByte(std::uint8_t value) {
    if (fd_ < 0)
        return false;
    const auto deadline = Clock::now() + kWriteTimeout;
    for (;;) {
        const ssize_t written = ::write(fd_, &value, 1);
        if (written == 1)
            return true;
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN) {
            lineLost_ = lineLost_ || isLostLine(errno);
            return false;
        }
        pollfd ready{fd_, POLLOUT, 0};
        const int left = remainingMs(deadline);
        if (left == 0 || (::poll(&ready, 1, left) < 0 && errno != EINTR))
            return false;
    }
}

std::optional<std::uint8_t> TermiosSerialDevice::readByte() {
    if (fd_ < 0)
        return std::nullopt;
    const auto deadline = Clock::now() + kReadTimeout;
    for (;;) {
        std::uint8_t byte = 0;
        const ssize_t got = ::read(fd_, &byte, 1);
        if (got == 1)
            return byte;
        if (got < 0 && errno == EINTR)
            continue;
        // With VMIN and VTIME at 0 an empty line reads as 0 bytes; a hang-up shows in poll.
        if (got < 0 && errno != EAGAIN) {
            lineLost_ = lineLost_ || isLostLine(errno);
            return std::nullopt;
        }
        pollfd ready{fd_, POLLIN, 0};
        const int left = remainingMs(deadline);
        if (left == 0)
            return std::nullopt;
        const int polled = ::poll(&ready, 1, left);
        if (polled == 0 || (polled < 0 && errno != EINTR))
            return std::nullopt;
        // A hung-up line may read as readable and give nothing, so the hang-up is looked at first.
        if (polled > 0 && (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            lineLost_ = true;
            return std::nullopt;
        }
        if (polled > 0 && (ready.revents & POLLIN) == 0)
            return std::nullopt;
    }
}

std::size_t TermiosSerialDevice::discardInput() {
    if (fd_ < 0)
        return 0;
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0)
        waiting = 0;
    ::tcflush(fd_, TCIFLUSH);
    return static_cast<std::size_t>(std::max(waiting, 0));
}

void TermiosSerialDevice::close() {
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
    // The lock file goes after the port is closed, so nobody who honours it meets the port still open.
    lockFile_.release();
}

} // namespace zlv
