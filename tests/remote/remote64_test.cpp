// The remote commands against the emulated remote unit, with every access
// and pause recorded.
#include "platform/device.h"
#include "remote/errors.h"
#include "remote/remote64.h"
#include "tests/support/case_table.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

using emulator::FrameKind;
using emulator::ReceivedFrame;
using test::Access;
using test::EmulatedUnitFixture;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kData = 0x378, kControl = 0x37A;
// The first four bytes of every command frame expected here; the fifth is the command, 0x50 for
// printing and 0x52 for reading.
const Bytes kSignature{0x47, 0x44, 0x36, 0x45};

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The length comes from the view and not from a terminator, so zero bytes inside the text are
// kept. Characters above 0x7F keep their bit pattern as bytes.
Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Returns the message of an Exception, or "no exception" when the action ends normally, so that a
// missing failure shows up as a plain mismatch. An exception of another type passes through and
// fails the test.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "no exception";
}

class RemoteTest : public ::testing::Test {
protected:
    // TRemote64::Create takes no port, so the fixture has to exist before any remote is made. It
    // is also declared before the reference below, which is bound to its unit.
    EmulatedUnitFixture fixture;
    emulator::RemoteUnit& unit = *fixture.unit;

    // Runs a whole exchange on a new remote: synchronise, then print. Read below does the same for
    // reading, so each call starts from a fresh synchronisation.
    void Print(std::string_view text, std::uint8_t x, std::uint8_t y) {
        auto remote = TRemote64::Create();
        remote->Reset();
        remote->PrintAt(text, x, y);
    }
    void Read(std::span<std::uint8_t> dest, std::uint16_t address, std::uint16_t length) {
        auto remote = TRemote64::Create();
        remote->Reset();
        remote->ReadMemory(dest, address, length);
    }
    // The bytes strobed out on the data register, in order. The synchronisation's 0xAA and 0x55
    // are not among them, which is why the expectations start at the signature.
    Bytes Sent() const { return fixture.recorder().StrobedBytes(kData); }
};

// --- Printing ----------------------------------------------------------------

struct PrintCase {
    const char* name;
    // A std::string and not a C string, because one case has a zero byte inside its text.
    std::string text;
    std::uint8_t x, y;
};

class PrintFrameTest : public RemoteTest, public ::testing::WithParamInterface<PrintCase> {};

// The case Plain, for example, sends 4 signature bytes, the command, the position as 5 then 10, 14
// characters and the end byte: 22 bytes in all.
TEST_P(PrintFrameTest, SendsCommandPositionThenTextAndEndByte) {
    const auto& c = GetParam();
    Print(c.text, c.x, c.y);
    // The exact bytes on the wire: command frame, Y then X, text unchanged, end byte.
    EXPECT_EQ(Sent(), Cat({kSignature, {0x50}, {c.y, c.x}, BytesOf(c.text), {0xFF}}));
    EXPECT_EQ(fixture.pauses, (std::vector<std::uint32_t>{10}));
}

// The cases cover ordinary text, no text at all, the longest text, and bytes with special values
// at the largest position. In ControlBytes the literal is split after \xFF, since the C would
// otherwise be taken as another hexadecimal digit, and the length 6 is given because of the zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintFrameTest,
    ::testing::Values(PrintCase{"Plain", "HELLO WORLD...", 10, 5}, PrintCase{"Empty", "", 0, 0},
                      PrintCase{"ControlBytes",
                                std::string("A\0B\xFF"
                                            "C\x80",
                                            6),
                                255, 255},
                      PrintCase{"Long", std::string(MaxPrintTextLength, 'x'), 1, 2}),
    zembrit::test::CaseName{});

