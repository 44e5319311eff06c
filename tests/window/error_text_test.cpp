// Which exception that leaves a window's handler shows what, for both
// windows: the system's own exceptions as their message and ".", a refused
// port with the window's way out, anything else as an internal error that
// is also written to standard error.
#include "window/error_text.h"

#include "app/number_rule.h"
#include "app/port_advice.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace zembrit::window {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// The box text for what `fail` throws, as a handler's guard asks for it.
std::string TextFor(const std::function<void()>& fail) {
    try {
        fail();
    } catch (...) {
        return HandlerFailureText();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

TEST(HandlerFailureTextTest, SystemExceptionsShowTheirMessageAnythingElseIsInternal) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"time-out", [] { throw Exception("Error waiting for port response"); },
         "Error waiting for port response.", ""},
        {"conversion error", [] { StrToInt("7 "); }, "'7 ' is not a valid integer value.", ""},
        {"message with a full stop", [] { throw Exception("Ends in a stop."); }, "Ends in a stop..",
         ""},
        {"empty message", [] { throw Exception(""); }, ".", ""},
        {"8-bit message", [] { throw Exception("byte \xE9"); }, "byte \xE9.", ""},
        {"standard exception", [] { throw std::out_of_range("vector index 9"); },
         "Internal error: vector index 9.", "zembrit: internal error: vector index 9\n"},
        {"unknown", [] { throw 42; }, "Internal error: an exception of unknown type.",
         "zembrit: internal error: an exception of unknown type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStderr();
        const std::string text = TextFor(c.fail);
        EXPECT_EQ(GetCapturedStderr(), c.logged);
        EXPECT_EQ(text, c.text);
    }
}

TEST(HandlerFailureTextTest, ARefusedPortShowsItsFactsAndTheWindowsWayOut) {
    const EPortAccess refused("The I/O ports 0x378 to 0x37A cannot be used",
                              PortRefusal::WindowsDriver);
    CaptureStderr();
    const std::string text = TextFor([&] { throw refused; });
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(text, app::PortAccessText(refused, app::FrontEnd::Window) + ".");
    EXPECT_EQ(text.rfind(refused.Message(), 0), 0u) << text;
    EXPECT_NE(text.find("Windows NT page"), std::string::npos) << text;
}

} // namespace
} // namespace zembrit::window
