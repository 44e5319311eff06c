#include "commands/fetch.h"

#include "remote/remote64.h"

namespace zembrit::commands {

std::unique_ptr<TMemBlock> CreateViewBlock(platform::Machine& machine) {
    auto block = TMemBlock::Create(machine);
    block->SwapBytes = true;
    return block;
}

void Fetch(TMemBlock& block, const FetchSources& sources) {
    // Separate statements fix the order; as arguments of one call, the two sources could be read
    // either way round.
    const std::uint16_t address = sources.address();
    const std::uint16_t length = sources.length();
    block.Fetch(address, length);
}

void Fetch(TMemBlock& block, std::uint16_t address, std::uint16_t length) {
    Fetch(block, {Given(address), Given(length)});
}

std::vector<std::uint8_t> ReadBytes(platform::Machine& machine, std::uint16_t address,
                                    std::uint16_t length) {
    std::vector<std::uint8_t> buffer(ReadBufferSize);
    const auto remote = std::make_unique<TRemote64>(machine);
    remote->Reset();
    remote->ReadMemory(buffer, address, length);
    // Cuts the full-size buffer down to the bytes asked for; a length of 0 returns an empty
    // vector.
    buffer.resize(length);
    return buffer;
}

} // namespace zembrit::commands