TEST_F(RemoteTest, PrintShowsTheTextOnTheUnitsScreen) {
    Print("HELLO", 10, 5);
    // The position is column, then row: x = 10 is the offset in the row and y = 5 selects it. On
    // the wire the order is reversed, as the PrintParams frame below shows.
    EXPECT_EQ(unit.ScreenRow(5).substr(10, 5), "HELLO");
    const std::vector<ReceivedFrame> frames{{FrameKind::Sync, {0xAA, 0x55}},
                                            {FrameKind::Command, Cat({kSignature, {0x50}})},
                                            {FrameKind::PrintParams, {5, 10}},
                                            {FrameKind::Text, Cat({BytesOf("HELLO"), {0xFF}})}};
    EXPECT_EQ(unit.ReceivedFrames(), frames);
}

TEST_F(RemoteTest, PrintPausesThenClearsDataBeforeTheAcknowledgement) {
    Print("A", 0, 0);
    const auto& log = fixture.recorder().Log();
    const auto pause = std::find_if(log.begin(), log.end(),
                                    [](const Access& a) { return a.kind == Access::Pause; });
    // Has to hold before the iterator is dereferenced or its neighbours are looked at.
    ASSERT_NE(pause, log.end());
    // For a pause, the recorder keeps the milliseconds in the address field.
    EXPECT_EQ(pause->address, 10);
    // Before: the strobe of the X byte, the seventh byte since the synchronisation,
    // so sent in phase 0. After: ClearData, then the receive opens with D7.
    EXPECT_EQ(*(pause - 1), test::W(kControl, 0x05));
    EXPECT_EQ(*(pause + 1), test::W(kData, 0x00));
    EXPECT_EQ(*(pause + 2), test::W(kData, 0x80));
}

TEST_F(RemoteTest, LongestTextFillsTheBufferExactly) {
    auto remote = TRemote64::Create();
    // A filler that is neither the text nor the end byte, so the checks below prove that the call
    // itself wrote the last places of the buffer.
    remote->Buffer.fill(0x11);
    remote->Reset();
    remote->PrintAt(std::string(MaxPrintTextLength, 'z'), 0, 0);
    EXPECT_EQ(remote->Buffer.back(), TextEnd);
    EXPECT_EQ(remote->Buffer[MaxPrintTextLength - 1], 'z');
    // 32767 characters and one end byte make 32768 bytes, the whole buffer.
    EXPECT_EQ(unit.ReceivedFrames().back().bytes.size(), RemoteBufferSize);
}

TEST_F(RemoteTest, TooLongTextIsRefusedBeforeAnythingIsSent) {
    // No Reset here: it would access the port, and the log must be empty to prove that the length
    // is checked before the first access.
    auto remote = TRemote64::Create();
    const std::string text(MaxPrintTextLength + 1, 'x');
    EXPECT_EQ(MessageOf([&] { remote->PrintAt(text, 0, 0); }),
              "Text of 32768 characters is too long to print (at most 32767)");
    EXPECT_TRUE(fixture.recorder().Log().empty());
}

TEST_F(RemoteTest, RefusedPrintAcknowledgementSendsNoText) {
    // The unit answers the print with the acknowledgement that belongs to a read. The text may
    // follow only after the right one, so what was sent stops at the two position bytes.
    unit.SetAcknowledgementOverride(AckRead);
    EXPECT_EQ(MessageOf([&] { Print("SECRET", 0, 0); }), "Error waiting for port response");
    EXPECT_EQ(unit.ReceivedFrames().back().kind, FrameKind::PrintParams);
    EXPECT_EQ(Sent(), Cat({kSignature, {0x50}, {0, 0}}));
}

// --- Reading -----------------------------------------------------------------

TEST_F(RemoteTest, ReadSendsTheParameterBlockAndReceivesTheBlock) {
    std::array<std::uint8_t, 2048> dest;
    // The filler marks the half of the destination beyond the requested 1024 bytes, which must
    // stay as it was.
    dest.fill(0xEE);
    Read(dest, 0x1234, 1024);
    // Address and length each go as four bytes, the high byte first: 0x1234 is 00 00 12 34, and
    // 1024, or 0x0400, is 00 00 04 00.
    EXPECT_EQ(Sent(), Cat({kSignature, {0x52}, {0x00, 0x00, 0x12, 0x34, 0x00, 0x00, 0x04, 0x00}}));
    EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + 1024, unit.Memory().begin() + 0x1234));
    EXPECT_TRUE(std::all_of(dest.begin() + 1024, dest.end(), [](auto b) { return b == 0xEE; }));
    EXPECT_EQ(fixture.pauses, (std::vector<std::uint32_t>{500}));
}

