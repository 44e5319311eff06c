// The cursor of a string grid: where it stands, the gate that asks SelectCell
// before it moves (see ui/grid/grid_routing.h), where it goes after a reset,
// Tab walking the cells, and the scroll position.
#include "ui/grid/errors.h"
#include "ui/grid/string_grid.h"
#include "ui/grid/string_grid_model.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace zembrit::ui {

int TStringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->ColOf(current) : model_->ShownFixedCols();
}

int TStringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->RowOf(current) : model_->ShownFixedRows();
}

void TStringGrid::SetCol(int col) {
    MoveCursorTo(col, Row());
}
void TStringGrid::SetRow(int row) {
    MoveCursorTo(Col(), row);
}

void TStringGrid::MoveCursorTo(int col, int row) {
    if (col == Col() && row == Row()) {
        return;
    }
    const QModelIndex target = model_->IndexOf(col, row);
    if (!target.isValid()) {
        throw EGridIndex("Cursor cell " + GridCellName(col, row) + " is outside the grid's cells");
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

// --- the gate ---

bool TStringGrid::MayMoveTo(const QModelIndex& target) {
    if (routing_.PassesUnasked(target)) {
        return true;
    }
    bool canSelect = true;
    emit SelectCell(model_->ColOf(target), model_->RowOf(target), canSelect);
    return canSelect;
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!target.isValid() || target == current ||
        routing_.GateState() == TGridRouting::Gate::Quiet) {
        return target;
    }
    // Asked here, before Qt closes an open editor for the move: a refused move
    // leaves the editor open.
    if (!MayMoveTo(target)) {
        return current;
    }
    routing_.Approve(target);
    return target;
}

// --- resets ---

void TStringGrid::RememberCursor() {
    const QModelIndex current = currentIndex();
    savedCol_ = current.isValid() ? model_->ColOf(current) : -1;
    savedRow_ = current.isValid() ? model_->RowOf(current) : -1;
    savedFixedCols_ = model_->ShownFixedCols();
    savedFixedRows_ = model_->ShownFixedRows();
    routing_.Withdraw();
}

void TStringGrid::AfterReset() {
    ApplyGeometry();
    const int firstCol = model_->ShownFixedCols();
    const int firstRow = model_->ShownFixedRows();
    if (firstCol != savedFixedCols_ || firstRow != savedFixedRows_) {
        // Other fixed cells: the cursor starts again on the first data cell.
        savedCol_ = -1;
        savedRow_ = -1;
    }
    const int col = savedCol_ < 0 ? firstCol : std::clamp(savedCol_, firstCol, model_->Cols() - 1);
    const int row = savedRow_ < 0 ? firstRow : std::clamp(savedRow_, firstRow, model_->Rows() - 1);
    SetCursorQuietly(col, row);
}

void TStringGrid::SetCursorQuietly(int col, int row) {
    const QModelIndex target = model_->IndexOf(col, row);
    if (!target.isValid()) {
        return;
    }
    const auto quiet = routing_.PlaceQuietly();
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

// --- Tab ---

bool TStringGrid::event(QEvent* event) {
    // With Tab walking the cells, Tab and Shift+Tab never leave the grid (the
    // classic grid wraps at its ends). An open editor takes its Tab itself.
    if (event->type() == QEvent::KeyPress && tabMoves_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            WalkByTab(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void TStringGrid::WalkByTab(bool next) {
    const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (target.isValid() && target != currentIndex()) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    }
    routing_.Withdraw();
}

void TStringGrid::SetTabMovesToNextCell(bool moves) {
    tabMoves_ = moves;
}

// --- scrolling ---

int TStringGrid::TopRow() const {
    return verticalScrollBar()->value() + model_->ShownFixedRows();
}

void TStringGrid::SetTopRow(int row) {
    if (row == TopRow()) {
        return;
    }
    verticalScrollBar()->setValue(std::max(0, row - model_->ShownFixedRows()));
}

int TStringGrid::LeftCol() const {
    return horizontalScrollBar()->value() + model_->ShownFixedCols();
}

} // namespace zembrit::ui
