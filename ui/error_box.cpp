#include "ui/error_box.h"

#include "window/error_text.h"

#include <QMessageBox>
#include <QStringDecoder>

namespace zembrit::ui {

QString BoxText(std::string_view text) {
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString shown = utf8.decode(bytes);
    // A lone byte such as 0xE9 is invalid UTF-8, so the whole text is read again as Latin-1, which
    // has a character for every byte.
    if (utf8.hasError()) {
        shown = QString::fromLatin1(bytes);
    }
    return shown;
}

QString ErrorBoxText(std::string_view message) {
    return BoxText(window::ErrorBoxText(message));
}

void ShowErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace zembrit::ui
