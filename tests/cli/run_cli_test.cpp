// The command-line tool end to end, through RunCli, against the emulated
// remote unit (and, for port access, the real backends in a child without
// CAP_SYS_RAWIO). A pause recorder keeps every run from sleeping.
#include "app/port_advice.h"
#include "app/privileges.h"
#include "cli/run_cli.h"
#include "platform/device.h"
#include "platform/ports/port_failure_text.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_table.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted_bridge.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include "tests/support/in_child.h"
#include "tests/support/without_rawio.h"

#include <sys/io.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

using zembrit::test::PrintTo;

namespace fs = std::filesystem;
using emulator::RemoteUnit;

using Outcome = zembrit::test::CliOutcome;

// The whole command line is given, port included.
class Cli : public zembrit::test::ToolTest {
protected:
    // Hands the arguments on as they are, so a test has to name its port itself. `setUp` is given
    // the emulated unit and can change its memory or make it misbehave for that run. Left empty,
    // the unit keeps its normal behaviour.
    Outcome Run(std::vector<std::string> args, std::function<void(RemoteUnit&)> setUp = {}) {
        return RunAsGiven(std::move(args), std::move(setUp));
    }
};

using test::ReadFile;

// Takes the bytes in one piece and does not wrap at the top of memory, so `address + length` must
// not pass the end. The longest use below, 1 + 65535 = 65536, just reaches it.
std::string MemoryText(const RemoteUnit& unit, std::size_t address, std::size_t length) {
    const auto& memory = unit.Memory();
    return std::string(memory.begin() + static_cast<long>(address),
                       memory.begin() + static_cast<long>(address + length));
}

// --- print and fill ----------------------------------------------------------

