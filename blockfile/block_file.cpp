#include "blockfile/block_file.h"

#include "blockfile/block_decoder.h"
#include "blockfile/errors.h"
#include "blockfile/hex_dump.h"
#include "blockfile/intel_hex.h"
#include "blockfile/record_text.h"
#include "blockfile/s_records.h"

#ifndef _WIN32
#include "platform/ports/port_files.h"

#include <stdio.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zembrit::blockfile {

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
    BlockDecoder decoder(format, address);
    decoder.Feed(contents);
    return decoder.Finish();
}

ByteRuns ReadBlockFile(const std::filesystem::path& file, BlockFormat format,
                       std::uint32_t address) {
    const auto reason = [] { return EBlockFile(std::strerror(errno)); };
    try {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
            std::fopen(file.string().c_str(), "rb"), &std::fclose);
        if (!stream) {
            throw reason();
        }
#ifndef _WIN32
        // Checked once open, by what it is: a name of the port's device
        // (/dev/fd/N of its descriptor) is refused before a byte is read.
        if (auto refusal =
                platform::PortFileRefusalOf(fileno(stream.get()), platform::PortFileUse::Read);
            !refusal.empty()) {
            throw EBlockFile(std::move(refusal));
        }
#endif
        // Unbuffered: no byte is taken from a pipe beyond those asked for.
        std::setvbuf(stream.get(), nullptr, _IONBF, 0);
        BlockDecoder decoder(format, address);
        char chunk[kReadPiece];
        for (;;) {
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, decoder.Room() + 1));
            const std::size_t n = std::fread(chunk, 1, wanted, stream.get());
            if (n < wanted && std::ferror(stream.get())) {
                throw reason();
            }
            decoder.Feed({chunk, n});
            if (n < wanted) {
                return decoder.Finish();
            }
        }
    } catch (const EBlockFile& e) {
        throw EBlockFile("Cannot read " + file.string() + ": " + e.Message());
    }
}

} // namespace zembrit::blockfile
