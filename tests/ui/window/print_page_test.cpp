// The Print and Windows NT pages against the emulated remote unit: what the
// unit's screen shows, the frames it received, the order in which a failing
// command reads its boxes and touches the port, and the wait cursor.
#include "tests/ui/window/window_fixture.h"

#include "platform/device.h"
#include "platform/exception.h"
#include "platform/machine.h"

#include <QApplication>

namespace zembrit::test {
namespace {

using emulator::FrameKind;
using emulator::RemoteUnit;

const QString kTimeout = "Error waiting for port response.";

class PrintPageTest : public WindowTest {
protected:
    void Print(const QString& x, const QString& y, const QString& text) {
        form->EditPrintX->setText(x);
        form->EditPrintY->setText(y);
        form->EditPrintString->setText(text);
        form->ButtonPrintPrint->click();
    }
    void Fill(const QString& text) {
        form->EditFill->setText(text);
        form->ButtonPrintFill->click();
    }
    std::string ScreenFrom(int x, int y, std::size_t count) {
        return Screen().substr(static_cast<std::size_t>(y * RemoteUnit::ScreenColumns + x), count);
    }
};

TEST_F(PrintPageTest, PrintShowsTheDefaultTextAtFiveFive) {
    form->ButtonPrintPrint->click();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(unit.ScreenRow(5).substr(5, 14), "HELLO WORLD...");
    const auto params = FramesOf(FrameKind::PrintParams);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], (std::vector<std::uint8_t>{5, 5}));
    // The link was synchronised, then the command sent.
    ASSERT_FALSE(unit.ReceivedFrames().empty());
    EXPECT_EQ(unit.ReceivedFrames().front().kind, FrameKind::Sync);
}

// Positions go as their low 8 bits, Y first in the parameter block.
TEST_F(PrintPageTest, PositionsAreReadByTheNumberRule) {
    struct Case {
        const char* x;
        const char* y;
        std::uint8_t wantX, wantY;
    };
    const Case cases[] = {
        {"300", "-1", 44, 255},
        {"$10", "0", 16, 0},
        {" 7", "2", 7, 2},
        {"+3", "$FFFFFFFF", 3, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        unit.ClearReceivedFrames();
        Print(c.x, c.y, "AB");
        EXPECT_TRUE(errors.empty());
        const auto params = FramesOf(FrameKind::PrintParams);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0], (std::vector<std::uint8_t>{c.wantY, c.wantX}));
    }
}

TEST_F(PrintPageTest, TextGoesUnchangedAndMayBeEmpty) {
    Print("0", "1", "  a b  ");
    Print("0", "2", "");
    EXPECT_TRUE(errors.empty());
    const auto texts = FramesOf(FrameKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (std::vector<std::uint8_t>{' ', ' ', 'a', ' ', 'b', ' ', ' ', 0xFF}));
    EXPECT_EQ(texts[1], (std::vector<std::uint8_t>{0xFF}));
    EXPECT_EQ(ScreenFrom(0, 1, 7), "  a b  ");
}

TEST_F(PrintPageTest, LatinOneCharactersGoAsTheirByte) {
    Print("0", "0", QString::fromUtf8("\xC3\xA9"));
    const auto texts = FramesOf(FrameKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (std::vector<std::uint8_t>{0xE9, 0xFF}));
}

// Bad numbers are quoted whole; Y is read before X; nothing is printed.
TEST_F(PrintPageTest, BadPositionsAreQuotedExactly) {
    struct Case {
        const char* x;
        const char* y;
        const char* message;
    };
    const Case cases[] = {
        {"7 ", "0", "'7 ' is not a valid integer value."},
        {"", "0", "'' is not a valid integer value."},
        {"X", "Y", "'Y' is not a valid integer value."},
        {"1", "-$1", "'-$1' is not a valid integer value."},
        {"1", "2147483648", "'2147483648' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        errors.clear();
        unit.ClearReceivedFrames();
        Print(c.x, c.y, "NOT SHOWN");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.message);
        // The link was synchronised before the boxes were read.
        EXPECT_EQ(FramesOf(FrameKind::Sync).size(), 1u);
        EXPECT_TRUE(FramesOf(FrameKind::Command).empty());
    }
    EXPECT_EQ(Screen().find("NOT SHOWN"), std::string::npos);
}

TEST_F(PrintPageTest, SilentUnitGivesTheTimeOutBeforeABadNumber) {
    unit.SetSilentAfterAnswers(0);
    Print("bad", "bad", "X");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], kTimeout);
}

TEST_F(PrintPageTest, RefusedAcknowledgementGivesTheTimeOut) {
    unit.SetAcknowledgementOverride(0x00);
    form->ButtonPrintPrint->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], kTimeout);
    EXPECT_TRUE(FramesOf(FrameKind::Text).empty());
}

TEST_F(PrintPageTest, FillCoversTheScreenWithTheLowByteOfTheNumber) {
    struct Case {
        const char* text;
        char ch;
    };
    const Case cases[] = {{"65", 'A'}, {"288", ' '}, {"$42", 'B'}, {"32", ' '}, {"-2", '\xFE'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Something else on the screen first, so a fill of blanks shows.
        Print("0", "0", "XXXXXXXXXXXXXXXXXXXXXXXX");
        unit.ClearReceivedFrames();
        Fill(c.text);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, c.ch));
        const auto params = FramesOf(FrameKind::PrintParams);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0], (std::vector<std::uint8_t>{0, 0}));
        const auto texts = FramesOf(FrameKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].size(), 265u);
    }
}

