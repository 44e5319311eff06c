// The Print and Windows NT pages of the Win32 window against the emulated
// remote unit, driven by clicks: what the unit's screen shows, the error box
// after a time-out and a bad number, the window working on after a failure,
// and the wait cursor. The rules behind them (the number rule, the order of
// the steps) are tested in full with the number rule and the commands
// (tests/app, tests/commands); here the routing through the Win32 controls.
#include "tests/win32/window/window_fixture.h"

#include "platform/device.h"
#include "platform/exception.h"
#include "platform/machine.h"

namespace zembrit::test {
namespace {

using emulator::RemoteUnit;

const std::string kTimeout = "Error waiting for port response.";

class PrintPageTest : public Win32WindowTest {
protected:
    std::string ScreenFrom(int x, int y, std::size_t count) const {
        return Screen().substr(static_cast<std::size_t>(y * RemoteUnit::ScreenColumns + x), count);
    }
};

TEST_F(PrintPageTest, PrintShowsTheBoxesTextAtTheirPosition) {
    Click(form->ButtonPrintPrint);
    ASSERT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(ScreenFrom(5, 5, 14), "HELLO WORLD...");

    SetText(form->EditPrintX, "$10");
    SetText(form->EditPrintY, "2");
    SetText(form->EditPrintString, "\x80uro");
    Click(form->ButtonPrintPrint);
    ASSERT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(ScreenFrom(16, 2, 4), "\x80uro");
}

// The low byte of the number is the shared steps' rule: one case here.
TEST_F(PrintPageTest, TheFillButtonCoversTheScreenWithTheBoxesCode) {
    SetText(form->EditFill, "321"); // 321 = 0x141: 'A'
    Click(form->ButtonPrintFill);
    ASSERT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, 'A'));
}

TEST_F(PrintPageTest, EnterPressesTheFocusedButton) {
    SetText(form->EditFill, "67");
    SetFocus(form->ButtonPrintFill);
    Key(VK_RETURN);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, 'C'));
}

TEST_F(PrintPageTest, FailuresShowTheirMessageAndTheWindowWorksOn) {
    unit.SetSilentAfterAnswers(0);
    Click(form->ButtonPrintPrint);
    EXPECT_EQ(errors, std::vector<std::string>{kTimeout});

    unit.SetSilentAfterAnswers(std::nullopt);
    errors.clear();
    SetText(form->EditFill, "7 ");
    Click(form->ButtonPrintFill);
    EXPECT_EQ(errors, std::vector<std::string>{"'7 ' is not a valid integer value."});

    errors.clear();
    SetText(form->EditFill, "66");
    Click(form->ButtonPrintFill);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, 'B'));
}

TEST_F(PrintPageTest, WaitCursorShowsWhileACommandRunsOnly) {
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    std::vector<bool> waiting;
    emulated.onPause = [&](std::uint32_t) { waiting.push_back(GetCursor() == wait); };
    Click(form->ButtonPrintPrint);
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting, std::vector<bool>(waiting.size(), true));
    EXPECT_NE(GetCursor(), wait);

    // Also gone after a failure, before the error box shows.
    std::vector<bool> waitingAtBox;
    form->SetErrorReporter(
        [&](HWND, const std::string&) { waitingAtBox.push_back(GetCursor() == wait); });
    unit.SetSilentAfterAnswers(0);
    Click(form->ButtonPrintPrint);
    EXPECT_EQ(waitingAtBox, std::vector<bool>{false});
}

TEST_F(PrintPageTest, WindowsNtButtonOpensTheDeviceAndTouchesNoPort) {
    std::vector<platform::DeviceOpenRequest> opened;
    emulated.opener = [&](const platform::DeviceOpenRequest& request) {
        opened.push_back(request);
    };
    ShowPage(4);
    ASSERT_TRUE(IsWindowVisible(form->ButtonNT));
    Click(form->ButtonNT);
    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "\\\\.\\giveio");
    EXPECT_EQ(unit.RegisterReads(), 0u);
    EXPECT_EQ(unit.RegisterWrites(), 0u);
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

    Click(form->ButtonPrintPrint);
    SetText(form->EditFill, "65");
    Click(form->ButtonPrintFill);
    ShowPage(4);
    Click(form->ButtonNT);
    ShowPage(1);
    SetText(form->EditReadAddress, "0");
    SetText(form->EditReadLength, "7");
    Click(form->ButtonReadRead);

    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(Screen(), std::string(RemoteUnit::ScreenCells, 'A'))
        << "the fill came after the print";
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Text(form->MemoAsc), "EZBMIR") << "the banner, byte-swapped";
}

// Tab moves through the page's controls in the form's tab order, as the
// program's message loop hands it to the dialog navigation.
TEST_F(PrintPageTest, TabMovesThroughThePrintPageInTheFormsOrder) {
    SetFocus(form->PageControl1);
    const std::vector<HWND> expected = {
        form->EditPrintX,      form->EditPrintY, form->EditPrintString, form->ButtonPrintPrint,
        form->ButtonPrintFill, form->EditFill,   form->PageControl1};
    std::vector<HWND> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Key(VK_TAB);
        visited.push_back(GetFocus());
    }
    EXPECT_EQ(visited, expected);
}

} // namespace
} // namespace zembrit::test
