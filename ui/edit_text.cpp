#include "ui/edit_text.h"

#include "app/number_rule.h"
#include "ui/grid/ansi_charset.h"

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
    return AnsiFromText(text);
}

std::optional<char> EightBitChar(QChar ch) {
    const std::optional<std::uint8_t> byte = AnsiFromChar(ch);
    if (!byte) {
        return std::nullopt;
    }
    return static_cast<char>(*byte);
}

} // namespace zembrit::ui
