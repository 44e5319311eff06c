// The Print page's steps as both windows run them, on an emulated unit: the
// positions and the fill code go as their low 8 bits (Y first on the wire), a
// bad number is quoted whole with Y read before X and nothing printed, a bad
// fill code touches no port, code 255 ends the fill's text at once, and a
// refused acknowledgement is the time-out.
#include "tests/window/steps_on_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

using emulator::FrameKind;
using emulator::RemoteUnit;
using window::EditBox;

class PrintPageTest : public StepsOnUnit {
protected:
    PrintPageTest() { steps.FormCreate(); }

    void Print(const std::string& x, const std::string& y, const std::string& text) {
        controls.texts[EditBox::PrintX] = x;
        controls.texts[EditBox::PrintY] = y;
        controls.texts[EditBox::PrintString] = text;
        steps.ButtonPrintPrintClick();
    }
    void Fill(const std::string& text) {
        controls.texts[EditBox::Fill] = text;
        steps.ButtonPrintFillClick();
    }
    std::string Screen() const { return ScreenText(unit); }
};

TEST_F(PrintPageTest, PositionsGoAsTheirLow8BitsYFirst) {
    const struct {
        const char* x;
        const char* y;
        std::uint8_t wantX, wantY;
    } cases[] = {
        {"300", "-1", 44, 255},
        {"$10", "0", 16, 0},
        {" 7", "2", 7, 2},
        {"+3", "$FFFFFFFF", 3, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        unit.ClearReceivedFrames();
        Print(c.x, c.y, "AB");
        const auto params = FramesOf(FrameKind::PrintParams);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0], (std::vector<std::uint8_t>{c.wantY, c.wantX}));
    }
}

// Bad numbers are quoted whole; Y is read before X, after the link was
// synchronised; nothing is printed.
TEST_F(PrintPageTest, BadPositionsAreQuotedExactlyAndNothingIsPrinted) {
    const struct {
        const char* x;
        const char* y;
        const char* message;
    } cases[] = {
        {"7 ", "0", "'7 ' is not a valid integer value."},
        {"", "0", "'' is not a valid integer value."},
        {"X", "Y", "'Y' is not a valid integer value."},
        {"1", "-$1", "'-$1' is not a valid integer value."},
        {"1", "2147483648", "'2147483648' is not a valid integer value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        unit.ClearReceivedFrames();
        EXPECT_EQ(FailureOf([&] { Print(c.x, c.y, "NOT SHOWN"); }), c.message);
        EXPECT_EQ(FramesOf(FrameKind::Sync).size(), 1u);
        EXPECT_TRUE(FramesOf(FrameKind::Command).empty());
    }
    EXPECT_EQ(Screen().find("NOT SHOWN"), std::string::npos);
}

TEST_F(PrintPageTest, ARefusedAcknowledgementIsTheTimeOutAndSendsNoText) {
    unit.SetAcknowledgementOverride(0x00);
    EXPECT_EQ(FailureOf([&] { Print("5", "5", "HELLO"); }), "Error waiting for port response.");
    EXPECT_TRUE(FramesOf(FrameKind::Text).empty());
}

TEST_F(PrintPageTest, FillCoversTheScreenWithTheLowByteOfTheNumber) {
    const struct {
        const char* text;
        char ch;
    } cases[] = {{"65", 'A'}, {"288", ' '}, {"$42", 'B'}, {"32", ' '}, {"-2", '\xFE'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Something else on the screen first, so a fill of blanks shows.
        Print("0", "0", "XXXXXXXXXXXXXXXXXXXXXXXX");
        unit.ClearReceivedFrames();
        Fill(c.text);
        EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, c.ch));
        const auto texts = FramesOf(FrameKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].size(), RemoteUnit::ScreenCells + 1u);
    }
}

// Code 255 is also the text frame's end byte: a fill of it reaches the unit
// as an empty text, and its screen keeps what it showed.
TEST_F(PrintPageTest, AFillWithCode255EndsTheTextAtOnce) {
    Print("0", "0", "KEPT");
    const std::string before = Screen();
    unit.ClearReceivedFrames();
    Fill("-1");
    EXPECT_EQ(FramesOf(FrameKind::Text), std::vector<std::vector<std::uint8_t>>{{0xFF}});
    EXPECT_EQ(Screen(), before);
}

TEST_F(PrintPageTest, AFillWithABadNumberIsQuotedAndTouchesNoPort) {
    for (const char* text : {"A", "", " 32 ", "$"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FailureOf([&] { Fill(text); }),
                  "'" + std::string(text) + "' is not a valid integer value.");
        EXPECT_EQ(unit.RegisterReads(), 0u);
        EXPECT_EQ(unit.RegisterWrites(), 0u);
    }
}

} // namespace
} // namespace zembrit::test
