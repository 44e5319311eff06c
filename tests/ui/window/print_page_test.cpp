// The Print and Windows NT pages of the Qt window against the emulated remote
// unit: that the buttons and the boxes' texts reach the shared steps
// (window/form_steps.h; their rules are tested in full in tests/window and
// tests/commands) and that the unit's screen, the frames it received and the
// error box show what they give; and the wait cursor.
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

// The position boxes go by the number rule, as their low 8 bits, Y first in
// the parameter block.
TEST_F(PrintPageTest, PositionsAreReadByTheNumberRule) {
    Print("300", " $2", "AB");
    EXPECT_TRUE(errors.empty());
    const auto params = FramesOf(FrameKind::PrintParams);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], (std::vector<std::uint8_t>{2, 44}));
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

// A bad number is quoted whole in the error box; nothing is printed, and a
// bad fill code touches no port.
TEST_F(PrintPageTest, BadNumbersAreQuotedExactly) {
    Fill(" 32 ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "' 32 ' is not a valid integer value.");
    EXPECT_EQ(unit.RegisterReads(), 0u);
    EXPECT_EQ(unit.RegisterWrites(), 0u);

    errors.clear();
    Print("7 ", "0", "NOT SHOWN");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'7 ' is not a valid integer value.");
    EXPECT_TRUE(FramesOf(FrameKind::Command).empty());
    EXPECT_EQ(Screen().find("NOT SHOWN"), std::string::npos);
}

TEST_F(PrintPageTest, FillCoversTheScreenWithTheLowByteOfTheNumber) {
    // Something else on the screen first, so a fill of blanks shows.
    Print("0", "0", "XXXXXXXXXXXXXXXXXXXXXXXX");
    unit.ClearReceivedFrames();
    Fill("288");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, ' '));
    const auto params = FramesOf(FrameKind::PrintParams);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], (std::vector<std::uint8_t>{0, 0}));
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
