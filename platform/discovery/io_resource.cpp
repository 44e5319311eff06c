#include "platform/discovery/io_resource.h"

namespace zembrit::platform {

namespace {

std::uint64_t LittleEndian(const std::vector<std::uint8_t>& data, std::size_t offset,
                           std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | data[offset + i];
    }
    return value;
}

constexpr std::size_t kAllocBase = 8;
constexpr std::size_t kAllocEnd = 16;

} // namespace

std::optional<IoRange> ReadIoResource(const std::vector<std::uint8_t>& data) {
    if (data.size() < kIoResourceHeaderSize) {
        return std::nullopt;
    }
    const IoRange range{LittleEndian(data, kAllocBase, 8), LittleEndian(data, kAllocEnd, 8)};
    if (range.end < range.base) {
        return std::nullopt;
    }
    return range;
}

} // namespace zembrit::platform