TEST_F(RemoteTest, ReadPausesThenReceivesWithoutClearingData) {
    std::array<std::uint8_t, 4> dest{};
    Read(dest, 0, 4);
    const auto& log = fixture.recorder().Log();
    const auto pause = std::find_if(log.begin(), log.end(),
                                    [](const Access& a) { return a.kind == Access::Pause; });
    ASSERT_NE(pause, log.end());
    EXPECT_EQ(pause->address, 500);
    // The first access after the pause already belongs to the receive. Printing writes 0x00 to the
    // data register in between; reading does not.
    EXPECT_EQ(*(pause + 1), test::W(kData, 0x80));
    EXPECT_EQ(std::string(dest.begin(), dest.end()), "ZEMB");
}

TEST_F(RemoteTest, ReadWrapsAtTheEndOfTheUnitsMemory) {
    std::array<std::uint8_t, 4> dest{};
    // Four bytes from 0xFFFE are those at 0xFFFE, 0xFFFF, 0x0000 and 0x0001, so the last two are
    // the first letters of the unit's memory.
    Read(dest, 0xFFFE, 4);
    EXPECT_EQ(dest[0], unit.Memory()[0xFFFE]);
    EXPECT_EQ(dest[1], unit.Memory()[0xFFFF]);
    EXPECT_EQ(dest[2], 'Z');
    EXPECT_EQ(dest[3], 'E');
}

TEST_F(RemoteTest, ReadOfLengthZeroTestsTheAcknowledgementOnly) {
    std::array<std::uint8_t, 2> dest{0x33, 0x44};
    // The parameter block still goes out with a length of zero, and a wrong acknowledgement would
    // still throw; only the data bytes are left out.
    Read(dest, 0x0100, 0);
    EXPECT_EQ(dest, (std::array<std::uint8_t, 2>{0x33, 0x44}));
    EXPECT_EQ(unit.ReceivedFrames().back(),
              (ReceivedFrame{FrameKind::ReadParams, {0, 0, 0x01, 0x00, 0, 0, 0, 0}}));
    EXPECT_EQ(fixture.recorder().Log().back(), test::W(kData, 0x80));
}

