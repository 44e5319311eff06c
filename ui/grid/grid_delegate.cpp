#include "ui/grid/grid_delegate.h"

#include "ui/grid/edit_mask.h"
#include "ui/grid/string_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace zembrit::ui {

TGridDelegate::TGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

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
        grid_->ReportEditText(edited_, text);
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
        lineEdit->setInputMask(TranslateEditMask(grid_->EditMaskFor(index)));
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
        auto* key = static_cast<QKeyEvent*>(event);
        if (key != grid_->ForwardedKey()) {
            QPointer<QWidget> alive(editor);
            TStringGrid::TypedKey typed = grid_->AskTypedKey(key);
            if (typed.consumed || alive == nullptr || !alive->isVisible()) {
                return true;
            }
            if (typed.replacement) {
                const QKeyEvent* saved = grid_->forwardedKey_;
                grid_->forwardedKey_ = typed.replacement.get();
                QCoreApplication::sendEvent(editor, typed.replacement.get());
                grid_->forwardedKey_ = saved;
                return true;
            }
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
        if (reason == Qt::MouseFocusReason && QApplication::focusWidget() == grid_) {
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace zembrit::ui
