// The window's own texts and place, the same in both windows: the caption on
// every kind of port, the status bar's text, the title of the error boxes, and
// where the frame starts, as the form file gives them.
#include "window/form_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit::window {
namespace {

TEST(FormTextsTest, TheCaptionSaysOnlyWhenTheRemoteUnitIsEmulated) {
    const struct {
        app::PortKind kind;
        const char* caption;
    } cases[] = {
        {app::PortKind::Direct, "Win Zembrit"},
        {app::PortKind::DevPort, "Win Zembrit"},
        {app::PortKind::InpOut, "Win Zembrit"},
        {app::PortKind::Bridge, "Win Zembrit"},
        {app::PortKind::Emulated, "Win Zembrit (emulated remote unit)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(app::PortKindName(c.kind)));
        EXPECT_EQ(WindowCaption(c.kind), c.caption);
    }
}

TEST(FormTextsTest, TheFormFilesPlaceAndTheWindowsFixedTexts) {
    EXPECT_EQ(std::string(kFormCaption), "Win Zembrit");
    EXPECT_EQ(kFormPlace.left, 193);
    EXPECT_EQ(kFormPlace.top, 114);
    EXPECT_EQ(std::string(kStatusText), "V1.0");
    EXPECT_EQ(std::string(kApplicationTitle), "Zembrit");
}

} // namespace
} // namespace zembrit::window