// Code 255 is also the text frame's end byte: a fill of it reaches the unit
// as an empty text, and its screen keeps what it showed.
TEST_F(PrintPageTest, FillWithCode255EndsTheTextAtOnce) {
    const std::string before = Screen();
    Fill("-1");
    EXPECT_TRUE(errors.empty());
    const auto texts = FramesOf(FrameKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(Screen(), before);
}

TEST_F(PrintPageTest, FillWithABadNumberTouchesNoPort) {
    for (const char* text : {"A", "", " 32 ", "$"}) {
        SCOPED_TRACE(text);
        errors.clear();
        Fill(text);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], QString("'%1' is not a valid integer value.").arg(text));
        EXPECT_EQ(unit.RegisterReads(), 0u);
        EXPECT_EQ(unit.RegisterWrites(), 0u);
    }
}

TEST_F(PrintPageTest, AFailedCommandIsFollowedByAWorkingOne) {
    unit.SetSilentAfterAnswers(1);
    form->ButtonPrintPrint->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], kTimeout);

    unit.SetSilentAfterAnswers(std::nullopt);
    errors.clear();
    Print("1", "3", "AGAIN");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ScreenFrom(1, 3, 5), "AGAIN");
    Fill("66");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, 'B'));
}

TEST_F(PrintPageTest, WaitCursorShowsWhileACommandRunsOnly) {
    std::vector<int> shapes;
    emulated.onPause = [&](std::uint32_t) {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.push_back(cursor ? cursor->shape() : -1);
    };
    form->ButtonPrintPrint->click();
    EXPECT_EQ(shapes, std::vector<int>{Qt::WaitCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Also gone after a failure, before the error box shows.
    std::vector<const QCursor*> cursorsAtBox;
    form->SetErrorReporter(
        [&](QWidget*, const QString&) { cursorsAtBox.push_back(QApplication::overrideCursor()); });
    unit.SetSilentAfterAnswers(0);
    form->ButtonPrintPrint->click();
    EXPECT_EQ(cursorsAtBox, std::vector<const QCursor*>{nullptr});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A port the process may not use reports EPortAccess's message in the box.
class RefusedPort : public platform::Port {
public:
    RefusedPort() : Port(platform::kDefaultPortBase) {}
    std::uint8_t Read(std::uint16_t) override { throw EPortAccess(kMessage); }
    void Write(std::uint16_t, std::uint8_t) override { throw EPortAccess(kMessage); }
    static constexpr const char* kMessage = "No permission to use I/O port 0x378 (run as root)";
};

TEST_F(PrintPageTest, PortWithoutPermissionShowsItsMessage) {
    // A window on a machine whose port refuses.
    platform::Machine refused(std::make_unique<RefusedPort>());
    form = std::make_unique<ui::TForm1>(refused);
    form->SetErrorReporter([this](QWidget*, const QString& text) { errors.push_back(text); });
    form->ButtonPrintPrint->click();
    Fill("65");
    ASSERT_EQ(errors.size(), 2u);
    for (const QString& error : errors) {
        EXPECT_EQ(error, QString(RefusedPort::kMessage) + ".");
    }
    form.reset(); // before its machine
}

TEST_F(PrintPageTest, WindowsNtButtonOpensTheDeviceAndTouchesNoPort) {
    std::vector<platform::DeviceOpenRequest> opened;
    emulated.opener = [&](const platform::DeviceOpenRequest& request) {
        opened.push_back(request);
    };
    form->ButtonNT->click();
    form->ButtonNT->click();

    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(opened.size(), 2u); // the arguments: tests/remote
    EXPECT_EQ(opened[0].path, "\\\\.\\giveio");
    EXPECT_EQ(unit.RegisterReads(), 0u);
    EXPECT_EQ(unit.RegisterWrites(), 0u);
}

TEST_F(PrintPageTest, WindowsNtButtonWithNoDeviceShowsNothing) {
    // The system's opener: no such device here, and nothing is reported.
    form->ButtonNT->click();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(unit.RegisterReads(), 0u);
}

// Every command of the window reaches the machine that the window was handed,
// with none installed for the process (the fixture lends none): a command
// that looked its machine up would fail with "No port has been selected".
TEST_F(PrintPageTest, EveryCommandRunsOnTheHandedMachineWithNoneInstalled) {
    ASSERT_THROW(platform::ChosenMachine(), Exception);
    std::vector<std::string> opened;
    emulated.opener = [&](const platform::DeviceOpenRequest& request) {
        opened.push_back(request.path);
    };

    form->ButtonPrintPrint->click();
    Fill("65");
    form->ButtonNT->click();
    form->EditReadAddress->setText(QString::number(RemoteUnit::BannerAddress));
    form->EditReadLength->setText("7");
    form->ButtonReadRead->click();

    EXPECT_EQ(errors, std::vector<QString>{});
    EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, 'A'))
        << "the fill came after the print";
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(FramesOf(FrameKind::ReadParams).size(), 1u);
    EXPECT_EQ(form->MemoAsc->toPlainText(), "EZBMIR") << "the banner, byte-swapped";
}

} // namespace
} // namespace zembrit::test
