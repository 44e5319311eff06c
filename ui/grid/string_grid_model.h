// The cell texts of one string grid (kept compactly, see cell_store.h), in
// classic grid coordinates (column,
// row; the fixed header row and label column included), and the Qt table
// model that shows them: fixed row 0 becomes the horizontal header, fixed
// column 0 the vertical header, and grid cell (c, r) of the scrollable part
// is model cell (r - fixed rows, c - fixed columns).
//
// While deferred (the grid is hidden for a bulk fill) changes emit nothing;
// the end of the deferral publishes them with one model reset.
#pragma once

#include "ui/grid/cell_store.h"

#include <QAbstractTableModel>
#include <QString>
#include <string>
#include <string_view>

namespace zembrit::ui {

class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStringGridModel(QObject* parent = nullptr);

    int Cols() const { return cells_.Cols(); }
    int Rows() const { return cells_.Rows(); }
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    // The fixed counts the views know (they differ from the stored ones only
    // while deferred).
    int ShownFixedCols() const { return shownFixedCols_; }
    int ShownFixedRows() const { return shownFixedRows_; }

    // New dimensions; texts of cells inside both old and new grid are kept.
    void SetSize(int cols, int rows);
    void SetFixed(int fixedCols, int fixedRows);
    bool Contains(int col, int row) const;
    // The text of a cell inside the grid, as shown and as 8-bit characters.
    QString Text(int col, int row) const { return cells_.Text(col, row); }
    std::string Bytes(int col, int row) const { return cells_.Bytes(col, row); }
    void SetText(int col, int row, const QString& text);
    void SetBytes(int col, int row, std::string_view bytes);
    void SetEditable(bool editable) { editable_ = editable; }

    // Colours, fonts and tooltips of the scrollable cells: asked by data() for
    // Qt::ForegroundRole, BackgroundRole, FontRole and ToolTipRole with the
    // cell's classic (column, row). None: the view's defaults.
    // (std::function and QVariant come with QAbstractTableModel.)
    using CellDecoration = std::function<QVariant(int col, int row, int role)>;
    void SetDecoration(CellDecoration decoration) { decoration_ = std::move(decoration); }

    void SetDeferred(bool deferred);
    bool Deferred() const { return deferred_; }

    // The model index of a cell outside the fixed row and column, else invalid.
    QModelIndex IndexOf(int col, int row) const;
    int ColOf(const QModelIndex& index) const { return index.column() + shownFixedCols_; }
    int RowOf(const QModelIndex& index) const { return index.row() + shownFixedRows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Runs a change of the dimensions: at once inside a model reset, or
    // recorded for the end of the deferral.
    template <typename Change> void ChangeStructure(Change change);
    void Publish();
    // Tells the views about a changed cell (nothing while deferred).
    void CellChanged(int col, int row);

    TCellStore cells_;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int shownCols_ = 0;
    int shownRows_ = 0;
    int shownFixedCols_ = 0;
    int shownFixedRows_ = 0;
    bool editable_ = true;
    bool deferred_ = false;
    bool dirty_ = false;
    CellDecoration decoration_;
};

} // namespace zembrit::ui
