// Keys, mouse and the cell editor of a string grid: which typed keys reach
// KeyPress and how its answer is applied, when an editor opens and closes,
// and what the delegate's editor asks of the grid (see ui/grid/grid_routing.h
// for the state that ties these callbacks together).
#include "ui/grid/grid_delegate.h"
#include "ui/grid/string_grid.h"
#include "ui/grid/string_grid_model.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace zembrit::ui {
namespace {

// The character a key event types for KeyPress: printable text, or the control
// character of Backspace, Enter and Escape. Empty for other keys (navigation,
// Tab, Delete, shortcuts).
QString TypedText(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QString(QChar(0x08));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(0x0D));
    case Qt::Key_Escape:
        return QString(QChar(0x1B));
    default:
        break;
    }
    const QString text = event->text();
    for (QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
            return {};
        }
    }
    return text;
}

int KeyCodeFor(const QString& text) {
    if (text.size() != 1) {
        return Qt::Key_unknown;
    }
    switch (text[0].unicode()) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    default:
        return text[0].isPrint() ? text[0].toUpper().unicode() : int(Qt::Key_unknown);
    }
}

} // namespace

// --- keys ---

TStringGrid::TypedKey TStringGrid::AskTypedKey(QKeyEvent* event) {
    TypedKey result;
    const QString typed = TypedText(event);
    if (typed.isEmpty()) {
        return result;
    }
    const QPersistentModelIndex cursor = currentIndex();
    const QString cursorText = cursor.isValid() ? cursor.data(Qt::EditRole).toString() : QString();
    QString kept;
    for (QChar ch : typed) {
        QChar key = ch;
        emit KeyPress(key);
        if (!key.isNull()) {
            kept += key;
        }
    }
    const bool handled = QModelIndex(cursor) != currentIndex() ||
                         (cursor.isValid() && cursor.data(Qt::EditRole).toString() != cursorText);
    if (kept.isEmpty() || handled) {
        result.consumed = true;
    } else if (kept != typed) {
        result.replacement = std::make_unique<QKeyEvent>(
            event->type(), KeyCodeFor(kept), event->modifiers(), kept, event->isAutoRepeat(),
            static_cast<quint16>(event->count()));
    }
    return result;
}

bool TStringGrid::EditorHasFocus() const {
    const QLineEdit* editor = delegate_->Editor();
    return editor != nullptr && editor->hasFocus();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    QKeyEvent* effective = event;
    TypedKey typed;
    // Keys that reach the grid from its open editor were asked about there.
    if (!EditorHasFocus()) {
        typed = AskTypedKey(event);
        if (typed.consumed) {
            event->accept();
            return;
        }
        if (typed.replacement) {
            effective = typed.replacement.get();
        }
    }
    if (state() != QAbstractItemView::EditingState) {
        if (effective->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        if (effective->key() == Qt::Key_Return || effective->key() == Qt::Key_Enter) {
            edit(currentIndex(), QAbstractItemView::EditKeyPressed, effective);
            event->accept();
            return;
        }
    }
    {
        // The key that opens an editor is passed on to it: it must not be asked twice.
        const auto forwarding = routing_.Forward(effective);
        QTableView::keyPressEvent(effective);
    }
    routing_.Withdraw();
    event->setAccepted(effective->isAccepted());
}

void TStringGrid::keyboardSearch(const QString&) {}

// --- mouse ---

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    // A refused move (or a click on the edited cell) leaves the editor open:
    // it takes the focus back from the grid.
    if (QLineEdit* editor = delegate_->Editor(); editor != nullptr && !editor->hasFocus()) {
        editor->setFocus(Qt::OtherFocusReason);
    }
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click edits the cursor cell only; on any other cell the first
    // click was refused.
    if (indexAt(event->position().toPoint()) != currentIndex()) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// --- editing ---

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid() || index != currentIndex()) {
        return false;
    }
    return QTableView::edit(index, trigger, event);
}

QString TStringGrid::EditMaskFor(const QModelIndex& cell) {
    QString mask;
    emit GetEditMask(model_->ColOf(cell), model_->RowOf(cell), mask);
    return mask;
}

void TStringGrid::EditTextChanged(const QPersistentModelIndex& cell, const QString& text) {
    if (!cell.isValid()) {
        return;
    }
    emit SetEditText(model_->ColOf(cell), model_->RowOf(cell), text);
}

bool TStringGrid::RouteEditorKey(QWidget* editor, QKeyEvent* key) {
    if (routing_.IsForwarded(key)) {
        return false;
    }
    QPointer<QWidget> alive(editor);
    const TypedKey typed = AskTypedKey(key);
    if (typed.consumed || alive == nullptr || !alive->isVisible()) {
        return true;
    }
    if (typed.replacement) {
        const auto forwarding = routing_.Forward(typed.replacement.get());
        QCoreApplication::sendEvent(editor, typed.replacement.get());
        return true;
    }
    return false;
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint != QAbstractItemDelegate::EditNextItem &&
        hint != QAbstractItemDelegate::EditPreviousItem) {
        FinishEdit(editor, hint);
        return;
    }
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if (!tabMoves_) {
        FinishEdit(editor, QAbstractItemDelegate::NoHint);
        QTableView::focusNextPrevChild(next);
        return;
    }
    const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!target.isValid() || target == currentIndex()) {
        routing_.Withdraw();
        return; // refused: the editor stays open
    }
    FinishEdit(editor, QAbstractItemDelegate::NoHint);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    routing_.Withdraw();
}

void TStringGrid::FinishEdit(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QPersistentModelIndex edited = delegate_->EditedIndex();
    const bool ours = editor == delegate_->Editor();
    if (ours && edited.isValid() && hint != QAbstractItemDelegate::RevertModelCache) {
        delegate_->setModelData(editor, model_, edited);
    }
    if (ours) {
        delegate_->Forget();
    }
    QTableView::closeEditor(editor, hint);
    if (ours && edited.isValid()) {
        // The last report carries what the cell keeps.
        emit SetEditText(model_->ColOf(edited), model_->RowOf(edited),
                         model_->Text(model_->ColOf(edited), model_->RowOf(edited)));
    }
}

void TStringGrid::CommitOpenEditor() {
    if (QLineEdit* editor = delegate_->Editor(); editor != nullptr) {
        closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }
}

} // namespace zembrit::ui
