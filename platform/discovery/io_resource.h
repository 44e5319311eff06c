// The I/O range of an allocated I/O resource, read from the bytes that
// Windows' configuration manager gives for it (CM_Get_Res_Des_Data of a
// ResType_IO resource, which it calls a resource descriptor, of an
// ALLOC_LOG_CONF configuration).
//
// Those bytes are an IO_DES header, packed to one byte, little-endian:
//
//   offset  size  field
//   0       4     IOD_Count       number of IO_RANGE entries after the header
//                                 (none in an allocated configuration)
//   4       4     IOD_Type        IOType_Range (1)
//   8       8     IOD_Alloc_Base  first I/O address allocated
//   16      8     IOD_Alloc_End   last I/O address allocated
//   24      4     IOD_DesFlags
//
// followed by IOD_Count IO_RANGE entries of 40 bytes, which describe what a
// device could take rather than what it has, and are not read here. Plain
// bytes in, so that recorded data test it on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zembrit::platform {

// The IO_DES header's size.
inline constexpr std::size_t kIoResourceHeaderSize = 28;

struct IoRange {
    std::uint64_t base = 0;
    std::uint64_t end = 0;
    friend bool operator==(const IoRange&, const IoRange&) = default;
};

// The allocated range, or nothing when the bytes are too few for the header
// or the range is empty (end before base).
std::optional<IoRange> ReadIoResource(const std::vector<std::uint8_t>& data);

} // namespace zembrit::platform