TEST_F(Cli, PrintShowsTheTextOnTheRemoteScreen) {
    const auto result = Run({"--port", "emulated", "print", "3", "2", "HELLO"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(result.err, "");
    // The checks after this one go through the pointer, so a run that made no unit has to end the
    // test here and not crash it.
    ASSERT_NE(unit, nullptr);
    // A screen row is 24 characters and comes back padded: 3 blanks for column 3, 5 letters, 16
    // blanks. Comparing the whole row also catches stray characters to the right of the text.
    EXPECT_EQ(unit->ScreenRow(2), "   HELLO                ");
    EXPECT_EQ(unit->ScreenRow(0).substr(0, 6), "READY.") << "nothing else changed";
    // The pause is recorded instead of slept. A print asks for exactly one, of 10, where a read
    // asks for one of 500.
    EXPECT_EQ(pauses, (std::vector<std::uint32_t>{10}));
}

TEST_F(Cli, PrintPositionsKeepTheirLow8Bits) {
    // Each pair comes down to column 3, row 2 once only the low 8 bits are kept: 0x103 is 259 and
    // 259 - 256 = 3, $102 is 258 and gives 2, -253 + 256 = 3 and -254 + 256 = 2. The set also
    // covers leading blanks, a capital X in the prefix and leading zeros, and shows that a
    // negative number is taken as a value and not as an option.
    const std::pair<const char*, const char*> positions[] = {
        {"3", "2"}, {"0x103", "$102"}, {"-253", "-254"}, {"  3", "0X2"}, {"259", "0x00000102"}};
    for (const auto& [x, y] : positions) {
        SCOPED_TRACE(std::string(x) + ", " + y);
        const auto result = Run({"--port", "emulated", "print", x, y, "*"});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(unit->ScreenRow(2), "   *                    ");
    }
}

TEST_F(Cli, PrintSendsTheTextUnchangedAndMayBeEmpty) {
    // Bytes of any value but 0 (which no argument can hold), and blanks.
    const std::string text("a\x01\xFE ~");
    ASSERT_EQ(Run({"--port", "emulated", "print", "0", "5", text}).status, kExitSuccess);
    EXPECT_EQ(unit->ScreenRow(5).substr(0, text.size()), text);

    // After `--` the rest is plain arguments, so `-x` is text to print and not an option. The
    // third character is expected blank although the run before left 0xFE in that column: every
    // run starts with a fresh unit and screen.
    ASSERT_EQ(Run({"--port", "emulated", "print", "0", "5", "--", "-x"}).status, kExitSuccess);
    EXPECT_EQ(unit->ScreenRow(5).substr(0, 3), "-x ");

    ASSERT_EQ(Run({"--port", "emulated", "print", "0", "0", ""}).status, kExitSuccess);
    // An empty text still sends its last frame, which then holds nothing but the byte 0xFF.
    EXPECT_EQ(unit->ReceivedFrames().back().bytes, (std::vector<std::uint8_t>{0xFF}));
}

TEST_F(Cli, FillCoversTheScreenWithTheLow8BitsOfTheCode) {
    // All four are the code of 'A': 0x41 is 65, 321 - 256 = 65 and -191 + 256 = 65.
    for (const char* code : {"65", "0x41", "321", "-191"}) {
        SCOPED_TRACE(code);
        const auto result = Run({"--port", "emulated", "fill", code});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        for (int row = 0; row < RemoteUnit::ScreenRows; ++row) {
            EXPECT_EQ(unit->ScreenRow(row), std::string(24, 'A')) << "row " << row;
        }
        // The third frame carries the start position. `at` throws if fewer frames arrived, so a
        // short exchange fails the test instead of reading past the end of the list.
        const auto& params = unit->ReceivedFrames().at(2);
        EXPECT_EQ(params.bytes, (std::vector<std::uint8_t>{0, 0})) << "from 0, 0";
    }
}

// --- read --------------------------------------------------------------------

TEST_F(Cli, ReadDumpsTheBlockInHexWithItsCharacters) {
    const auto result = Run({"--port", "emulated", "read", "0", "20"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // Twenty bytes make one full line of 16 and one of 4. The address column is hexadecimal, so
    // the second line starts at 000010. Each of its 12 absent bytes is padded with 3 blanks, which
    // keeps the character column aligned; the REM there is preceded by the blank that is byte
    // 0x20.
    EXPECT_EQ(result.out,
              "000000  5A 45 4D 42 52 49 54 20 45 4D 55 4C 41 54 45 44  ZEMBRIT EMULATED\n"
              "000010  20 52 45 4D                                       REM\n");
    EXPECT_EQ(pauses, (std::vector<std::uint32_t>{500}));
}

TEST_F(Cli, ReadShowsUnprintableBytesAsDots) {
    const auto result = Run({"--port", "emulated", "read", "0x4E", "4"}, [](RemoteUnit& u) {
        // The four values sit on the edges of the printable range: 0x1F is just below the blank,
        // 0x7F is the delete code just above '~', 0x80 is the first value beyond ASCII, and '~'
        // itself is the last character shown as it is.
        u.Memory()[0x4E] = 0x1F;
        u.Memory()[0x4F] = 0x7F;
        u.Memory()[0x50] = 0x80;
        u.Memory()[0x51] = '~';
    });
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // The address column gives the start itself, 00004E, and does not round it down to a multiple
    // of 16. The padding stands for the 12 bytes a full line would still have, 3 columns each.
    EXPECT_EQ(result.out, "00004E  1F 7F 80 7E" + std::string(12 * 3, ' ') + "  ...~\n");
}

TEST_F(Cli, ReadWritesTheRawBytesInAddressOrderToTheFile) {
    const auto file = Folder() / "handler.bin";
    const auto result =
        Run({"--port", "emulated", "read", "$C000", "33", "--output", file.string()});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(result.out, "") << "no dump when writing a file";
    EXPECT_EQ(ReadFile(file), RemoteUnit::HandlerText);
    // The folder is listed as well as the file read, because a temporary file left beside the
    // output would not show in the contents of handler.bin.
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"handler.bin"})) << "no leftovers";
}

TEST_F(Cli, ReadAddressAndLengthKeepTheirLow16Bits) {
    struct Case {
        const char* address;
        const char* length;
        std::size_t start, size;
    };
    // Worked through: 0x1C000 loses its top bit and becomes 0xC000, 0x10021 becomes 0x21 = 33, and
    // -16384 + 65536 = 49152 = 0xC000. The last case runs over the top of memory: 16 bytes from
    // 0xFFF0 to 0xFFFF, then 16 more from address 0.
    const Case cases[] = {
        {"0x1C000", "0x10021", 0xC000, 33}, // both beyond 16 bits
        {"-16384", "33", 0xC000, 33},
        {"0", "0x10000", 0, 0}, // a length of 0 reads nothing
        {"0xFFF0", "0x20", 0xFFF0, 0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.length);
        // All cases write to the same file, so each run must replace what the one before left. The
        // case of length 0 has to turn a file of 33 bytes into an empty one.
        const auto file = Folder() / "block.bin";
        const auto result =
            Run({"--port", "emulated", "read", c.address, c.length, "-o", file.string()});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        std::string expected;
        for (std::size_t i = 0; i < c.size; ++i) {
            // The remainder does the wrapping the tool is expected to do: for start 0xFFF0 and
            // index 16, 65536 % 65536 = 0. That is why this loop is used here and not
            // `MemoryText`.
            expected += static_cast<char>(unit->Memory()[(c.start + i) % 65536]);
        }
        EXPECT_EQ(ReadFile(file), expected);
    }
}

TEST_F(Cli, ReadTakesTheLongestLength) {
    const auto file = Folder() / "all.bin";
    // 65535 is the largest length that 16 bits hold, since 65536 would turn into 0. Starting at 1
    // makes the block end exactly on the last byte of memory, without a wrap.
    const auto result = Run({"--port", "emulated", "read", "1", "65535", "-o", file.string()});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(ReadFile(file), MemoryText(*unit, 1, 65535));
}

TEST_F(Cli, OptionsMayFollowTheCommandAndTheBaseMoves) {
    const auto file = Folder() / "banner.bin";
    const auto result =
        Run({"read", "0", "7", "-o", file.string(), "--port", "emulated", "--base", "0xD010"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(ReadFile(file), "ZEMBRIT");
}

// --- failures: messages and exit statuses ----------------------------------

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    // Left empty in the cases where the command line itself is at fault and the unit's behaviour
    // does not matter.
    std::function<void(RemoteUnit&)> setUp;
    int status;
    std::string message; // the whole of standard error, or its start
    // True compares all of standard error, with one newline after the message. False checks only
    // how it begins, for cases where more text follows. The default lets most rows leave it out.
    bool wholeMessage = true;
};

class CliFailure : public Cli, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailure, ReportsOnStandardErrorWithItsStatus) {
    const auto& c = GetParam();
    const auto result = Run(c.args, c.setUp);
    EXPECT_EQ(result.status, c.status);
    if (c.wholeMessage) {
        EXPECT_EQ(result.err, c.message + "\n");
    } else {
        // `rfind` with position 0 can match only at the very start, so this is a "starts with"
        // test. The result is 0 on a match and `npos` otherwise.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    }
    // Holds for every failure in the table: a script that reads standard output gets nothing, not
    // even part of a dump.
    EXPECT_EQ(result.out, "");
}

// Zero answers are allowed before the silence, so the unit does not reply even once.
void Silent(RemoteUnit& u) {
    u.SetSilentAfterAnswers(0);
}
// 0xA3 is 163, the number that a read puts in brackets before the timeout message when it gets
// this answer.
void AnswersAckPrint(RemoteUnit& u) {
    u.SetAcknowledgementOverride(0xA3);
}
// The opposite mix-up, used with a fill. There the message is the plain timeout text, without the
// received number.
void AnswersAckRead(RemoteUnit& u) {
    u.SetAcknowledgementOverride(0xA0);
}

const std::string kTimeout = "Error waiting for port response";

// Some rows mark the edge of what is accepted. A trailing blank is refused although leading blanks
// pass. 2147483648 is one more than a signed 32-bit integer holds and is refused, not cut to its
// low bits. A base needs three ports, and 0xFFFE + 2 = 0x10000 is beyond the 16-bit port range.
// `-$41` stands after `--` so that it reaches the number check instead of being read as an option.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CliFailure,
    ::testing::Values(
        FailureCase{"BadPosition",
                    {"--port", "emulated", "print", "x", "0", "a"},
                    {},
                    kExitUsage,
                    "'x' is not a valid integer value"},
        FailureCase{"TrailingBlank",
                    {"--port", "emulated", "read", "0", "12 "},
                    {},
                    kExitUsage,
                    "'12 ' is not a valid integer value"},
        FailureCase{"SignBeforeDollar",
                    {"--port", "emulated", "fill", "--", "-$41"},
                    {},
                    kExitUsage,
                    "'-$41' is not a valid integer value"},
        FailureCase{"Overflow",
                    {"--port", "emulated", "read", "2147483648", "1"},
                    {},
                    kExitUsage,
                    "'2147483648' is not a valid integer value"},
        FailureCase{"BadBase",
                    {"--port", "emulated", "--base", "0x37G", "read", "0", "1"},
                    {},
                    kExitUsage,
                    "'0x37G' is not a valid integer value"},
        FailureCase{"BaseTooHigh",
                    {"--port", "emulated", "--base", "0xFFFE", "read", "0", "1"},
                    {},
                    kExitUsage,
                    "'0xFFFE' is not a port base",
                    false},
        FailureCase{"UnknownPortKind",
                    {"--port", "lpt1", "read", "0", "1"},
                    {},
                    kExitUsage,
                    "'lpt1' is not a port kind " + test::kPortKinds},
        FailureCase{"NoCommand", {"--port", "emulated"}, {}, kExitUsage, "A subcommand", false},
        FailureCase{"MissingLength",
                    {"--port", "emulated", "read", "0"},
                    {},
                    kExitUsage,
                    "LENGTH is required",
                    false},
        FailureCase{"SilentUnitOnRead",
                    {"--port", "emulated", "read", "0", "16"},
                    Silent,
                    kExitExchangeFailed,
                    kTimeout},
        FailureCase{"SilentUnitOnPrint",
                    {"--port", "emulated", "print", "0", "0", "hi"},
                    Silent,
                    kExitExchangeFailed,
                    kTimeout},
        FailureCase{"ReadAnsweredWithAckPrint",
                    {"--port", "emulated", "read", "0", "16"},
                    AnswersAckPrint,
                    kExitExchangeFailed,
                    "(163) " + kTimeout},
        FailureCase{"PrintAnsweredWithAckRead",
                    {"--port", "emulated", "fill", "65"},
                    AnswersAckRead,
                    kExitExchangeFailed,
                    kTimeout}),
    zembrit::test::CaseName{});

#ifndef _WIN32
// InpOut is a Windows DLL: elsewhere --port inpout is a bad command line.
TEST_F(Cli, InpOutIsRefusedWhereTheSystemHasNone) {
    const auto result = Run({"--port", "inpout", "read", "0", "1"});
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, "'inpout' is a port kind of Windows only (the InpOut32/InpOutx64 DLLs); "
                          "here: emulated, direct, devport or bridge\n");
    EXPECT_EQ(unit, nullptr) << "no port was opened";
}
#endif

