// The window's character set (tested in full in tests/window) in Qt's
// strings: a text of bytes and back, a foreign character as '?'.
#include "ui/grid/ansi_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrit::ui {
namespace {

TEST(AnsiCharset, TextsGoBothWaysAndForeignCharactersBecomeQuestionMarks) {
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all.push_back(static_cast<char>(code));
    }
    const QString text = AnsiToText(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(u'\u20AC'));
    EXPECT_EQ(AnsiFromText(text), all);

    EXPECT_EQ(AnsiToText({}), QString());
    EXPECT_EQ(AnsiFromText(QString::fromUtf8("\xE2\x82\xAC\xCE\xA9x\xC5\x93")),
              std::string("\x80?x\x9C"));
}

} // namespace
} // namespace zembrit::ui
