#include "ui/edit_text.h"

#include "app/number_rule.h"
#include "platform/hex_digit.h"

#include <QByteArray>
#include <QLineEdit>

namespace zembrit::ui {

std::int32_t NumberIn(const QLineEdit& edit) {
    // UTF-8, so that a conversion error quotes the text as the user sees it;
    // any character outside ASCII makes the text no number anyway.
    const QByteArray text = edit.text().toUtf8();
    return StrToInt(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::string EightBitText(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<char> EightBitChar(QChar ch) {
    if (ch.unicode() > 0xFF) {
        return std::nullopt;
    }
    return static_cast<char>(static_cast<unsigned char>(ch.unicode()));
}

bool IsHexDigit(QChar ch) {
    return ch.unicode() < 0x80 && zembrit::IsHexDigit(static_cast<char>(ch.unicode()));
}

} // namespace zembrit::ui