TEST_F(RemoteTest, WrongReadAcknowledgementNamesTheByteAndLeavesDestUntouched) {
    // The message gives the received byte in decimal, so 0xA3 appears as "(163)". Each round also
    // starts right after the failure of the one before, and its Reset has to recover from that.
    for (std::uint8_t ack : {std::uint8_t{0xA3}, std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
        SCOPED_TRACE(int{ack});
        unit.SetAcknowledgementOverride(ack);
        std::array<std::uint8_t, 8> dest;
        dest.fill(0x5C);
        EXPECT_EQ(MessageOf([&] { Read(dest, 0, 8); }),
                  "(" + std::to_string(ack) + ") Error waiting for port response");
        EXPECT_TRUE(std::all_of(dest.begin(), dest.end(), [](auto b) { return b == 0x5C; }));
    }
}

TEST_F(RemoteTest, LengthBeyondTheDestinationIsRefusedBeforeAnythingIsSent) {
    std::array<std::uint8_t, 16> dest{};
    auto remote = TRemote64::Create();
    // The limit is the size of the span: 16 would fit, 17 is the first length refused.
    EXPECT_EQ(MessageOf([&] { remote->ReadMemory(dest, 0, 17); }),
              "Length 17 does not fit a buffer of 16 bytes");
    EXPECT_TRUE(fixture.recorder().Log().empty());
}

// --- Failures of the link inside a command ----------------------------------

TEST_F(RemoteTest, SilentUnitTimesOutInReset) {
    unit.SetSilentAfterAnswers(0);
    EXPECT_EQ(MessageOf([&] { Print("X", 0, 0); }), "Error waiting for port response");
    // Step 6 of the synchronisation waited in vain: data 0xAA, control 0x00.
    EXPECT_EQ(unit.DataRegister(), 0xAA);
    EXPECT_EQ(unit.ControlRegister(), 0x00);
}

TEST_F(RemoteTest, DataBlockBreakingOffKeepsTheBytesReceivedSoFar) {
    // Received bytes go straight into the destination, one by one. When the fourth fails to come,
    // the three before it stay there and the rest keeps the filler; a caller that catches the
    // exception has a partly filled block.
    unit.SetStopAfterDataBytes(3);
    std::array<std::uint8_t, 8> dest;
    dest.fill(0x5C);
    EXPECT_EQ(MessageOf([&] { Read(dest, 0, 8); }), "Error waiting for port response");
    EXPECT_EQ(std::string(dest.begin(), dest.begin() + 3), "ZEM");
    EXPECT_TRUE(std::all_of(dest.begin() + 3, dest.end(), [](auto b) { return b == 0x5C; }));
    EXPECT_EQ(unit.DataRegister(), 0x80) << "the wait for BUSY to rise ran out";
}

TEST_F(RemoteTest, NextCommandWorksAfterAFailure) {
    unit.SetAcknowledgementOverride(0x00);
    EXPECT_THROW(Print("A", 0, 0), EPortTimeout);
    // Gives the unit its own acknowledgement back. The second Print then works because it begins
    // with a Reset, which synchronises both sides again after the broken exchange.
    unit.SetAcknowledgementOverride(std::nullopt);
    Print("OK", 0, 0);
    EXPECT_EQ(unit.ScreenRow(0).substr(0, 2), "OK");
}

TEST_F(RemoteTest, SlowUnitMakesTheWaitsLoop) {
    unit.SetAnswerDelay(50);
    std::array<std::uint8_t, 4> dest{};
    Read(dest, 0, 4);
    EXPECT_EQ(std::string(dest.begin(), dest.end()), "ZEMB");
    // The bound is 50 * 20 = 1000 reads. Besides the synchronisation, this exchange sends 13 bytes
    // and receives 5, so the delay makes itself felt many times over.
    EXPECT_GT(unit.RegisterReads(), 50u * 20);
}

// --- No port at all ----------------------------------------------------------

TEST_F(RemoteTest, CreateReleaseAndEnableNTTouchNoPort) {
    std::vector<platform::DeviceOpenRequest> opened;
    // Stands in for opening the device: it only notes the request, so the test needs no driver.
    fixture.opener = [&](const platform::DeviceOpenRequest& r) { opened.push_back(r); };
    {
        auto remote = TRemote64::Create();
        EXPECT_EQ(remote->Link->PortBase, DefaultPortBase);
        remote->EnableNTPortAccess();
        remote->EnableNTPortAccess();
    }
    // Checked after the remote has gone, so its release is covered as well as its creation.
    EXPECT_TRUE(fixture.recorder().Log().empty());
    ASSERT_EQ(opened.size(), 2u) << "each call opens the device once more";
    EXPECT_EQ(opened[0].path, "\\\\.\\giveio");
    EXPECT_EQ(opened[0].desiredAccess, 0x80000000u);
    EXPECT_EQ(opened[0].shareMode, 0u);
    EXPECT_EQ(opened[0].creationDisposition, 3u);
    EXPECT_EQ(opened[0].flagsAndAttributes, 0x80u);
}

TEST(RemoteNoDeviceTest, EnableNTWithoutTheDriverReturnsQuietly) {
    test::ScriptedPortFixture systemOpener; // the machine's opener is the system's
    auto remote = TRemote64::Create();
    // The attempt to open the device may fail here, and that failure must not reach the caller.
    EXPECT_NO_THROW(remote->EnableNTPortAccess());
    EXPECT_TRUE(systemOpener.port().Log().empty());
}

} // namespace
} // namespace zembrit
