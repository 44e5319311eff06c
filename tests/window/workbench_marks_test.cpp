// How both windows mark a byte beyond its text: the tooltip calls a byte a
// control code exactly where the grids draw the control mark, and the
// backgrounds of changed and edited bytes keep the text readable in light and
// dark colour schemes.
#include "window/byte_marks.h"
#include "window/character_set.h"
#include "window/shown_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

namespace wb = window::workbench;

// The third line of a byte's tooltip: what its character is.
std::u16string CharacterLine(std::uint8_t byte) {
    const std::u16string tip = wb::ByteToolTip(0, byte, ByteHistory{}, wb::WindowCharacters());
    const std::size_t first = tip.find(u'\n');
    const std::size_t second = tip.find(u'\n', first + 1);
    const std::size_t end = tip.find(u'\n', second + 1);
    return tip.substr(second + 1, end == std::u16string::npos ? end : end - second - 1);
}

TEST(ByteMarksTest, TheTooltipCallsTheBytesWithAControlMarkControlCodes) {
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const auto byte = static_cast<std::uint8_t>(value);
        const std::u16string line = CharacterLine(byte);
        if (window::IsControlByte(byte)) {
            EXPECT_EQ(line, u"Character: control code");
        } else {
            EXPECT_EQ(line, u"Character: " + std::u16string(1, window::CharOfByte(byte)));
        }
    }
    for (const int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(CharacterLine(static_cast<std::uint8_t>(undefined)), u"Character: control code");
    }
}

TEST(ByteMarksTest, OnlyACellOfOneControlCharacterShowsTheControlMark) {
    const struct {
        std::u16string text;
        bool marked;
    } cases[] = {
        {u"", false},
        {std::u16string(1, u'\0'), true},
        {u"\x1F", true},
        {u"\x7F", true},
        {u"\x9F", true},
        {u" ", false},
        {u"A", false},
        {u"\xA0", false},
        {std::u16string(1, wb::kControlMark), false},
        {u"\x01\x01", false},
        {std::u16string{u'\x01', u'A'}, false},
        {u"41", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.text.begin(), c.text.end())));
        EXPECT_EQ(wb::ShowsControlMark(c.text), c.marked);
    }
}

// The WCAG contrast ratio of two colours.
double Contrast(wb::Rgb a, wb::Rgb b) {
    const auto luminance = [](wb::Rgb c) {
        const auto channel = [](std::uint8_t value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ByteMarksTest, MarkedBackgroundsKeepTheTextReadableInLightAndDarkSchemes) {
    const struct {
        const char* name;
        wb::Rgb text, base, highlight, link;
    } schemes[] = {
        {"light", {0, 0, 0}, {255, 255, 255}, {0x30, 0x8C, 0xC6}, {0xFF, 0x00, 0xFF}},
        {"dark", {255, 255, 255}, {0x2A, 0x2A, 0x2A}, {0x2A, 0x82, 0xDA}, {0xA0, 0x70, 0xE0}},
        {"blue accents", {0, 0, 0}, {255, 255, 255}, {0x00, 0x78, 0xD7}, {0x00, 0x66, 0xCC}},
    };
    for (const auto& s : schemes) {
        SCOPED_TRACE(s.name);
        const wb::Rgb changed = wb::MarkBackground(s.base, s.highlight);
        const wb::Rgb edited = wb::MarkBackground(s.base, s.link);
        EXPECT_GE(Contrast(s.text, changed), 4.5);
        EXPECT_GE(Contrast(s.text, edited), 4.5);
        // Both stand out from the plain cells and from each other.
        EXPECT_NE(changed, s.base);
        EXPECT_NE(edited, s.base);
        EXPECT_NE(changed, edited);
    }
}

} // namespace
} // namespace zembrit::test
