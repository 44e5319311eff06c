#include "ui/grid/grid_delegate.h"

#include "ui/grid/ansi_charset.h"
#include "ui/grid/cell_editor_host.h"
#include "ui/grid/edit_mask.h"
#include "window/byte_marks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStringView>

namespace zembrit::ui {
namespace {

// What a non-printing character is drawn as (window/byte_marks.h).
constexpr QChar kControlMark(window::workbench::kControlMark);

// The mark's colour for a text colour and its background.
QColor Dimmed(const QColor& text, const QColor& background) {
    const auto rgb = [](const QColor& colour) {
        return window::workbench::Rgb{static_cast<std::uint8_t>(colour.red()),
                                      static_cast<std::uint8_t>(colour.green()),
                                      static_cast<std::uint8_t>(colour.blue())};
    };
    const window::workbench::Rgb mark =
        window::workbench::ControlMarkColour(rgb(text), rgb(background));
    return QColor(mark.red, mark.green, mark.blue);
}

bool IsMarked(const QString& text) {
    return window::workbench::ShowsControlMark(
        std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())));
}

// The text a cell is drawn with: its own, or the mark.
QString DrawnText(const QString& text) {
    return IsMarked(text) ? QString(kControlMark) : text;
}

} // namespace

TGridDelegate::TGridDelegate(TCellEditorHost& host, QWidget* view)
    : QStyledItemDelegate(view), host_(host), view_(view) {}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    constexpr QStyle::State kThroughStyle =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    // A cell with colours or a font of its own goes through the style too,
    // which draws them.
    const bool decorated = index.data(Qt::BackgroundRole).isValid() ||
                           index.data(Qt::ForegroundRole).isValid() ||
                           index.data(Qt::FontRole).isValid();
    if ((option.state & kThroughStyle) || decorated) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) {
        return;
    }
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    QColor colour = option.palette.color(group, QPalette::Text);
    if (IsMarked(text)) {
        text = DrawnText(text);
        colour = Dimmed(colour, option.palette.color(group, QPalette::Base));
    }
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const LaidOutText& laidOut = LaidOut(text, option.font);
    // After LaidOut, which measures the font.
    const int top = textRect.top() + (textRect.height() - fontHeight_) / 2;

    painter->save();
    painter->setFont(option.font);
    painter->setPen(colour);
    if (laidOut.width > textRect.width()) {
        painter->setClipRect(option.rect, Qt::IntersectClip);
    }
    painter->drawStaticText(QPoint(textRect.left(), top), laidOut.text);
    painter->restore();
}

const TGridDelegate::LaidOutText& TGridDelegate::LaidOut(const QString& text,
                                                         const QFont& font) const {
    // Enough for every hex pair and character with room to spare; a grid
    // with more distinct texts starts over now and then.
    constexpr qsizetype kMostTexts = 2048;
    if (!laidOutFont_ || font != *laidOutFont_ || laidOut_.size() >= kMostTexts) {
        laidOut_.clear();
        laidOutFont_ = font;
        fontHeight_ = QFontMetrics(font).height();
    }
    auto found = laidOut_.find(text);
    if (found == laidOut_.end()) {
        LaidOutText entry;
        entry.text.setText(text);
        entry.text.setTextFormat(Qt::PlainText);
        entry.text.prepare(QTransform(), font);
        entry.width = QFontMetrics(font).horizontalAdvance(text);
        found = laidOut_.insert(text, std::move(entry));
    }
    return *found;
}

void TGridDelegate::Prepare(const QStringList& texts, const QFont& font) const {
    // A device of the kind a window paints on, so that the glyphs land in
    // the cache that the window's paints use.
    QPixmap canvas(8, 8);
    QPainter painter(&canvas);
    painter.setFont(font);
    for (const QString& text : texts) {
        if (!text.isEmpty()) {
            painter.drawStaticText(QPoint(0, 0), LaidOut(DrawnText(text), font).text);
        }
    }
}

void TGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!IsMarked(option->text)) {
        return;
    }
    option->text = DrawnText(option->text);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QPalette& palette = option->palette;
        palette.setColor(
            group, QPalette::Text,
            Dimmed(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)));
        palette.setColor(group, QPalette::HighlightedText,
                         Dimmed(palette.color(group, QPalette::HighlightedText),
                                palette.color(group, QPalette::Highlight)));
    }
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor_ = editor;
    edited_ = index;
    setUp_ = false;
    connect(editor, &QLineEdit::textEdited, this, [this, editor] {
        if (editor != editor_) {
            return;
        }
        // Qt reports every key, also one the mask rejected: report changes only.
        const QString text = editor->displayText();
        if (text == lastReported_) {
            return;
        }
        lastReported_ = text;
        host_.EditTextChanged(edited_, text);
    });
    return editor;
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (lineEdit == nullptr) {
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    if (!setUp_ || lineEdit != editor_) {
        lineEdit->setInputMask(TranslateEditMask(host_.EditMaskFor(index)));
        lineEdit->setText(text);
        lineEdit->setModified(false);
        lastReported_ = lineEdit->displayText();
        setUp_ = true;
        return;
    }
    // The cell changed from outside while the editor is open: follow it as long
    // as the user has typed nothing.
    if (!lineEdit->isModified() && lineEdit->displayText() != text) {
        lineEdit->setText(text);
        lineEdit->selectAll();
        lastReported_ = lineEdit->displayText();
    }
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    // An editor the user did not touch leaves the cell as it is (a cell text
    // the mask cannot show, such as "**", is not replaced by blanks).
    if (lineEdit == nullptr || !lineEdit->isModified()) {
        return;
    }
    model->setData(index, lineEdit->displayText(), Qt::EditRole);
}

QLineEdit* TGridDelegate::Editor() const {
    return editor_ != nullptr && editor_->isVisible() ? editor_.data() : nullptr;
}

void TGridDelegate::Forget() {
    editor_ = nullptr;
    edited_ = QPersistentModelIndex();
    setUp_ = false;
}

bool TGridDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor == nullptr) {
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        if (host_.RouteEditorKey(editor, static_cast<QKeyEvent*>(event))) {
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or popup opened (maybe from a handler inside this
        // editor's own key handling): closing the editor now would delete it
        // under its feet. It keeps its text and gets the focus back later.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            return false;
        }
        // A click into the grid: the grid asks SelectCell first and closes the
        // editor only when the cursor really moves.
        if (reason == Qt::MouseFocusReason && QApplication::focusWidget() == view_) {
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace zembrit::ui
