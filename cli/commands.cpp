/*
 * Runs each operation on a TRemote64 of its own, which is released when the function returns or
 * raises; the screen and memory operations reset the unit first.
 */
#include "cli/commands.h"

#include "remote/remote64.h"

#include <string>

namespace zembrit::cli {

void PrintText(std::string_view text, std::uint8_t x, std::uint8_t y) {
    auto remote = TRemote64::Create();
    remote->Reset();
    remote->PrintAt(text, x, y);
}

void FillScreen(std::uint8_t character) {
    PrintText(std::string(kFillLength, static_cast<char>(character)), 0, 0);
}

std::vector<std::uint8_t> FetchBlock(std::uint16_t address, std::uint16_t length) {
    std::vector<std::uint8_t> buffer(kReadBufferSize);
    auto remote = TRemote64::Create();
    remote->Reset();
    remote->ReadMemory(buffer, address, length);
    // `length` is at most 65535, the buffer's size, so this only shrinks it.
    buffer.resize(length);
    return buffer;
}

void EnableNtPortAccess() {
    TRemote64::Create()->EnableNTPortAccess();
}

} // namespace zembrit::cli
