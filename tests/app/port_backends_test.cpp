// The backends that reach the hardware. The tests never run a port
// instruction: /dev/port is stood in for by files, and refusals are made
// real by giving up CAP_SYS_RAWIO in a forked child.
#include "platform/backends/devport_port.h"
#include "platform/backends/direct_port.h"
#include "platform/exception.h"
#include "platform/ports/port_failure_text.h"
#include "tests/support/case_table.h"
#include "tests/support/temp_folder.h"
#include "tests/support/without_rawio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/io.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace zembrit::platform {
namespace {

using zembrit::test::PrintTo;

// The message of the EPortAccess that `access` raises, or "" if none; its
// reason goes to `reason` when given.
std::string AccessError(const std::function<void()>& access, PortRefusal* reason = nullptr) {
    // Only EPortAccess is caught; any other exception leaves the helper and fails the calling
    // test. `reason` is written only when something was raised, so the caller has to give it a
    // starting value.
    try {
        access();
    } catch (const EPortAccess& e) {
        if (reason) {
            *reason = e.Reason();
        }
        return e.Message();
    }
    return "";
}

class StandInFile : public ::testing::Test {
protected:
    // Opening the stream creates the file with length 0, so its size later shows exactly how far
    // the port has written.
    void SetUp() override { std::ofstream(path_).flush(); }
    std::string Path() const { return path_.string(); }

private:
    // Must stay declared before `path_`: members are initialised in order of declaration, and
    // `path_` is built from the folder.
    test::TempFolder folder_;
    const std::filesystem::path path_ = folder_ / "port";
};

TEST_F(StandInFile, OneByteAtTheOffsetOfThePortNumber) {
    DevPortPort port(0x378, Path());
    ASSERT_TRUE(port.Usable()) << port.Error();
    // The highest register is written first. That extends the empty file to 0x37A + 1 = 0x37B
    // bytes, and the gap below reads as zeros, which is why 0x379 gives 0x00 without ever being
    // written. The write to 0x378 then falls inside the file and must not change its size.
    port.Write(0x37A, 0x5A);
    port.Write(0x378, 0xA5);
    EXPECT_EQ(port.Read(0x37A), 0x5A);
    EXPECT_EQ(port.Read(0x378), 0xA5);
    EXPECT_EQ(port.Read(0x379), 0x00);
    EXPECT_EQ(std::filesystem::file_size(Path()), 0x37Bu) << "one byte at offset 0x37A, no more";
}

TEST_F(StandInFile, AReadThatGetsNoByteIsAnAccessError) {
    DevPortPort port(0x378, Path()); // empty: every read is at its end
    const auto message = AccessError([&] { port.Read(0x379); });
    EXPECT_NE(message.find("0x379"), std::string::npos) << message;
    EXPECT_NE(message.find(Path()), std::string::npos) << message;
    // A read at the end of a file transfers nothing but sets no errno, so the message needs words
    // of its own here instead of a system error text.
    EXPECT_NE(message.find("no byte was transferred"), std::string::npos) << message;
}

TEST(DevPort, AFailedWriteIsAnAccessErrorWithItsReason) {
    // On Linux /dev/full can be opened normally but fails each write with ENOSPC, so the port
    // counts as usable and the error arises only in Write.
    DevPortPort port(0x378, "/dev/full");
    ASSERT_TRUE(port.Usable()) << port.Error();
    const auto message = AccessError([&] { port.Write(0x378, 1); });
    EXPECT_NE(message.find("0x378"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
}

TEST_F(StandInFile, OnlyTheThreeRegistersAreServed) {
    DevPortPort port(0x378, Path());
    // The two direct neighbours of the range 0x378-0x37A, then both ends of the 16-bit address
    // space.
    for (std::uint16_t address : {0x377, 0x37B, 0x0, 0xFFFF}) {
        SCOPED_TRACE(address);
        const auto message = AccessError([&] { port.Read(address); });
        EXPECT_NE(message.find("0x378-0x37A"), std::string::npos) << message;
        EXPECT_FALSE(AccessError([&] { port.Write(address, 0); }).empty());
    }
    // The file would have grown if one of the refused writes had reached it, for instance to 0x37C
    // bytes for address 0x37B.
    EXPECT_EQ(std::filesystem::file_size(Path()), 0u) << "nothing was written";
}

TEST(DevPort, AMissingDeviceIsRememberedAndRaisedOnEveryAccess) {
    // The constructor does not raise when the open fails; it keeps the message for Error() and the
    // reason for Refusal().
    DevPortPort port(0xD010, "/nonexistent/port");
    EXPECT_FALSE(port.Usable());
    // The second round shows that raising the error does not use it up. Read and Write at
    // different addresses must give the same text, since it describes the failed open and names
    // the whole range, not the address asked for.
    for (int round = 0; round < 2; ++round) {
        const auto message = AccessError([&] { port.Read(0xD011); });
        EXPECT_EQ(message, port.Error());
        EXPECT_EQ(AccessError([&] { port.Write(0xD010, 0); }), port.Error());
    }
    const auto& message = port.Error();
    EXPECT_NE(message.find("0xD010-0xD012"), std::string::npos) << message;
    EXPECT_NE(message.find("/nonexistent/port"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(ENOENT)), std::string::npos) << message;
    EXPECT_EQ(port.Refusal(), PortRefusal::NoDevice);
}

TEST(PortBackends, ABaseWithoutRoomForThreeRegistersIsRefused) {
    // The last base with room is 0xFFFD, whose third register is 0xFFFF. From 0xFFFE the third
    // would be 0x10000, which no longer fits 16 bits; the message must show that end unwrapped,
    // not as 0x0. /dev/null can be opened, so the second refusal comes from the base and not from
    // the file.
    DirectPort direct(0xFFFE);
    DevPortPort devport(0xFFFF, "/dev/null");
    EXPECT_FALSE(direct.Usable());
    EXPECT_FALSE(devport.Usable());
    EXPECT_NE(AccessError([&] { direct.Read(0xFFFE); }).find("0xFFFE-0x10000"), std::string::npos);
    EXPECT_NE(AccessError([&] { devport.Read(0xFFFF); }).find("0xFFFF-0x10001"), std::string::npos);
}

// --- Refusal for want of CAP_SYS_RAWIO --------------------------------------

struct RefusalCase {
    const char* name;
    // Asks the machine directly, in the child: 0 when it grants access, else
    // the errno of its refusal.
    std::function<int(std::uint16_t base)> probe;
    std::function<std::unique_ptr<Port>(std::uint16_t base)> make;
    // A fragment the error message must contain, naming the way by which access was sought.
    const char* means;
};

int ProbeIoperm(std::uint16_t base) {
    if (ioperm(base, 3, 1) == 0) {
        // Gives the permission back at once, so that the probe leaves the process as it found it.
        ioperm(base, 3, 0);
        return 0;
    }
    return errno;
}

// The base is ignored because the refusal comes from opening the device, whichever port is meant.
int ProbeDevPort(std::uint16_t) {
    const int fd = ::open(kDevPortPath, O_RDWR);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, EveryAccessRaisesTheReasonAndTheWayOut) {
    const auto& c = GetParam();
    for (std::uint16_t base : {std::uint16_t{0x378}, std::uint16_t{0xD010}}) {
        SCOPED_TRACE(base);
        // Checks made in a forked child would not count in the parent, so the child only gathers
        // facts and returns them as lines: errno text, expected refusal, actual refusal, read
        // message, write message. The probe runs before the backend is made and supplies the
        // expected values independently of it.
        const auto result = test::RunWithoutRawIo([&]() -> std::string {
            const int error = c.probe(base);
            if (error == 0) {
                return "GRANTED";
            }
            const std::string reason = std::strerror(error) + std::string("\n") +
                                       std::to_string(static_cast<int>(RefusalOf(error)));
            auto port = c.make(base); // no port instruction runs below
            // Stays Other if the read raises nothing; `onRead` is then empty and fails the search
            // for the port range below.
            PortRefusal refusal = PortRefusal::Other;
            const auto onRead = AccessError([&] { port->Read(base + 1); }, &refusal);
            const auto onWrite = AccessError([&] { port->Write(base, 0); });
            return reason + "\n" + std::to_string(static_cast<int>(refusal)) + "\n" + onRead +
                   "\n" + onWrite;
        });
        if (result == "GRANTED") {
            // Skipping returns from the whole test, so the second base is not tried once the first
            // has been granted.
            GTEST_SKIP() << "this machine grants port access without CAP_SYS_RAWIO";
        }
        ASSERT_EQ(result.rfind("CHILD FAILED", 0), std::string::npos) << result;
        // The lines have to be taken in the order in which the child joined them.
        std::istringstream lines(result);
        std::string reason, expectedRefusal, refusal, onRead, onWrite;
        std::getline(lines, reason);
        std::getline(lines, expectedRefusal);
        std::getline(lines, refusal);
        std::getline(lines, onRead);
        std::getline(lines, onWrite);
        const auto ports = base == 0x378 ? "0x378-0x37A" : "0xD010-0xD012";
        EXPECT_EQ(onRead, onWrite);
        EXPECT_NE(onRead.find(ports), std::string::npos) << onRead;
        EXPECT_NE(onRead.find(c.means), std::string::npos) << onRead;
        // The errno text must come last: for EPERM the message ends in ": Operation not
        // permitted", so advice appended by the backend would fail here.
        EXPECT_TRUE(onRead.ends_with(": " + reason)) << "the facts, no advice: " << onRead;
        EXPECT_EQ(refusal, expectedRefusal) << "the kind of refusal its errno stands for";
    }
}

// Unlike the file tests, the devport row passes no path, so the backend uses its default, which
// must appear in the message as /dev/port.
INSTANTIATE_TEST_SUITE_P(
    Backends, Refusal,
    ::testing::Values(
        RefusalCase{"direct", ProbeIoperm,
                    [](std::uint16_t base) { return std::make_unique<DirectPort>(base); },
                    "(ioperm)"},
        RefusalCase{"devport", ProbeDevPort,
                    [](std::uint16_t base) { return std::make_unique<DevPortPort>(base); },
                    "(/dev/port)"}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit::platform
