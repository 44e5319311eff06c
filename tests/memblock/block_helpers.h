// Helpers shared by the memory block's tests: blocks with known bytes, the
// window's grid sizes, and an oracle for which byte a view position shows.
#pragma once

#include "memblock/mem_block.h"
#include "window/text_grid.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace zembrit::test {

// The window's grids: 17 hex columns (a label column and 16 bytes), 16
// character columns, 2 rows at start.
inline constexpr int kHexColumns = 17;
inline constexpr int kCharColumns = 16;

struct WindowGrids {
    TextGrid hex{kHexColumns, 2};
    TextGrid chars{kCharColumns, 2};
};

// A byte that differs from those of its neighbours, for every index of Data.
inline std::uint8_t PatternByte(std::size_t index) {
    return static_cast<std::uint8_t>(index * 31 + 7);
}

// A block as a fetch of `length` bytes at `address` would leave it; every
// byte of Data, also past the block, holds PatternByte of its index.
inline std::unique_ptr<TMemBlock> MakeBlock(std::uint16_t address, std::uint16_t length,
                                            bool swapBytes = true) {
    auto block = TMemBlock::Create();
    block->Address = address;
    block->Length = length;
    block->SwapBytes = swapBytes;
    for (std::size_t i = 0; i < block->Data.size(); ++i) {
        block->Data[i] = PatternByte(i);
    }
    return block;
}

inline std::string Hex2(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The index of the byte that view position d shows: the remote address
// Address + d with its lowest bit flipped, less Address. -1 when that is no
// byte of the block.
inline std::int64_t ExpectedIndex(const TMemBlock& block, std::int64_t d) {
    const std::int64_t address = block.Address;
    const std::int64_t index = block.SwapBytes ? ((address + d) ^ 1) - address : d;
    return index >= 0 && index < block.Length ? index : -1;
}

} // namespace zembrit::test
