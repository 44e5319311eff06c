// The window's 8-bit character set, Windows-1252, both ways for every byte
// and every UTF-16 code unit, and which characters show as a control.
#include "window/character_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace zembrit::window {
namespace {

struct CodeCase {
    std::uint8_t byte;
    char16_t ch;
};

// The code page's own characters where they differ from Latin-1, the five
// codes it leaves undefined, and the edges of the ranges it shares with it.
const CodeCase kCodes[] = {
    {0x00, u'\u0000'}, {0x1F, u'\u001F'}, {0x41, u'A'},      {0x7F, u'\u007F'}, {0x80, u'\u20AC'},
    {0x81, u'\u0081'}, {0x82, u'\u201A'}, {0x83, u'\u0192'}, {0x84, u'\u201E'}, {0x85, u'\u2026'},
    {0x86, u'\u2020'}, {0x87, u'\u2021'}, {0x88, u'\u02C6'}, {0x89, u'\u2030'}, {0x8A, u'\u0160'},
    {0x8B, u'\u2039'}, {0x8C, u'\u0152'}, {0x8D, u'\u008D'}, {0x8E, u'\u017D'}, {0x8F, u'\u008F'},
    {0x90, u'\u0090'}, {0x91, u'\u2018'}, {0x92, u'\u2019'}, {0x93, u'\u201C'}, {0x94, u'\u201D'},
    {0x95, u'\u2022'}, {0x96, u'\u2013'}, {0x97, u'\u2014'}, {0x98, u'\u02DC'}, {0x99, u'\u2122'},
    {0x9A, u'\u0161'}, {0x9B, u'\u203A'}, {0x9C, u'\u0153'}, {0x9D, u'\u009D'}, {0x9E, u'\u017E'},
    {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
};

TEST(Windows1252, BytesAndCharactersOfTheCodePage) {
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        EXPECT_EQ(CharOfByte(c.byte), c.ch);
        EXPECT_EQ(ByteOfChar(c.ch), std::optional<std::uint8_t>(c.byte));
    }
}

TEST(Windows1252, EveryByteHasItsOwnCharacterAndComesBackFromIt) {
    std::set<char16_t> characters;
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const char16_t ch = CharOfByte(byte);
        characters.insert(ch);
        EXPECT_EQ(ByteOfChar(ch), std::optional<std::uint8_t>(byte)) << code;
    }
    EXPECT_EQ(characters.size(), 256u);
}

TEST(Windows1252, OnlyTheSetsCharactersHaveAByte) {
    int withByte = 0;
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        const auto ch = static_cast<char16_t>(unit);
        const std::optional<std::uint8_t> byte = ByteOfChar(ch);
        if (byte) {
            ++withByte;
            EXPECT_EQ(CharOfByte(*byte), ch) << unit;
        }
    }
    EXPECT_EQ(withByte, 256);
    // The C1 controls that the code page puts characters in place of, and
    // characters it has no code for.
    for (char16_t foreign : {u'\u0080', u'\u009C', u'\u009F', u'\u0100', u'\u03A9', u'\u6F22',
                             u'\uFFFD', char16_t{0xD83D}}) {
        EXPECT_EQ(ByteOfChar(foreign), std::nullopt) << int(foreign);
    }
}

// The bytes every view shows as a control: the C0 codes, DEL and the five
// codes the code page leaves undefined (which stand for C1 controls); no other.
TEST(Windows1252, ControlBytesAreTheC0CodesDelAndTheUndefinedCodes) {
    const std::set<int> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const bool control = byte < 0x20 || byte == 0x7F || undefined.count(byte) != 0;
        EXPECT_EQ(IsControlByte(static_cast<std::uint8_t>(byte)), control);
        EXPECT_EQ(IsControlCharacter(CharOfByte(static_cast<std::uint8_t>(byte))), control);
    }
}

// The characters without a glyph of their own: the C0 and the C1 codes.
TEST(Windows1252, ControlCharactersAreTheC0AndC1Codes) {
    for (int ch = 0; ch < 0x200; ++ch) {
        const bool control = ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
        EXPECT_EQ(IsControlCharacter(static_cast<char16_t>(ch)), control) << ch;
    }
}

} // namespace
} // namespace zembrit::window