TEST_F(Cli, ABadNumberStopsBeforeThePortIsOpened) {
    // A lone `$` is a prefix without digits. The column before it is valid, so the test also shows
    // that all the numbers are checked before the port is opened, not one by one along the way.
    EXPECT_EQ(Run({"--port", "emulated", "print", "1", "$", "a"}).status, kExitUsage);
    EXPECT_EQ(unit, nullptr) << "no unit was made, so nothing went on the wire";
}

TEST_F(Cli, AFailedReadLeavesTheFileAsItWas) {
    const auto file = Folder() / "kept.bin";
    std::ofstream(file, std::ios::binary) << "previous";
    // Two different ways to fail: no answer at all, and an answer with the wrong acknowledgement.
    // In both the earlier contents must survive, so the output may not be emptied before the read
    // has succeeded.
    for (auto setUp : {Silent, AnswersAckPrint}) {
        const auto result = Run({"--port", "emulated", "read", "0", "64", "-o", file.string()},
                                [&](RemoteUnit& u) { setUp(u); });
        EXPECT_EQ(result.status, kExitExchangeFailed);
        EXPECT_EQ(ReadFile(file), "previous");
        EXPECT_EQ(FolderContents(), (std::vector<std::string>{"kept.bin"})) << "no leftovers";
    }
}

