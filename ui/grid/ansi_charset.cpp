#include "ui/grid/ansi_charset.h"

namespace zembrit::ui {
namespace {

// The byte of each character from 0x0100 on that the set holds; the
// characters below 0x0100 are their own byte or not in the set.
struct HighCharacter {
    char16_t ch;
    std::uint8_t byte;
};

constexpr std::array<HighCharacter, 27> kHighCharacters = [] {
    std::array<HighCharacter, 27> high{};
    std::size_t n = 0;
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        const char16_t ch = kAnsiCharacters[static_cast<std::size_t>(byte)];
        if (ch > 0xFF) {
            high[n++] = {ch, static_cast<std::uint8_t>(byte)};
        }
    }
    return high;
}();

} // namespace

QChar AnsiToChar(std::uint8_t byte) {
    return QChar(kAnsiCharacters[byte]);
}

bool IsControlCharacter(QChar ch) {
    return ch.category() == QChar::Other_Control;
}

std::optional<std::uint8_t> AnsiFromChar(QChar ch) {
    const char16_t code = ch.unicode();
    if (code <= 0xFF) {
        // A code of 0x80 to 0x9F is its own byte only where the code page
        // leaves that byte undefined.
        if (kAnsiCharacters[code] != code) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(code);
    }
    for (const HighCharacter& high : kHighCharacters) {
        if (high.ch == code) {
            return high.byte;
        }
    }
    return std::nullopt;
}

QString AnsiToText(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = AnsiToChar(static_cast<std::uint8_t>(byte));
    }
    return text;
}

std::string AnsiFromText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        bytes.push_back(static_cast<char>(AnsiFromChar(ch).value_or('?')));
    }
    return bytes;
}

} // namespace zembrit::ui
