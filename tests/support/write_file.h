// Putting a file in place for a test: written whole, or the test fails.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace zembrit::test {

// Replaces the file at `path` with the bytes of `text`; throws when they
// cannot all be written.
inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("the test cannot write " + path.string());
    }
}

} // namespace zembrit::test