TEST_F(Cli, AReadThatStopsHalfWayWritesNoFile) {
    const auto file = Folder() / "half.bin";
    // The unit stops after 10 of the 64 bytes, so the tool already holds real data when the
    // timeout comes. Unlike a unit that is silent from the start, this would show a file that is
    // filled as the bytes arrive.
    const auto result = Run({"--port", "emulated", "read", "0", "64", "-o", file.string()},
                            [](RemoteUnit& u) { u.SetStopAfterDataBytes(10); });
    EXPECT_EQ(result.status, kExitExchangeFailed);
    EXPECT_EQ(result.err, kTimeout + "\n");
    EXPECT_TRUE(FolderContents().empty());
}

TEST_F(Cli, AnOutputFolderThatTakesNoFileFailsBeforeAnyTraffic) {
    const auto file = Folder() / "missing" / "block.bin";
    const auto result = Run({"--port", "emulated", "read", "0", "64", "-o", file.string()});
    EXPECT_EQ(result.status, kExitOutputFile);
    EXPECT_EQ(result.err, "Cannot write " + file.string() + ": " + std::strerror(ENOENT) + "\n");
    // The unit exists, so the port was opened, yet no frame and no pause followed. The output is
    // therefore tried between opening the port and the first exchange, and a long read is not
    // wasted on a file that cannot be written.
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->ReceivedFrames().empty());
    EXPECT_TRUE(pauses.empty());
}

#ifndef _WIN32 // links to folders are a POSIX matter here
TEST_F(Cli, AFolderOrALinkToOneAsTheOutputFailsBeforeAnyTraffic) {
    fs::create_directory(Folder() / "sub");
    // The link's target is relative and is resolved from the folder that holds the link, so it
    // leads to the `sub` made just before.
    fs::create_directory_symlink("sub", Folder() / "link");
    for (const auto& target : {Folder() / "sub", Folder() / "link"}) {
        SCOPED_TRACE(target);
        const auto result = Run({"--port", "emulated", "read", "0", "64", "-o", target.string()});
        EXPECT_EQ(result.status, kExitOutputFile);
        EXPECT_EQ(result.err,
                  "Cannot write " + target.string() + ": " + std::strerror(EISDIR) + "\n");
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->ReceivedFrames().empty());
        EXPECT_TRUE(pauses.empty());
    }
    // Both must still be what they were. Renaming a finished file onto the link would replace the
    // link itself, not the folder it leads to, and the error text alone would not reveal that.
    EXPECT_TRUE(fs::is_directory(Folder() / "sub"));
    EXPECT_TRUE(fs::is_symlink(Folder() / "link"));
}
#endif

TEST_F(Cli, AnOutputPathWithoutAFileNameFailsBeforeAnyTraffic) {
    // (An empty one is a bad command line, refused before the port is opened.)
    const std::string path = Folder().string() + "/";
    // The path ends in a slash, so nothing is left after the folder to serve as a file name,
    // although the folder itself exists and can be written to.
    const auto result = Run({"--port", "emulated", "read", "0", "64", "-o", path});
    EXPECT_EQ(result.status, kExitOutputFile);
    EXPECT_EQ(result.err, "Cannot write '" + path + "': no file name\n");
    EXPECT_TRUE(unit->ReceivedFrames().empty());
    EXPECT_TRUE(FolderContents().empty());
}

