// The commands that read the remote unit's memory: into a memory block, as
// the window holds it, or as plain bytes.
#pragma once

#include "commands/value_source.h"
#include "memblock/mem_block.h"
#include "platform/machine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zembrit::commands {

// The buffer that ReadBytes reads into; every 16-bit length fits it.
inline constexpr std::size_t ReadBufferSize = 65535;

// A memory block as the front ends hold one: all fields zero, byte swapping
// on, fetching from `machine` (which outlives the block).
std::unique_ptr<TMemBlock> CreateViewBlock(platform::Machine& machine);

// Where a fetch takes its values from, in the order it reads them.
struct FetchSources {
    ValueSource<std::uint16_t> address;
    ValueSource<std::uint16_t> length;
};

// The address, then the length, both before the port is touched; then
// block.Fetch(address, length). On failure the block stands as Fetch leaves it.
void Fetch(TMemBlock& block, const FetchSources& sources);

// The same with values at hand.
void Fetch(TMemBlock& block, std::uint16_t address, std::uint16_t length);

// Create on `machine`, Reset, ReadMemory into a buffer of ReadBufferSize
// bytes, release. Returns the `length` bytes read, in address order; not
// limited to a block's capacity.
std::vector<std::uint8_t> ReadBytes(platform::Machine& machine, std::uint16_t address,
                                    std::uint16_t length);

} // namespace zembrit::commands
