// TStringGrid: the classic editable string grid, a QTableView over a small
// table model of cell texts.
//
// Coordinates are classic grid coordinates (column, row), counted from 0, the
// fixed cells included: with one fixed row, row 0 holds the column headers;
// with one fixed column, column 0 holds the row labels. Fixed cells are drawn
// as headers: they cannot be selected and stay at the top and left while the
// rest scrolls.
//
// Events (delivered directly, during the call that causes them):
// - SelectCell: asked before every move of the cursor, by mouse, keyboard or
//   SetCol/SetRow; canSelect is true on entry, false refuses the move, which
//   then does not happen (cursor, highlight and any open editor stay). A set
//   to the current value asks nothing. Resizes and refills place the cursor
//   without asking: it keeps its cell while that cell exists, else it goes to
//   the nearest one.
// - TopLeftChanged: the grid has scrolled, vertically or sideways.
// - GetEditMask: asked when a cell's in-place editor is set up; a classic
//   mask (">AA": two letters or digits, upper-cased) applies to the editor,
//   which reports and stores its text with an unfilled position as a blank.
// - SetEditText: after each change of the editor's text, and once more when
//   the editor closes (also when a cursor move closes it), always with the
//   column and row of the edited cell. The last report carries the text that
//   the cell keeps.
// - KeyPress: once per typed character (also Backspace 0x08, Enter 0x0D and
//   Escape 0x1B) while the grid or its editor has the focus. Setting the key
//   to QChar(0) discards it; another character replaces it. A key whose
//   handler moved the cursor or changed the cursor cell's text has been dealt
//   with by the handler and goes no further (it opens no editor and types
//   nothing into one).
//
// Editing opens on any typed key (with the cell's text selected, so the key
// replaces it), on Enter, F2 and a double click, always on the cursor cell.
//
// Bulk updates: between BeginUpdate and EndUpdate, SetCell and the dimension
// setters emit no per-cell signal; EndUpdate publishes everything with one
// model reset. Hide() begins one and Show() ends it, so a fill between them
// (the memory block's) costs one reset.
//
// Fonts: the header row and the label column are drawn in the grid's own font,
// as the cells are.
//
// The routing of keys, cursor moves and editor events between Qt, the grid and
// its delegate is described in ui/grid/grid_routing.h. The sources are split
// by concern: string_grid.cpp (dimensions, cells, bulk updates),
// string_grid_cursor.cpp (the cursor gate, Tab, scrolling) and
// string_grid_keys.cpp (keys, mouse and the cell editor).
#pragma once

#include "ui/grid/cell_editor_host.h"
#include "ui/grid/grid_routing.h"

#include <QAbstractItemDelegate>
#include <QPersistentModelIndex>
#include <QString>
#include <QTableView>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::ui {

class TGridDelegate;
class TStringGridModel;

class TStringGrid : public QTableView, private TCellEditorHost {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // --- what the memory block fills a grid through ---
    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    void SetColWidth(int col, int widthPx);
    // Each byte becomes the character of that code (Latin-1), '\0' kept.
    void SetCell(int col, int row, std::string_view text);
    // Lays out the cell texts (bytes as SetCell takes them) in the grid's
    // font and renders their glyphs now, so that a later paint that shows
    // one for the first time does none of that work. Nothing visible changes.
    void PrepareTexts(const std::vector<std::string>& texts);
    // BeginUpdate, then hide.
    void Hide();
    // EndUpdate, then show.
    void Show();

    // --- bulk updates ---
    // Commits an open editor; from now on changes are only recorded. Nested
    // calls do not count: the first EndUpdate ends the update.
    void BeginUpdate();
    // Publishes what changed since BeginUpdate with one model reset (none if
    // nothing did). Without an update in progress it does nothing.
    void EndUpdate();
    bool Updating() const;

    // --- classic grid settings ---
    QString Cell(int col, int row) const;
    std::string CellBytes(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);
    void SetFixedCols(int count); // 0 or 1, less than the column count
    void SetFixedRows(int count); // 0 or 1, less than the row count
    int FixedCols() const;
    int FixedRows() const;
    void SetDefaultColWidth(int widthPx);
    void SetDefaultRowHeight(int heightPx);
    int ColWidth(int col) const;
    int Col() const;
    int Row() const;
    void SetCol(int col);
    void SetRow(int row);
    int TopRow() const; // the first scrollable row wholly in sight
    void SetTopRow(int row);
    int LeftCol() const; // the first scrollable column wholly in sight
    void SetTabMovesToNextCell(bool moves);
    void SetEditable(bool editable);

    // A classic grid has no incremental search: typed keys edit.
    void keyboardSearch(const QString& search) override;

    // Failures: EGridIndex (ui/grid/errors.h) for a cell, column, row or
    // count outside the grid.

signals:
    void SelectCell(int col, int row, bool& canSelect);
    void TopLeftChanged();
    void GetEditMask(int col, int row, QString& mask);
    void SetEditText(int col, int row, const QString& text);
    void KeyPress(QChar& key);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // --- what the delegate sees (TCellEditorHost) ---
    QString EditMaskFor(const QModelIndex& cell) override;
    void EditTextChanged(const QPersistentModelIndex& cell, const QString& text) override;
    bool RouteEditorKey(QWidget* editor, QKeyEvent* key) override;

    // The outcome of asking KeyPress about a key event.
    struct TypedKey {
        bool consumed = false;
        std::unique_ptr<QKeyEvent> replacement; // the key with changed characters
    };

    TypedKey AskTypedKey(QKeyEvent* event);
    bool MayMoveTo(const QModelIndex& target);
    bool EditorHasFocus() const;
    void FinishEdit(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void CommitOpenEditor();
    void BeforeStructureChange();
    void RememberCursor();
    void AfterReset();
    void ApplyGeometry();
    void ApplyHeaderFont();
    void SetCursorQuietly(int col, int row);
    void CheckCell(int col, int row) const;
    void MoveCursorTo(int col, int row);
    void WalkByTab(bool next);

    std::vector<int> colWidths_; // per column; -1: the default width
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    bool tabMoves_ = false;
    TGridRouting routing_;
    // Built last: constructing them already sends events to the grid.
    TStringGridModel* model_;
    TGridDelegate* delegate_;
    int savedCol_ = -1;
    int savedRow_ = -1;
    int savedFixedCols_ = -1;
    int savedFixedRows_ = -1;
};

} // namespace zembrit::ui
