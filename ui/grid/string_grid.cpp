#include "ui/grid/string_grid.h"

#include "ui/grid/cell_text_conversion.h"
#include "ui/grid/errors.h"
#include "ui/grid/grid_delegate.h"
#include "ui/grid/grid_header.h"
#include "ui/grid/grid_selection_model.h"
#include "ui/grid/string_grid_model.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <string>

namespace zembrit::ui {
namespace {

// Grid lines take one pixel after each cell, as in the classic grid: a column
// of width w occupies w + 1 pixels.
constexpr int kGridLine = 1;

} // namespace

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), model_(new TStringGridModel(this)),
      delegate_(new TGridDelegate(*this, this)) {
    // Both headers are in place before setModel, which hands them the model together with the
    // view.
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    setModel(model_);
    // setModel installs a selection model of its own, and a view does not delete the one it is
    // given a replacement for. It is deleted here, after the swap, so that the view never holds a
    // dangling pointer.
    QItemSelectionModel* qtSelection = selectionModel();
    setSelectionModel(new TGridSelectionModel(
        model_, [this](const QModelIndex& target) { return MayMoveTo(target); }, this));
    delete qtSelection;
    setItemDelegate(delegate_);

    // These connections follow setModel on purpose: slots run in the order they were connected, so
    // the view has finished its own reset when AfterReset runs. RememberCursor must use the
    // earlier signal, because the reset drops the current cell.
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
    // Scroll bar values count rows and columns instead of pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setShowGrid(true);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // The style's minimum would widen narrow columns. With 0, a column of width 0 shrinks to
        // its one pixel of grid line.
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
    ApplyHeaderFont();

    // The classic grid's start: 5 x 5 cells, one fixed row and column.
    colWidths_.assign(5, -1);
    // The widths are filled in first because ApplyGeometry reads one entry for each column the
    // model reports.
    model_->SetSize(5, 5);
    model_->SetFixed(1, 1);
    // Passing the member through its own setter looks redundant, but it is what gives the row
    // header its section size: 24 + 1 = 25 pixels.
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

// At least one scrollable column must remain: with one fixed column, 1 is refused and 2 is the
// smallest count. Negative counts fail the same test.
void TStringGrid::SetColCount(int count) {
    if (count <= model_->FixedCols()) {
        throw EGridIndex("Column count " + std::to_string(count) +
                         " leaves no column beside the fixed ones");
    }
    if (count == model_->Cols()) {
        return;
    }
    // The editor's text has to be stored while its cell still exists.
    BeforeStructureChange();
    // Going from 5 columns to 3 and back to 5 keeps the widths of columns 0 to 2, while 3 and 4
    // return with the default width.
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
    // The limit is 1 because a single header view stands for the fixed column. The last test also
    // refuses 1 in a grid of one column.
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

// A negative width is refused since -1 in colWidths_ means the default; 0 is a valid width.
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
    // Unlike SetColWidth, a negative value is raised to 0 and not refused.
    defaultColWidth_ = std::max(0, widthPx);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_ + kGridLine);
    // Columns with a width of their own must keep it when the header's default changes, so the
    // widths are applied again.
    ApplyGeometry();
}

void TStringGrid::SetDefaultRowHeight(int heightPx) {
    defaultRowHeight_ = std::max(0, heightPx);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_ + kGridLine);
    ApplyGeometry();
}

// Translates classic columns into Qt's: a fixed column becomes the width of the vertical header,
// and the others are numbered from 0 after it. With one fixed column and a width of 20 for column
// 3, section 2 is resized to 21 pixels.
void TStringGrid::ApplyGeometry() {
    if (model_->Deferred()) {
        return; // applied when the bulk fill is published
    }
    const int fixedCols = model_->ShownFixedCols();
    horizontalHeader()->setVisible(model_->ShownFixedRows() > 0);
    verticalHeader()->setVisible(fixedCols > 0);
    // Fixing the height also sets the minimum height, which TGridHeader::sizeHint returns.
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
        throw EGridIndex("Cell " + GridCellName(col, row) + " is outside the grid");
    }
}

void TStringGrid::SetCell(int col, int row, std::string_view text) {
    CheckCell(col, row);
    model_->SetBytes(col, row, text);
}

void TStringGrid::PrepareTexts(const std::vector<std::string>& texts) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) {
        shown.push_back(CellTextFromBytes(text));
    }
    delegate_->Prepare(shown, font());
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
    return model_->Bytes(col, row);
}

void TStringGrid::SetEditable(bool editable) {
    if (!editable) {
        // Typed text is committed before the model is told to stop editing.
        CommitOpenEditor();
    }
    model_->SetEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

// --- fonts ---

void TStringGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        ApplyHeaderFont();
    }
    QTableView::changeEvent(event);
}

void TStringGrid::ApplyHeaderFont() {
    // A header carries a style sheet, and Qt passes no font on to a widget
    // styled by a style sheet (the header and its viewport, on which it
    // paints) unless the parent has a style sheet too: the grid hands its
    // font over itself.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setFont(font());
        header->viewport()->setFont(font());
    }
}

// --- bulk updates ---

void TStringGrid::Hide() {
    BeginUpdate();
    hide();
}

void TStringGrid::Show() {
    // The reset happens while the grid is still hidden, so it appears with its final contents.
    EndUpdate();
    show();
}

void TStringGrid::BeginUpdate() {
    // The commit comes before deferral so that the editor's last text reaches the model as a live
    // change and not as part of the bulk update.
    CommitOpenEditor();
    model_->SetDeferred(true);
}

void TStringGrid::EndUpdate() {
    // The cursor is remembered and placed again inside this call, as the reset signals are
    // delivered directly.
    model_->SetDeferred(false);
}

bool TStringGrid::Updating() const {
    return model_->Deferred();
}

void TStringGrid::BeforeStructureChange() {
    // During an update BeginUpdate has already committed the editor, so a fill that sets several
    // dimensions does not repeat it.
    if (!model_->Deferred()) {
        CommitOpenEditor();
    }
}

} // namespace zembrit::ui
