// Writes a picture as a PNG file: 8-bit RGB, the image data in stored
// (uncompressed) deflate blocks, which every PNG reader takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zembrit::test {

// `rgb` holds width * height pixels, row by row from the top, three bytes
// (red, green, blue) each. Returns false when the file cannot be written
// whole.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace zembrit::test
