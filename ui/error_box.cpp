#include "ui/error_box.h"

#include <QMessageBox>
#include <QStringDecoder>

namespace zembrit::ui {

QString ErrorBoxText(std::string_view message) {
    const QByteArrayView bytes(message.data(), static_cast<qsizetype>(message.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
    }
    return text + QLatin1Char('.');
}

QString InternalErrorText(std::string_view what) {
    return QStringLiteral("Internal error: ") + ErrorBoxText(what);
}

void ShowErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace zembrit::ui
