#include "ui/grid/ansi_charset.h"

namespace zembrit::ui {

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
