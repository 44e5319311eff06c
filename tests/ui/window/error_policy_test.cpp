// What the user sees when a handler fails: the system's own exceptions as
// their message, anything else as an internal error that is also written to
// standard error; from the buttons and from the grid handlers alike, and
// never passed on into the event loop.
#include "tests/ui/window/window_fixture.h"

#include "platform/exception.h"
#include "platform/machine.h"
#include "ui/grid_settings.h"
#include "ui/handler_guard.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

namespace zembrit::test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// The guard that every handler runs in hands the exception to the shared
// rule (window/error_text.h, tested in full in tests/window) and shows what it
// gives: one of the system's own exceptions and a fault of the program.
TEST(HandlerGuardTest, SystemExceptionsShowTheirMessageAnythingElseIsInternal) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString text;
        const char* logged; // nullptr: nothing on standard error
    };
    const Case cases[] = {
        {"system kind", [] { throw EPortAccess("No permission"); }, "No permission.", nullptr},
        {"unknown", [] { throw 42; }, "Internal error: an exception of unknown type.",
         "zembrit: internal error: an exception of unknown type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> shown;
        CaptureStderr();
        ui::RunGuarded(
            nullptr, [&](QWidget*, const QString& text) { shown.push_back(text); }, c.fail);
        const std::string logged = GetCapturedStderr();
        EXPECT_EQ(shown, std::vector<QString>{c.text});
        EXPECT_EQ(logged, c.logged ? c.logged : "");
    }
}

// A port backend that fails with something that is no exception of the system.
class FaultyPort : public platform::Port {
public:
    FaultyPort() : Port(platform::kDefaultPortBase) {}
    std::uint8_t Read(std::uint16_t) override { throw std::runtime_error("backend fault"); }
    void Write(std::uint16_t, std::uint8_t) override { throw std::runtime_error("backend fault"); }
};

using ErrorPolicyTest = WindowTest;

TEST_F(ErrorPolicyTest, AFaultUnderAButtonIsAnInternalErrorNotAPortFailure) {
    // A window on a machine whose port fails as no port may.
    platform::Machine faulty(std::make_unique<FaultyPort>(), [](std::uint32_t) {});
    form = std::make_unique<ui::TForm1>(faulty);
    form->SetErrorReporter([this](QWidget*, const QString& text) { errors.push_back(text); });
    CaptureStderr();
    form->ButtonPrintPrint->click();
    const std::string logged = GetCapturedStderr();
    EXPECT_EQ(errors, std::vector<QString>{"Internal error: backend fault."});
    EXPECT_NE(logged.find("internal error: backend fault"), std::string::npos) << logged;
    form.reset(); // before its machine
}

TEST_F(ErrorPolicyTest, ABadNumberIsTheUsersErrorAndNothingIsLogged) {
    form->EditReadAddress->setText("x");
    CaptureStderr();
    form->ButtonReadRead->click();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(errors, std::vector<QString>{"'x' is not a valid integer value."});
}

// Grids that no longer have the window's shape break the memory block's
// contract: the Read stops loudly, before the text page changes.
TEST_F(ErrorPolicyTest, AReadIntoBrokenGridsIsAnInternalError) {
    form->StringGridASC->SetColCount(10);
    form->MemoAsc->setPlainText("BEFORE");
    CaptureStderr();
    form->ButtonReadRead->click();
    const std::string logged = GetCapturedStderr();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Internal error: ShowInGrids")) << errors[0].toStdString();
    EXPECT_NE(logged.find("internal error: ShowInGrids"), std::string::npos) << logged;
    EXPECT_EQ(form->MemoAsc->toPlainText(), "BEFORE");
}

// A grid handler is guarded like a button: its fault reaches the user as an
// internal error and does not leave the handler.
TEST_F(ErrorPolicyTest, AFaultUnderAGridHandlerIsReportedAndStaysInside) {
    form->ButtonReadRead->click();
    ASSERT_TRUE(errors.empty());
    form->StringGridASC->SetCol(5);
    form->StringGridASC->SetRow(1);
    const auto before = form->MemBlock->Data;
    form->StringGridHex->SetColCount(10); // narrower than the rendering

    QChar key('x');
    CaptureStderr();
    form->StringGridASCKeyPress(key);
    const std::string logged = GetCapturedStderr();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Internal error: SetFromChar")) << errors[0].toStdString();
    EXPECT_NE(logged.find("internal error: SetFromChar"), std::string::npos) << logged;
    EXPECT_EQ(key, QChar(0));
    EXPECT_EQ(form->MemBlock->Data, before);
}

// A form that gives a grid setting with the wrong type is refused, instead
// of the setting arriving as 0.
TEST(GridSettingsTest, ASettingOfTheWrongTypeIsRefused) {
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"ColCount", QString("17")},
        {"DefaultRowHeight", 16.5},
        {"Editable", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::TStringGrid grid;
        grid.setObjectName("Grid");
        grid.setProperty(c.name, c.value);
        EXPECT_THROW(ui::ApplyGridSettings(grid), std::logic_error);
    }
}

} // namespace
} // namespace zembrit::test
