// The texts of the whole-file writer's tests, on every system: what a target
// held before the writer came, and what the writer writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zembrit::test {

inline const std::string kOld = "OLD CONTENT";
inline const std::string kNew = "new bytes\n";

// The bytes of `text`, as the writer takes them.
inline std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace zembrit::test
