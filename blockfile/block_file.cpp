#include "blockfile/block_file.h"

#include "blockfile/errors.h"
#include "blockfile/hex_dump.h"
#include "blockfile/intel_hex.h"
#include "blockfile/record_text.h"
#include "blockfile/s_records.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zembrit::blockfile {

namespace {

std::string Contents(const std::filesystem::path& file) {
    const auto reason = [] { return std::string(std::strerror(errno)); };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.string().c_str(), "rb"),
                                                           &std::fclose);
    if (!stream) {
        throw EBlockFile(reason());
    }
    std::string contents;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream.get())) > 0) {
        contents.append(chunk, n);
    }
    if (std::ferror(stream.get())) {
        throw EBlockFile(reason());
    }
    return contents;
}

} // namespace

std::string EncodeBlock(BlockFormat format, std::uint32_t address,
                        std::span<const std::uint8_t> bytes) {
    switch (format) {
    case BlockFormat::IntelHex:
        return WriteIntelHex(address, bytes);
    case BlockFormat::SRecords:
        return WriteSRecords(address, bytes);
    case BlockFormat::HexDump:
        CheckBlockAddresses(address, bytes.size());
        return HexDumpText(address, bytes);
    case BlockFormat::Binary:
        break;
    }
    return {bytes.begin(), bytes.end()};
}

ByteRuns DecodeBlock(BlockFormat format, std::string_view contents, std::uint32_t address) {
    switch (format) {
    case BlockFormat::IntelHex:
        return ReadIntelHex(contents);
    case BlockFormat::SRecords:
        return ReadSRecords(contents);
    case BlockFormat::HexDump:
        throw EBlockFile("a hex dump is written only, not read back; use bin, ihex or srec");
    case BlockFormat::Binary:
        break;
    }
    if (contents.empty()) {
        return {};
    }
    if (std::uint64_t{address} + contents.size() - 1 > 0xFFFFFFFF) {
        throw EBlockFile("the file reaches past address FFFFFFFF");
    }
    return {{address, {contents.begin(), contents.end()}}};
}

ByteRuns ReadBlockFile(const std::filesystem::path& file, BlockFormat format,
                       std::uint32_t address) {
    try {
        return DecodeBlock(format, Contents(file), address);
    } catch (const EBlockFile& e) {
        throw EBlockFile("Cannot read " + file.string() + ": " + e.Message());
    }
}

} // namespace zembrit::blockfile