// --- help and enable-nt ------------------------------------------------------

// The lines of the help under `heading`, up to the next line that is not
// indented.
std::vector<std::string> HelpSection(const std::string& help, const std::string& heading) {
    // Stays empty if no line equals `heading` exactly, colon included. Callers notice that through
    // their own checks, such as the one that `commands` is not empty.
    std::vector<std::string> lines;
    std::istringstream text(help);
    bool inside = false;
    for (std::string line; std::getline(text, line);) {
        if (inside && (line.empty() || line[0] != ' ')) {
            break;
        }
        if (inside) {
            lines.push_back(line);
        }
        // Set at the end of the loop body, so the heading line itself is not collected and is not
        // taken for the unindented line that ends the section.
        inside = inside || line == heading;
    }
    return lines;
}

// What each entry of a help section begins with (the text before its
// description), leaving out the lines that go on with the entry above.
std::vector<std::string> Entries(const std::vector<std::string>& section) {
    std::vector<std::string> entries;
    for (const auto& line : section) {
        // An entry is indented by exactly two blanks; a third blank marks a line that continues
        // the description above.
        if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
            // The entry runs up to the first double blank after the indent: "  --base N  text"
            // gives "--base N". On a line without a description `find` returns `npos`; the count
            // is then still huge after subtracting 2, and `substr` stops at the end of the line.
            entries.push_back(line.substr(2, line.find("  ", 2) - 2));
        }
    }
    return entries;
}

