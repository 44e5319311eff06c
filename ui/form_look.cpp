#include "ui/form_look.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zembrit::ui {
namespace {

// Clicks a push button on Return or keypad Enter.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            modifiers != Qt::NoModifier) {
            return false;
        }
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

} // namespace

int CaptionWidth(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QString text = label.text();
    // The advance places the next character; the ink of the last one may
    // reach beyond it.
    const int ink = metrics.boundingRect(text).right() + 1;
    const int textWidth = std::max(metrics.horizontalAdvance(text), ink);
    const QMargins margins = label.contentsMargins();
    return textWidth + margins.left() + margins.right() + 2 * label.margin() +
           std::max(label.indent(), 0);
}

void SizeToCaption(QLabel& label) {
    label.resize(std::max(label.width(), CaptionWidth(label)), label.height());
}

void ShowPanelFace(QFrame& panel) {
    // The frame draws the bevel from the palette's light and dark colours; on
    // a page as light as the light colour its top and left edges vanish
    // unless the panel shows its own face in the window colour.
    panel.setAutoFillBackground(true);
}

void ClickOnEnter(QPushButton& button) {
    button.installEventFilter(new EnterClicks(&button));
}

void ApplyFormLook(QWidget& form) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        SizeToCaption(*label);
    }
    for (QFrame* frame : form.findChildren<QFrame*>()) {
        if (frame->metaObject() == &QFrame::staticMetaObject &&
            frame->frameShape() == QFrame::Panel && frame->frameShadow() == QFrame::Raised) {
            ShowPanelFace(*frame);
        }
    }
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        ClickOnEnter(*button);
    }
}

} // namespace zembrit::ui
