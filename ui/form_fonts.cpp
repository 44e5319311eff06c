#include "ui/form_fonts.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

namespace zembrit::ui {

void InstallFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

namespace {

void ApplyOne(QWidget& widget) {
    const QVariant height = widget.property(kFontPixelHeightProperty);
    // Without the property, the widget is left with the font it has.
    if (!height.isValid()) {
        return;
    }
    // Starting from the current font keeps its family and style; only the size changes.
    QFont font = widget.font();
    font.setPixelSize(height.toInt());
    widget.setFont(font);
}

} // namespace

void ApplyFontPixelHeights(QWidget& root) {
    ApplyOne(root);
    // findChildren lists in depth-first pre-order: parents before children.
    for (QWidget* child : root.findChildren<QWidget*>()) {
        ApplyOne(*child);
    }
}

} // namespace zembrit::ui
