// The port reached through Linux's /dev/port: one pread or pwrite of one byte
// at offset = port number per access.
//
// The device is opened once, when the backend is made. When that fails the
// backend keeps the error, and every access raises EPortAccess with it. A
// read or write that moves no byte raises EPortAccess with its reason. Only
// the registers at `base` are served (three, or the one of an ECR). Elsewhere than on Linux the
// backend is always refused. While the device is open it is held as a port's
// file (platform/ports/port_files.h): no output, trace or file to compare may be it.
#pragma once

#include "platform/ports/port_permission.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zembrit::platform {

class HeldPortFile;

inline constexpr char kDevPortPath[] = "/dev/port";

class DevPortPort : public PermittedPort {
public:
    // `path` names the device; tests hand in a stand-in file.
    explicit DevPortPort(std::uint16_t base, std::string path = kDevPortPath,
                         unsigned registers = kPortRegisters);
    ~DevPortPort() override;

    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

private:
    [[noreturn]] void ShortTransfer(const char* what, std::uint16_t address, long result,
                                    int error) const;

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<HeldPortFile> held_;
};

} // namespace zembrit::platform
