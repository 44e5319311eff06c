// Which format a file name or a format name picks.
#include "blockfile/block_format.h"

#include <gtest/gtest.h>

namespace zembrit::blockfile {
namespace {

// Picks a block's format from a file name, from a format name, or from both. FormatFromExtension
// looks at the last extension alone and gives nothing for one it does not know. FormatOf puts a
// format named by the caller first, then the extension, then raw bytes, so it has an answer where
// FormatFromExtension has none. FormatName and FormatFromName are held to be each other's inverse.
TEST(BlockFormat, FollowsTheExtensionInAnyCase) {
    struct Case {
        const char* file;
        std::optional<BlockFormat> format;
    };
    const Case cases[] = {
        {"block.bin", BlockFormat::Binary},
        {"BLOCK.BIN", BlockFormat::Binary},
        {"dir.hex/block.hex", BlockFormat::IntelHex},
        {"block.srec", BlockFormat::SRecords},
        {"block.S19", BlockFormat::SRecords},
        {"block.s28", BlockFormat::SRecords},
        {"block.s37", BlockFormat::SRecords},
        {"block.txt", BlockFormat::HexDump},
        {"block.dat", std::nullopt},
        {"block", std::nullopt},
        {"dir.hex/block", std::nullopt},
        {".hex", std::nullopt}, // a hidden file named "hex", no extension
        {"block.hex.bak", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFromExtension(c.file), c.format) << c.file;
    }
}

TEST(BlockFormat, ANamedFormatWinsOverTheExtensionAndRawBytesAreTheRest) {
    EXPECT_EQ(FormatOf("block.hex", BlockFormat::SRecords), BlockFormat::SRecords);
    EXPECT_EQ(FormatOf("block.hex", std::nullopt), BlockFormat::IntelHex);
    // The extension .dat gives no format in the table above; here that same miss turns into
    // Binary.
    EXPECT_EQ(FormatOf("block.dat", std::nullopt), BlockFormat::Binary);
    EXPECT_EQ(FormatOf("block", BlockFormat::HexDump), BlockFormat::HexDump);
}

TEST(BlockFormat, NamesGoBothWays) {
    for (auto format : {BlockFormat::Binary, BlockFormat::IntelHex, BlockFormat::SRecords,
                        BlockFormat::HexDump}) {
        const auto name = FormatName(format);
        // A name missing from the list in kFormatNames would fail here, so a new format has to be
        // added there too.
        EXPECT_NE(kFormatNames.find(name), std::string_view::npos) << name;
        EXPECT_EQ(FormatFromName(name), format) << name;
    }
    // Format names match exactly, unlike extensions: capitals, a trailing blank or a mere
    // extension such as "s19" are refused.
    for (const char* unknown : {"", "BIN", "hex", "s19", "txt", "bin "}) {
        EXPECT_EQ(FormatFromName(unknown), std::nullopt) << unknown;
    }
}

} // namespace
} // namespace zembrit::blockfile