// What the help says is what the tool does: each subcommand it names runs,
// each option it lists is taken, the number forms it shows are read alike,
// and the exit statuses it lists are those the tool ends with.
TEST_F(Cli, HelpDocumentsCommandsNumbersAndStatuses) {
    const auto help = Run({"--help"});
    ASSERT_EQ(help.status, kExitSuccess);
    EXPECT_EQ(help.err, "");

    // The subcommands: each has its own help, and they are all the tool has
    // (those an unknown command is told about).
    std::vector<std::string> commands;
    for (const auto& entry : Entries(HelpSection(help.out, "Subcommands:"))) {
        commands.push_back(entry.substr(0, entry.find(' ')));
    }
    ASSERT_FALSE(commands.empty()) << help.out;
    std::string names;
    for (const auto& command : commands) {
        SCOPED_TRACE(command);
        const auto own = Run({command, "--help"});
        EXPECT_EQ(own.status, kExitSuccess) << own.err;
        EXPECT_NE(own.out.find("Usage: zembrit-cli " + command + " "), std::string::npos)
            << own.out;
        // Joined in the order of the help, with the separator the error message uses. The search
        // below for the whole list in brackets then fails if the help and the tool differ by one
        // command or in their order.
        names += (names.empty() ? "" : ", ") + command;
    }
    EXPECT_NE(Run({"frobnicate"}).err.find("(" + names + ")"), std::string::npos) << names;

    // The options: each is taken, with a value where the help shows one.
    const std::map<std::string, std::string> values = {{"--port", "emulated"},
                                                       {"--base", "888"},
                                                       {"--trace", (Folder() / "trace").string()},
                                                       {"--mode", "spp"},
                                                       {"--device", "/dev/ttyTEST0"}};
    // Accepts any device without opening one, so that the run with `--enable-nt` can succeed on a
    // machine that has no such driver.
    opener = [](const platform::DeviceOpenRequest&) {};
    std::size_t options = 0;
    for (const auto& entry : Entries(HelpSection(help.out, "Options:"))) {
        const auto spelling = entry.substr(0, entry.find(' '));
        // Takes the last of several spellings: "-h,--help" gives "--help". Without a comma `rfind`
        // returns `npos`, and adding 1 wraps it to 0, so the whole spelling is kept.
        const auto option = spelling.substr(spelling.rfind(',') + 1);
        if (option == "--help") {
            continue;
        }
        SCOPED_TRACE(option);
        std::vector<std::string> line = {option};
        // A blank inside the entry means that a value name follows the option. An option newly
        // added to the help with a value fails on the next line until `values` has something to
        // try for it.
        if (entry.find(' ') != std::string::npos) {
            ASSERT_EQ(values.count(option), 1u) << "no value to try for " << entry;
            line.push_back(values.at(option));
        }
        if (option == "--device") {
            // A bridge's device: the ping goes through a bridge on it.
            line.insert(line.begin(), {"--port", "bridge"});
            // Replaces the real opening of the port, which would need a serial device of that
            // name. The ping goes over a scripted line to a board with its own emulated unit; this
            // local `unit` hides the fixture's.
            openPort = [](const app::PortOptions& options, platform::PauseHandler pause,
                          platform::DeviceOpener) -> app::OpenedMachine {
                auto unit = std::make_shared<emulator::RemoteUnit>();
                return {std::make_unique<platform::Machine>(
                            test::BridgeOn(std::make_unique<test::ScriptedLine>(
                                test::EmulatedBoard(unit), test::GoodReady(), options.device)),
                            std::move(pause)),
                        nullptr};
            };
        } else if (option != "--port") {
            // Without a port kind the tool goes to the real ports at 0x378, so each remaining
            // option is tried together with the emulated one. `--port` needs no such addition, as
            // its own value is already `emulated`.
            line.insert(line.begin(), {"--port", "emulated"});
        }
        line.push_back("ping");
        const auto run = Run(line);
        EXPECT_EQ(run.status, kExitSuccess) << run.err;
        // Puts the normal opening back. Otherwise the options after `--device` would also run on
        // the scripted bridge.
        openPort = {};
        ++options;
    }
    // Five options with a value and two without make 7; `--help` was skipped and is not counted.
    // This catches an option dropped from the help, which the loop alone would not notice.
    EXPECT_EQ(options, values.size() + 2) << "--enable-nt and -v take no value";
    opener = {};

    // The port kinds --port names, as the start-up takes them.
    for (const auto& [kind, expected] : {std::pair{"emulated", app::PortKind::Emulated},
                                         std::pair{"direct", app::PortKind::Direct},
                                         std::pair{"devport", app::PortKind::DevPort}}) {
        SCOPED_TRACE(kind);
        EXPECT_NE(help.out.find(kind), std::string::npos);
        std::optional<app::PortKind> taken;
        // Notes the kind that came out of the command line, then refuses, so that `direct` and
        // `devport` are tested without touching real hardware. The exception is also what leads to
        // the port access status below.
        openPort = [&](const app::PortOptions& options, platform::PauseHandler,
                       platform::DeviceOpener) -> app::OpenedMachine {
            taken = options.kind;
            throw EPortAccess("not opened in this test");
        };
        EXPECT_EQ(Run({"--port", kind, "ping"}).status, kExitPortAccess);
        // An empty `optional` is unequal to any kind, so this fails too if the opening was not
        // reached.
        EXPECT_EQ(taken, expected);
        openPort = {};
    }

    // The number forms the help shows: "$41", "0x41" and 65 are one number.
    for (const char* code : {"$41", "0x41", "65"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Run({"--port", "emulated", "fill", code}).status, kExitSuccess);
        EXPECT_EQ(unit->ScreenRow(0), std::string(24, 'A'));
    }

    // The exit statuses: those listed are those the tool ends with.
    std::set<int> listed;
    for (const auto& entry : Entries(HelpSection(help.out, "Exit status:"))) {
        // `stoi` reads the number an entry begins with and throws if there is none, so a line in
        // this section that does not start with a status ends the test.
        listed.insert(std::stoi(entry));
    }
    std::set<int> returned;
    // Gathers the statuses in a set, where repeats do not count. The comparison at the end works
    // both ways: a status the tool returns but the help omits fails, and so does one that is
    // listed but not reached by these runs.
    const auto record = [&](const Outcome& run) { returned.insert(run.status); };
    record(Run({"--port", "emulated", "ping"}));
    record(Run({"--port", "emulated", "ping"}, [](RemoteUnit& u) { u.SetSilentAfterAnswers(0); }));
    record(Run({"--port", "emulated", "print", "x", "0", "A"}));
    record(Run({"--port", "emulated", "read", "0", "4", "-o", "/nonexistent-folder/block.bin"}));
    const auto differing = Folder() / "differs.bin";
    // Memory at address 0 begins with "ZEMB", so these four bytes are certain to differ and
    // `compare` ends with its status for a difference.
    std::ofstream(differing, std::ios::binary) << "XXXX";
    record(Run({"--port", "emulated", "compare", "0", differing.string()}));
    // Endings that an emulated run does not reach by itself. They are thrown from the opening of
    // the port, the third standing for an unexpected fault inside the program.
    const std::function<void()> failures[] = {
        [] { throw EPortAccess("no access"); },
        [] { throw app::EPrivilegeDrop("no drop"); },
        [] { throw std::logic_error("a fault"); },
    };
    for (const auto& fail : failures) {
        openPort = [&](const app::PortOptions&, platform::PauseHandler,
                       platform::DeviceOpener) -> app::OpenedMachine {
            // Throws in each of the three cases; the `return` after it only gives the lambda a
            // value of the declared type.
            fail();
            return {};
        };
        record(Run({"--port", "emulated", "ping"}));
    }
    openPort = {};
    EXPECT_EQ(listed, returned);
}

