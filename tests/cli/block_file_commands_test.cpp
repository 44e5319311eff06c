// The tool's block files: read --output and --format choose the format, and
// compare reads the addresses a file holds and lists what differs. The
// formats themselves are tested in tests/blockfile; these cases check the
// routing, the addresses and the exit statuses.
#include "blockfile/block_file.h"
#include "blockfile/byte_runs.h"
#include "blockfile/record_text.h"
#include "cli/run_cli.h"
#include "emulator/remote_unit.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/read_file.h"
#include "tests/support/write_file.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace zembrit::cli {
namespace {

using blockfile::BlockFormat;
using emulator::RemoteUnit;

using test::ReadFile;
using test::WriteFile;

class BlockFiles : public test::ToolTest {};

// Expected output comes from the library's own encoder, so a mismatch here points to the wrong
// format, address or bytes being chosen by the tool.
std::string Encoded(BlockFormat format, std::uint32_t address,
                    const std::vector<std::uint8_t>& bytes) {
    return blockfile::EncodeBlock(format, address, bytes);
}

TEST_F(BlockFiles, ReadWritesTheFormatThatTheExtensionOrTheFormatOptionNames) {
    struct Case {
        const char* file;
        std::vector<std::string> extra;
        BlockFormat format;
    };
    // An extension counts in either case, and --format outranks it: block.hex with --format bin
    // must hold raw bytes.
    const Case cases[] = {
        {"block.hex", {}, BlockFormat::IntelHex},
        {"block.HEX", {}, BlockFormat::IntelHex},
        {"block.srec", {}, BlockFormat::SRecords},
        {"block.s19", {}, BlockFormat::SRecords},
        {"block.txt", {}, BlockFormat::HexDump},
        {"block.bin", {}, BlockFormat::Binary},
        {"block.dat", {}, BlockFormat::Binary}, // unknown: raw bytes, as always
        {"block", {}, BlockFormat::Binary},
        {"block.dat", {"--format", "ihex"}, BlockFormat::IntelHex},
        {"block.hex", {"--format", "bin"}, BlockFormat::Binary},
        {"block.bin", {"--format", "dump"}, BlockFormat::HexDump},
    };
    for (const auto& c : cases) {
        // extra is either empty or an option followed by its value, so extra[1] is the format
        // name.
        SCOPED_TRACE(std::string(c.file) + (c.extra.empty() ? "" : " " + c.extra[1]));
        const auto file = Folder() / c.file;
        std::vector<std::string> args = {"read", "$FFF0", "32", "--output", file.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto result = Run(args);
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(result.out, "");
        // At the block's remote addresses, across 0xFFFF.
        EXPECT_EQ(ReadFile(file), Encoded(c.format, 0xFFF0, Memory(0xFFF0, 32)));
        // Several names occur twice in the table. Removing the file keeps a later row from passing
        // on what an earlier one left behind.
        std::filesystem::remove(file);
    }
}

TEST_F(BlockFiles, ReadPrintsTheNamedFormatOrTheDumpToStandardOutput) {
    auto result = Run({"read", "$0401", "3", "--format", "srec"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(result.out, Encoded(BlockFormat::SRecords, 0x0401, Memory(0x0401, 3)));

    result = Run({"read", "$C000", "8"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // Eight bytes fill half a row. The eight absent ones leave three spaces each, and two more
    // separate the columns, so 26 spaces stand before the text.
    EXPECT_EQ(result.out,
              "00C000  52 45 53 49 44 45 4E 54" + std::string(8 * 3 + 2, ' ') + "RESIDENT\n");
}

TEST_F(BlockFiles, AnUnknownFormatOrOneBesideTheGridIsABadCommandLine) {
    // The first command line spells out its type because the element type of the braced list is
    // deduced from it. The first and last rows use names that --format does not take, although s19
    // is a known extension; the middle one has a valid name that clashes with --grid.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "0", "4", "--format", "hex"},
          {"read", "0", "4", "--format", "ihex", "--grid"},
          {"compare", "0", "x.hex", "--format", "s19"}}) {
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitUsage) << args[3];
        EXPECT_EQ(unit, nullptr) << "refused before the port is opened";
    }
}

TEST_F(BlockFiles, CompareAgreesWithEveryReadableFileTheToolSaved) {
    // The hex dump is left out because compare does not read it back.
    for (const char* name : {"block.bin", "block.hex", "block.srec", "block.s19"}) {
        SCOPED_TRACE(name);
        const auto file = Folder() / name;
        ASSERT_EQ(Run({"read", "$FFF0", "32", "-o", file.string()}).status, kExitSuccess);
        const auto result = Run({"compare", "$FFF0", file.string()});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(result.out, "32 bytes compared, all agree\n");
        EXPECT_EQ(pauses.back(), 500u) << "the unit was read";
    }
}

TEST_F(BlockFiles, CompareListsEachDifferingByteAndEndsWithStatus6) {
    const auto hex = Folder() / "handler.hex";
    const auto bin = Folder() / "handler.bin";
    ASSERT_EQ(Run({"read", "$C000", "33", "-o", hex.string()}).status, kExitSuccess);
    ASSERT_EQ(Run({"read", "$C000", "33", "-o", bin.string()}).status, kExitSuccess);
    // Applied to the unit for the compare runs, after both files were saved, so the files keep the
    // old bytes. The 33 bytes run from 0xC000 to 0xC020, which makes the second change fall on the
    // very last byte and shows that the comparison reaches the end of the block.
    const auto changeTheUnit = [](RemoteUnit& u) {
        u.Memory()[0xC004] = 'X';  // was 'D'
        u.Memory()[0xC020] = 0x00; // was 'E'
    };
    const std::string expected = "00C004  file 44  unit 58\n"
                                 "00C020  file 45  unit 00\n"
                                 "33 bytes compared, 2 differ\n";
    // Both formats must give the same listing, since the addresses printed are the unit's and not
    // positions in the file.
    for (const auto& file : {hex, bin}) {
        SCOPED_TRACE(file.filename().string());
        const auto result = Run({"compare", "0xC000", file.string()}, changeTheUnit);
        EXPECT_EQ(result.status, kExitDiffers) << result.err;
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "");
    }
    // A raw file holds no address: at another ADDRESS it is compared there.
    const auto shifted = Run({"compare", "0xC001", bin.string()});
    // The file's first byte, R (52), now meets the unit's second, E (45). The 25 characters
    // checked are the first line with its newline; the remaining differences are not pinned down.
    EXPECT_EQ(shifted.status, kExitDiffers);
    EXPECT_EQ(shifted.out.substr(0, 25), "00C001  file 52  unit 45\n");
}

TEST_F(BlockFiles, CompareRefusesAFileItCannotTakeBeforeAnyTraffic) {
    const auto hex = Folder() / "handler.hex";
    ASSERT_EQ(Run({"read", "$C000", "33", "-o", hex.string()}).status, kExitSuccess);
    const auto bad = Folder() / "bad.srec";
    WriteFile(bad, "S1050020414257\nS1050021424399\n");
    const auto dump = Folder() / "dump.txt";
    ASSERT_EQ(Run({"read", "$C000", "4", "-o", dump.string()}).status, kExitSuccess);
    const auto missing = Folder() / "missing.hex";
    const auto truncated = Folder() / "truncated.srec";
    // This record's checksum is right, so the absent termination record is the one thing left to
    // refuse.
    WriteFile(truncated, "S1050020414257\n");
    const auto huge = Folder() / "huge.bin";
    WriteFile(huge, "");
    // Extends the empty file to 100,000,000 bytes without writing them, which gives an oversized
    // input at little cost in disk space.
    std::filesystem::resize_file(huge, 100'000'000); // sparse
    const std::string tooMany = blockfile::TooManyBytesText();

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is matched in full, including the path. The first case differs from a raw file,
    // which may be compared at any ADDRESS: a file with its own addresses must be given the one it
    // begins at. /dev/zero never reaches an end, so the reader has to stop at a limit of its own;
    // read as ihex it never yields a newline either, and the limit on a record's length applies
    // instead.
    const Case cases[] = {
        {{"compare", "$C001", hex.string()},
         "Cannot compare " + hex.string() +
             " at 00C001: it holds its own addresses and begins at 00C000; give that ADDRESS\n"},
        {{"compare", "$20", bad.string()},
         "Cannot read " + bad.string() +
             ": line 2: checksum 99 does not match the record, which needs 54\n"},
        {{"compare", "$C000", dump.string()},
         "Cannot read " + dump.string() +
             ": a hex dump is written only, not read back; use bin, ihex or srec\n"},
        {{"compare", "$C000", missing.string()},
         "Cannot read " + missing.string() + ": No such file or directory\n"},
        {{"compare", "$20", truncated.string()},
         "Cannot read " + truncated.string() +
             ": the file ends without a termination record (S7, S8 or S9): it is incomplete\n"},
        {{"compare", "0", huge.string()}, "Cannot read " + huge.string() + ": " + tooMany + "\n"},
#ifdef __linux__
        {{"compare", "0", "/dev/zero"}, "Cannot read /dev/zero: " + tooMany + "\n"},
        {{"compare", "0", "/dev/zero", "--format", "ihex"},
         "Cannot read /dev/zero: line 1: more than " +
             std::to_string(blockfile::kLongestRecordLine) + " bytes, longer than any record\n"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const auto result = Run(c.args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
        // Unlike a bad command line, these refusals come after the port is opened: the unit
        // exists, but it must have received no frame.
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->ReceivedFrames().empty()) << "nothing sent";
    }
}

TEST_F(BlockFiles, CompareReportsAFailedExchangeWithStatus1) {
    const auto hex = Folder() / "handler.hex";
    ASSERT_EQ(Run({"read", "$C000", "33", "-o", hex.string()}).status, kExitSuccess);
    // The acknowledgement is overridden for the compare alone, because the read that saves the
    // file has to succeed first. Standard output must stay empty, so a failed exchange leaves no
    // partial listing or summary.
    const auto result = Run({"compare", "$C000", hex.string()},
                            [](RemoteUnit& u) { u.SetAcknowledgementOverride(0x00); });
    EXPECT_EQ(result.status, kExitExchangeFailed);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
}

// What read's help offers is what read does: each format name it lists is
// taken by --format and writes that format, and each file extension it names
// gives its format. The new commands and status 6 are in the tool's help,
// which run_cli_test.cpp holds to the tool's behaviour.
TEST_F(BlockFiles, HelpNamesTheFormatsTheNewCommandsAndStatus6) {
    const auto help = Run({"read", "--help"});
    ASSERT_EQ(help.status, kExitSuccess);
    const auto choices = help.out.find("FORMAT:");
    ASSERT_NE(choices, std::string::npos) << help.out;
    // "FORMAT:" is seven characters long, so the names start at choices + 7 and run to the next
    // space or newline. A help text with FORMAT:bin|ihex would give "bin|ihex", which the loop
    // splits at each bar.
    std::istringstream names(
        help.out.substr(choices + 7, help.out.find_first_of(" \n", choices) - choices - 7));
    std::set<BlockFormat> offered;
    for (std::string name; std::getline(names, name, '|');) {
        SCOPED_TRACE(name);
        const auto format = blockfile::FormatFromName(name);
        ASSERT_TRUE(format.has_value());
        offered.insert(*format);
        const auto result = Run({"read", "$FFF0", "32", "--format", name});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(result.out, Encoded(*format, 0xFFF0, Memory(0xFFF0, 32)));
    }
    // The loop proves that each listed name works; this proves that none of the four formats is
    // missing from the list. Two names for one format would count once in the set.
    EXPECT_EQ(offered, (std::set<BlockFormat>{BlockFormat::Binary, BlockFormat::IntelHex,
                                              BlockFormat::SRecords, BlockFormat::HexDump}));

    // Matches a dot followed directly by lower-case letters or digits, so a full stop before a
    // space is passed over. Anything else of that shape in the help, even the end of "1.5", would
    // be taken for an extension. The regex has a name because the iterator keeps a pointer to it
    // and cannot be built from a temporary.
    const std::regex extension("\\.[a-z0-9]+\\b");
    std::size_t named = 0;
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), extension);
         it != std::sregex_iterator(); ++it) {
        const auto file = Folder() / ("block" + it->str());
        SCOPED_TRACE(file.filename().string());
        const auto format = blockfile::FormatFromExtension(file);
        ASSERT_TRUE(format.has_value()) << "the help names an extension read does not know";
        ASSERT_EQ(Run({"read", "$FFF0", "32", "--output", file.string()}).status, kExitSuccess);
        EXPECT_EQ(ReadFile(file), Encoded(*format, 0xFFF0, Memory(0xFFF0, 32)));
        ++named;
    }
    // Without a minimum, a help text that names no extension would skip the loop and pass
    // unchecked.
    EXPECT_GE(named, 3u) << help.out;
}

} // namespace
} // namespace zembrit::cli
