#include "ui/grid/string_grid.h"

#include "ui/grid/cell_text.h"
#include "ui/grid/errors.h"
#include "ui/grid/grid_delegate.h"
#include "ui/grid/grid_selection_model.h"
#include "ui/grid/string_grid_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <string>

namespace zembrit::ui {
namespace {

// Grid lines take one pixel after each cell, as in the classic grid: a column
// of width w occupies w + 1 pixels.
constexpr int kGridLine = 1;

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

std::string Describe(int col, int row) {
    return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

} // namespace

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), model_(new TStringGridModel(this)), delegate_(new TGridDelegate(this)) {
    setModel(model_);
    QItemSelectionModel* qtSelection = selectionModel();
    setSelectionModel(new TGridSelectionModel(
        model_, [this](const QModelIndex& target) { return MayMoveTo(target); }, this));
    delete qtSelection;
    setItemDelegate(delegate_);

    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { RememberCursor(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { AfterReset(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit TopLeftChanged(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit TopLeftChanged(); });

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setShowGrid(true);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(0);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Fixed cells look like the classic grid's: flat, with grid lines.
        header->setStyleSheet(QStringLiteral(
            "QHeaderView::section { background-color: palette(button); color: palette(button-text);"
            " border: none; border-right: 1px solid palette(mid);"
            " border-bottom: 1px solid palette(mid); padding: 0px 1px; }"));
    }

    // The classic grid's start: 5 x 5 cells, one fixed row and column.
    colWidths_.assign(5, -1);
    model_->SetSize(5, 5);
    model_->SetFixed(1, 1);
    SetDefaultRowHeight(defaultRowHeight_);
    ApplyGeometry();
}

TStringGrid::~TStringGrid() = default;

// --- dimensions ---

int TStringGrid::ColCount() const {
    return model_->Cols();
}
int TStringGrid::RowCount() const {
    return model_->Rows();
}
int TStringGrid::FixedCols() const {
    return model_->FixedCols();
}
int TStringGrid::FixedRows() const {
    return model_->FixedRows();
}

void TStringGrid::SetColCount(int count) {
    if (count <= model_->FixedCols()) {
        throw EGridIndex("Column count " + std::to_string(count) +
                         " leaves no column beside the fixed ones");
    }
    if (count == model_->Cols()) {
        return;
    }
    BeforeStructureChange();
    colWidths_.resize(static_cast<size_t>(count), -1);
    model_->SetSize(count, model_->Rows());
}

void TStringGrid::SetRowCount(int count) {
    if (count <= model_->FixedRows()) {
        throw EGridIndex("Row count " + std::to_string(count) +
                         " leaves no row below the fixed ones");
    }
    if (count == model_->Rows()) {
        return;
    }
    BeforeStructureChange();
    model_->SetSize(model_->Cols(), count);
}

void TStringGrid::SetFixedCols(int count) {
    if (count < 0 || count > 1 || count >= model_->Cols()) {
        throw EGridIndex("Fixed column count " + std::to_string(count) + " is not possible");
    }
    if (count == model_->FixedCols()) {
        return;
    }
    BeforeStructureChange();
    model_->SetFixed(count, model_->FixedRows());
}

void TStringGrid::SetFixedRows(int count) {
    if (count < 0 || count > 1 || count >= model_->Rows()) {
        throw EGridIndex("Fixed row count " + std::to_string(count) + " is not possible");
    }
    if (count == model_->FixedRows()) {
        return;
    }
    BeforeStructureChange();
    model_->SetFixed(model_->FixedCols(), count);
}

void TStringGrid::SetColWidth(int col, int widthPx) {
    if (col < 0 || col >= model_->Cols() || widthPx < 0) {
        throw EGridIndex("Column width " + std::to_string(widthPx) + " for column " +
                         std::to_string(col) + " is not possible");
    }
    colWidths_[static_cast<size_t>(col)] = widthPx;
    ApplyGeometry();
}

int TStringGrid::ColWidth(int col) const {
    if (col < 0 || col >= model_->Cols()) {
        throw EGridIndex("Column " + std::to_string(col) + " is outside the grid");
    }
    const int width = colWidths_[static_cast<size_t>(col)];
    return width >= 0 ? width : defaultColWidth_;
}

void TStringGrid::SetDefaultColWidth(int widthPx) {
    defaultColWidth_ = std::max(0, widthPx);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_ + kGridLine);
    ApplyGeometry();
}

void TStringGrid::SetDefaultRowHeight(int heightPx) {
    defaultRowHeight_ = std::max(0, heightPx);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_ + kGridLine);
    ApplyGeometry();
}

void TStringGrid::ApplyGeometry() {
    if (model_->Deferred()) {
        return; // applied when the bulk fill is published
    }
    const int fixedCols = model_->ShownFixedCols();
    horizontalHeader()->setVisible(model_->ShownFixedRows() > 0);
    verticalHeader()->setVisible(fixedCols > 0);
    horizontalHeader()->setFixedHeight(defaultRowHeight_ + kGridLine);
    const int sections = horizontalHeader()->count();
    for (int col = 0; col < model_->Cols(); ++col) {
        const int width = ColWidth(col) + kGridLine;
        if (col < fixedCols) {
            verticalHeader()->setFixedWidth(width);
        } else if (col - fixedCols < sections &&
                   horizontalHeader()->sectionSize(col - fixedCols) != width) {
            horizontalHeader()->resizeSection(col - fixedCols, width);
        }
    }
}

// --- cells ---

void TStringGrid::CheckCell(int col, int row) const {
    if (!model_->Contains(col, row)) {
        throw EGridIndex("Cell " + Describe(col, row) + " is outside the grid");
    }
}

void TStringGrid::SetCell(int col, int row, std::string_view text) {
    CheckCell(col, row);
    model_->SetText(col, row, CellTextFromBytes(text));
}

void TStringGrid::SetCellText(int col, int row, const QString& text) {
    CheckCell(col, row);
    model_->SetText(col, row, text);
}

QString TStringGrid::Cell(int col, int row) const {
    CheckCell(col, row);
    return model_->Text(col, row);
}

std::string TStringGrid::CellBytes(int col, int row) const {
    CheckCell(col, row);
    return CellTextToBytes(model_->Text(col, row));
}

void TStringGrid::SetEditable(bool editable) {
    if (!editable) {
        CommitOpenEditor();
    }
    model_->SetEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

// --- showing, hiding and bulk fills ---

void TStringGrid::Hide() {
    hide();
}
void TStringGrid::Show() {
    show();
}

void TStringGrid::setVisible(bool visible) {
    if (visible) {
        model_->SetDeferred(false);
        QTableView::setVisible(true);
        return;
    }
    CommitOpenEditor();
    model_->SetDeferred(true);
    QTableView::setVisible(false);
}

void TStringGrid::BeforeStructureChange() {
    if (!model_->Deferred()) {
        CommitOpenEditor();
    }
}

void TStringGrid::RememberCursor() {
    const QModelIndex current = currentIndex();
    savedCol_ = current.isValid() ? model_->ColOf(current) : -1;
    savedRow_ = current.isValid() ? model_->RowOf(current) : -1;
    savedFixedCols_ = model_->ShownFixedCols();
    savedFixedRows_ = model_->ShownFixedRows();
    preapproved_ = QPersistentModelIndex();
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
    quiet_ = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    quiet_ = false;
}

// --- the cursor ---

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
        throw EGridIndex("Cursor cell " + Describe(col, row) + " is outside the grid's cells");
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

bool TStringGrid::MayMoveTo(const QModelIndex& target) {
    if (quiet_) {
        return true;
    }
    if (preapproved_.isValid() && preapproved_ == target) {
        preapproved_ = QPersistentModelIndex();
        return true;
    }
    bool canSelect = true;
    emit SelectCell(model_->ColOf(target), model_->RowOf(target), canSelect);
    return canSelect;
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!target.isValid() || target == current || quiet_) {
        return target;
    }
    // Asked here, before Qt closes an open editor for the move: a refused move
    // leaves the editor open.
    if (!MayMoveTo(target)) {
        return current;
    }
    preapproved_ = target;
    return target;
}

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
    preapproved_ = QPersistentModelIndex();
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
    // The key that opens an editor is passed on to it: it must not be asked twice.
    forwardedKey_ = effective;
    QTableView::keyPressEvent(effective);
    forwardedKey_ = nullptr;
    preapproved_ = QPersistentModelIndex();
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

QString TStringGrid::EditMaskFor(const QModelIndex& index) {
    QString mask;
    emit GetEditMask(model_->ColOf(index), model_->RowOf(index), mask);
    return mask;
}

void TStringGrid::ReportEditText(const QPersistentModelIndex& index, const QString& text) {
    if (!index.isValid()) {
        return;
    }
    emit SetEditText(model_->ColOf(index), model_->RowOf(index), text);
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
        preapproved_ = QPersistentModelIndex();
        return; // refused: the editor stays open
    }
    FinishEdit(editor, QAbstractItemDelegate::NoHint);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    preapproved_ = QPersistentModelIndex();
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