#ifdef _WIN32
TEST_F(Cli, EnableNtOpensTheDeviceAndTouchesNoPort) {
    std::vector<platform::DeviceOpenRequest> opened;
    opener = [&](const platform::DeviceOpenRequest& request) { opened.push_back(request); };
    const auto result = Run({"--port", "emulated", "enable-nt"});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "\\\\.\\giveio");
    // The unit exists here because the port was opened, but its registers were neither read nor
    // written: the command ends after the device.
    EXPECT_EQ(unit->RegisterReads() + unit->RegisterWrites(), 0u);
}
#else
TEST_F(Cli, EnableNtElsewhereIsRefusedBeforeAnything) {
    std::vector<platform::DeviceOpenRequest> opened;
    opener = [&](const platform::DeviceOpenRequest& request) { opened.push_back(request); };
    const auto result = Run({"--port", "emulated", "enable-nt"});
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, "enable-nt works only on Windows NT, where the GIVEIO.SYS driver grants "
                          "port access; this system needs no such step\n");
    EXPECT_TRUE(opened.empty());
    // Here the refusal comes earlier than on Windows, before the emulated port is made, so there
    // is no unit whose registers could be counted.
    EXPECT_EQ(unit, nullptr) << "no port opened";
}
#endif

TEST_F(Cli, TheEnableNtFlagOpensTheDeviceBeforeTheCommandInTheSameRun) {
    // One entry for each time the device is opened, holding the register accesses made so far.
    // Comparing with {0} checks two things at once: the device was opened exactly once, and that
    // was before any port traffic. Unlike the `enable-nt` command, the flag is accepted on every
    // system.
    std::vector<std::uint64_t> accessesWhenOpened;
    opener = [&](const platform::DeviceOpenRequest& request) {
        EXPECT_EQ(request.path, "\\\\.\\giveio");
        accessesWhenOpened.push_back(unit->RegisterReads() + unit->RegisterWrites());
    };
    const auto result = Run({"--port", "emulated", "--enable-nt", "read", "0", "7"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(accessesWhenOpened, (std::vector<std::uint64_t>{0}));
    EXPECT_NE(result.out.find("ZEMBRIT"), std::string::npos);
}

// --- port access -------------------------------------------------------------

// A forked child without CAP_SYS_RAWIO is Linux's; Windows has its own tests
// of a refused port (tests/windows).
#ifdef __linux__

struct AccessCase {
    const char* name;
    std::vector<std::string> args;
    std::string ports;
    // The access method in brackets, as the message prints it. The test also uses it to choose
    // which kind of access to probe first.
    std::string means;
};

class CliAccess : public Cli, public ::testing::WithParamInterface<AccessCase> {};

// Runs in a child without CAP_SYS_RAWIO: the backend is refused there, and
// the tool reports it without ever running a port instruction.
TEST_P(CliAccess, ARefusedPortIsReportedWithTheWayOut) {
    const auto& c = GetParam();
    // The child is a separate process, so a failed check inside it would not reach this test's
    // result. It returns everything as text instead, and all the checks and the skip are made out
    // here.
    const auto result = test::RunWithoutRawIo([&]() -> std::string {
        const bool direct = c.means == "(ioperm)";
        // Tries the real call first. If the system grants it even without the capability, the
        // permission is given back and the case is skipped, because the tool would then go on to
        // run port instructions on real hardware.
        if (direct && ioperm(0x378, 3, 1) == 0) {
            ioperm(0x378, 3, 0);
            return "GRANTED";
        }
        if (!direct && ::access("/dev/port", R_OK | W_OK) == 0) {
            return "GRANTED";
        }
        // Kept at once, since `Run` makes system calls of its own that can overwrite `errno`. The
        // reason decides which advice is expected.
        const int refusedWith = errno;
        const auto outcome = Run(c.args);
        // The format is the status on the first line, the advice on the second, and then standard
        // error, however many lines it has. The advice must stay a single line for the reading
        // below to work.
        return std::to_string(outcome.status) + "\n" +
               app::PortAccessAdvice(platform::RefusalOf(refusedWith), app::FrontEnd::Tool) + "\n" +
               outcome.err;
    });
    if (result == "GRANTED") {
        GTEST_SKIP() << "this machine grants port access without CAP_SYS_RAWIO";
    }
    ASSERT_EQ(result.rfind("CHILD FAILED", 0), std::string::npos) << result;
    std::istringstream lines(result);
    std::string status, advice, err;
    std::getline(lines, status);
    std::getline(lines, advice);
    // Reading up to a zero byte, which the text does not contain, takes all the rest with its
    // newlines. The check on the ending needs the last of them.
    std::getline(lines, err, '\0');
    EXPECT_EQ(status, std::to_string(kExitPortAccess));
    EXPECT_EQ(err.rfind("No access to the I/O ports " + c.ports + " " + c.means + ": ", 0), 0u)
        << err;
    EXPECT_FALSE(advice.empty());
    EXPECT_TRUE(err.ends_with(advice + "\n")) << "the way out for the reason: " << err;
}

// The range in the message is the base and the two ports after it: $D010 gives 0xD010-0xD012. The
// first and last rows name no port and so show that the default is direct access at 0x378.
INSTANTIATE_TEST_SUITE_P(
    Backends, CliAccess,
    ::testing::Values(
        AccessCase{"DirectByDefault", {"read", "0", "16"}, "0x378-0x37A", "(ioperm)"},
        AccessCase{"DirectAtABase",
                   {"--port", "direct", "--base", "$D010", "print", "0", "0", "hi"},
                   "0xD010-0xD012",
                   "(ioperm)"},
        AccessCase{"DevPort", {"--port", "devport", "fill", "65"}, "0x378-0x37A", "(/dev/port)"},
        AccessCase{"PingOnDevPort", {"--port", "devport", "ping"}, "0x378-0x37A", "(/dev/port)"},
        AccessCase{"LinesOnDirect", {"lines"}, "0x378-0x37A", "(ioperm)"}),
    zembrit::test::CaseName{});
#endif

} // namespace
} // namespace zembrit::cli

