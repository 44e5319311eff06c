#include "platform/backends/devport_port.h"

#include "platform/exception.h"
#include "platform/ports/port_failure_text.h"
#include "platform/ports/port_files.h"

#include <cerrno>
#include <cstdio>

#if defined(__linux__)
#define ZEMBRIT_PORT_DEVPORT 1
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zembrit::platform {

DevPortPort::DevPortPort(std::uint16_t base, std::string path, unsigned registers)
    : PermittedPort(base, path, registers), path_(std::move(path)) {
    if (!Usable()) {
        return;
    }
#if defined(ZEMBRIT_PORT_DEVPORT)
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        Permission().Refuse(AccessRefusedText(base, path_, ErrnoText(error), registers),
                            RefusalOf(error));
        return;
    }
    held_ = std::make_unique<HeldPortFile>(fd_, path_);
#else
    Permission().Refuse(AccessRefusedText(base, path_, "this system has no " + path_, registers),
                        PortRefusal::NoDevice);
#endif
}

DevPortPort::~DevPortPort() {
    held_.reset();
#if defined(ZEMBRIT_PORT_DEVPORT)
    if (fd_ >= 0) {
        ::close(fd_);
    }
#endif
}

void DevPortPort::ShortTransfer(const char* what, std::uint16_t address, long result,
                                int error) const {
    const std::string reason = result < 0 ? ErrnoText(error) : "no byte was transferred";
    throw EPortAccess(std::string(what) + " of the I/O port " + PortText(address) + " through " +
                      path_ + " failed: " + reason);
}

std::uint8_t DevPortPort::Read(std::uint16_t address) {
    Permission().Check(address);
    std::uint8_t value = 0xFF;
#if defined(ZEMBRIT_PORT_DEVPORT)
    const auto result = ::pread(fd_, &value, 1, address);
    if (result != 1) {
        ShortTransfer("Read", address, static_cast<long>(result), errno);
    }
#endif
    return value;
}

void DevPortPort::Write(std::uint16_t address, std::uint8_t value) {
    Permission().Check(address);
#if defined(ZEMBRIT_PORT_DEVPORT)
    const auto result = ::pwrite(fd_, &value, 1, address);
    if (result != 1) {
        ShortTransfer("Write", address, static_cast<long>(result), errno);
    }
#else
    (void)value;
#endif
}

} // namespace zembrit::platform
