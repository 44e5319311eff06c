// Reads a block from the emulated remote unit and prints it as a hex dump:
// the whole road of a read (synchronise, command, acknowledgement, data)
// without the hardware.
#include "emulator/emulated_port.h"
#include "platform/pause.h"
#include "remote/remote64.h"

#include <array>
#include <cstdio>
#include <exception>

int main() {
    using namespace zembrit;
    auto unit = std::make_shared<emulator::RemoteUnit>();
    platform::InstallPort(std::make_unique<emulator::EmulatedPort>(unit, DefaultPortBase));
    std::array<std::uint8_t, 64> block{};
    try {
        auto remote = TRemote64::Create();
        remote->Reset();
        remote->ReadMemory(block, 0x0000, block.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (std::size_t row = 0; row < block.size(); row += 16) {
        std::printf("%04zX ", row);
        for (std::size_t i = 0; i < 16; ++i) {
            std::printf(" %02X", block[row + i]);
        }
        std::printf("  ");
        for (std::size_t i = 0; i < 16; ++i) {
            const int c = block[row + i];
            std::putchar(c >= 32 && c <= 126 ? c : '.');
        }
        std::putchar('\n');
    }
}