#ifdef __linux__
namespace zembrit::cli {
namespace {

// --- privileges --------------------------------------------------------------

// zembrit-cli's own start-up (the port opens, then every privilege is
// dropped), in a child made to look started through sudo by nobody.
class CliThroughSudo : public Cli {
protected:
    // Only root can take on another user's id, which the drop in the child has to do. A skip
    // during set-up also keeps the test body from running.
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "making a process started through sudo needs root";
        }
    }

    Outcome RunThroughSudo(const std::vector<std::string>& args, const char* sudoUid = "65534") {
        const auto result = test::RunInChild([&]() -> std::string {
            // Set in the child only, so the variables do not leak into later tests. The user id
            // can be replaced to make the drop fail; the group id stays valid.
            if (setenv("SUDO_UID", sudoUid, 1) != 0 || setenv("SUDO_GID", "65534", 1) != 0) {
                return std::string(test::kChildFailed) + ": setenv";
            }
            // Uses the program's own start-up in place of the fixture's opening, so the order of
            // opening the port, dropping privileges and running the command is the real one.
            openPort = app::OpenPortAndDropPrivileges;
            const auto outcome = Run(args);
            // Counted in the child, because the unit lives in its memory and the parent's fixture
            // does not see it. No unit counts as 0 frames.
            const auto frames = unit ? unit->ReceivedFrames().size() : 0;
            return std::to_string(outcome.status) + " " + std::to_string(frames) + "\n" +
                   outcome.err;
        });
        // A fatal ASSERT contains a plain `return`, which does not compile in a function that
        // returns a value, so this check is a non-fatal one.
        EXPECT_FALSE(test::ChildFailed(result)) << result;
        std::istringstream in(result);
        Outcome outcome{-1, "", "", nullptr};
        in >> outcome.status >> framesSent;
        // Skips the newline after the frame count. Without this, the error text would begin with
        // it and fail the exact comparisons in the tests.
        in.ignore();
        outcome.err.assign(std::istreambuf_iterator<char>(in), {});
        return outcome;
    }

    // A folder anyone may write to, as the user's own folders are to them.
    fs::path SharedFolder() {
        // The same mode as /tmp, 1777. The child is no longer root when it writes, so it needs a
        // folder open to others; the sticky bit keeps users from removing files that are not
        // theirs.
        fs::permissions(Folder(), fs::perms::all | fs::perms::sticky_bit);
        return Folder();
    }

    // Filled by `RunThroughSudo` from the child's report, and valid only after that call.
    std::size_t framesSent = 0;
};

TEST_F(CliThroughSudo, TheOutputFileBelongsToTheUserWhoRanSudo) {
    const auto file = SharedFolder() / "banner.bin";
    const auto result = RunThroughSudo({"--port", "emulated", "read", "0", "16", "-o", file});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(ReadFile(file), "ZEMBRIT EMULATED");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The parent is still root, so a file made before the drop would show owner 0 here. The ids
    // are those given in SUDO_UID and SUDO_GID.
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST_F(CliThroughSudo, TheOutputFileIsOpenedOnlyAfterTheDrop) {
    // Folder() is root's and writable by root alone.
    const auto file = Folder() / "block.bin";
    const auto result = RunThroughSudo({"--port", "emulated", "read", "0", "16", "-o", file});
    // Root could have created the file, so the refusal itself proves that the privileges were gone
    // by the time the output was opened.
    EXPECT_EQ(result.status, kExitOutputFile);
    EXPECT_EQ(result.err, "Cannot write " + file.string() + ": " + std::strerror(EACCES) + "\n");
    EXPECT_EQ(framesSent, 0u) << "refused before any traffic";
    EXPECT_TRUE(FolderContents().empty());
}

TEST_F(CliThroughSudo, AFailedDropStopsBeforeTheCommand) {
    // The folder is open to everyone, so the output cannot be the cause of the failure and only
    // the bad id is left.
    const auto file = SharedFolder() / "block.bin";
    const auto result =
        RunThroughSudo({"--port", "emulated", "read", "0", "16", "-o", file}, "65534x");
    EXPECT_EQ(result.status, kExitPrivileges);
    EXPECT_EQ(result.err, "Cannot drop privileges: SUDO_UID='65534x' is no valid id; stopping "
                          "rather than going on privileged\n");
    EXPECT_EQ(framesSent, 0u);
    EXPECT_TRUE(FolderContents().empty());
}

} // namespace
} // namespace zembrit::cli
#endif
