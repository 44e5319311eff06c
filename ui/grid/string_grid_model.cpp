/*
 * Serves the views from two sets of dimensions: the stored ones, which change at once, and the
 * shown ones, which counts, indexes and header sections are worked out from. Publish copies the
 * stored set to the shown set and is called only between beginResetModel and endResetModel, so the
 * views never see their counts move without a reset. Texts are not doubled: reads go straight to
 * the cell store, even while changes are deferred. A deferred change just sets dirty_, which
 * SetDeferred turns into a reset when the deferral ends.
 */
#include "ui/grid/string_grid_model.h"

#include <algorithm>

namespace zembrit::ui {

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// While deferred, only the stored dimensions change; the shown ones stay as they were, so indexes
// the views hold still agree with rowCount and columnCount.
template <typename Change> void TStringGridModel::ChangeStructure(Change change) {
    if (deferred_) {
        change();
        dirty_ = true;
        return;
    }
    beginResetModel();
    change();
    Publish();
    endResetModel();
}

void TStringGridModel::Publish() {
    shownCols_ = cells_.Cols();
    shownRows_ = cells_.Rows();
    shownFixedCols_ = fixedCols_;
    shownFixedRows_ = fixedRows_;
    dirty_ = false;
}

void TStringGridModel::SetSize(int cols, int rows) {
    // Setting the same size again must not reset the model: a reset costs the views their current
    // cell and selection.
    if (cols == cells_.Cols() && rows == cells_.Rows()) {
        return;
    }
    ChangeStructure([&] { cells_.Resize(cols, rows); });
}

void TStringGridModel::SetFixed(int fixedCols, int fixedRows) {
    if (fixedCols == fixedCols_ && fixedRows == fixedRows_) {
        return;
    }
    ChangeStructure([&] {
        fixedCols_ = fixedCols;
        fixedRows_ = fixedRows;
    });
}

bool TStringGridModel::Contains(int col, int row) const {
    return col >= 0 && row >= 0 && col < cells_.Cols() && row < cells_.Rows();
}

void TStringGridModel::SetText(int col, int row, const QString& text) {
    cells_.SetText(col, row, text);
    CellChanged(col, row);
}

void TStringGridModel::SetBytes(int col, int row, std::string_view bytes) {
    cells_.SetBytes(col, row, bytes);
    CellChanged(col, row);
}

// Fixed cells have no model index, so they are reported as header sections. With one fixed column
// and one fixed row, cell (3, 0) is horizontal section 2, cell (0, 4) vertical section 3, and cell
// (3, 4) model row 3, column 2.
void TStringGridModel::CellChanged(int col, int row) {
    if (deferred_) {
        dirty_ = true;
        return;
    }
    const bool fixedCol = col < shownFixedCols_;
    const bool fixedRow = row < shownFixedRows_;
    if (fixedCol && fixedRow) {
        return; // the top-left corner is not drawn
    }
    if (fixedRow) {
        const int section = col - shownFixedCols_;
        emit headerDataChanged(Qt::Horizontal, section, section);
    } else if (fixedCol) {
        const int section = row - shownFixedRows_;
        emit headerDataChanged(Qt::Vertical, section, section);
    } else {
        const QModelIndex changed = IndexOf(col, row);
        emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    }
}

void TStringGridModel::SetDeferred(bool deferred) {
    if (deferred == deferred_) {
        return;
    }
    deferred_ = deferred;
    // Text changes set dirty_ too, since CellChanged kept them from the views; a deferral without
    // changes ends without a reset.
    if (!deferred_ && dirty_) {
        beginResetModel();
        Publish();
        endResetModel();
    }
}

QModelIndex TStringGridModel::IndexOf(int col, int row) const {
    // Tested against the shown dimensions: a column added while deferred has no index until it is
    // published.
    if (col < shownFixedCols_ || row < shownFixedRows_ || col >= shownCols_ || row >= shownRows_) {
        return {};
    }
    return index(row - shownFixedRows_, col - shownFixedCols_);
}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, hence 0 under a valid parent. The lower bound of 0 covers
    // fixed rows that outnumber the rows.
    return parent.isValid() ? 0 : std::max(0, shownRows_ - shownFixedRows_);
}

int TStringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, shownCols_ - shownFixedCols_);
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole || role == Qt::FontRole ||
        role == Qt::ToolTipRole) {
        return index.isValid() && decoration_ ? decoration_(ColOf(index), RowOf(index), role)
                                              : QVariant();
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const int col = ColOf(index);
    const int row = RowOf(index);
    // The index follows the shown dimensions, the store its own: after a deferred shrink a view
    // may still ask for a cell that is gone, and gets an empty value.
    return Contains(col, row) ? QVariant(Text(col, row)) : QVariant();
}

bool TStringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !Contains(ColOf(index), RowOf(index))) {
        return false;
    }
    // SetText reports the change through CellChanged, so nothing is emitted here.
    SetText(ColOf(index), RowOf(index), value.toString());
    return true;
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    int col = 0;
    int row = 0;
    if (orientation == Qt::Horizontal) {
        if (shownFixedRows_ == 0) {
            return {};
        }
        // Only the column is shifted; row stays 0, so the header takes its texts from the first
        // fixed row even when there are several.
        col = section + shownFixedCols_;
    } else {
        if (shownFixedCols_ == 0) {
            return {};
        }
        row = section + shownFixedRows_;
    }
    return Contains(col, row) ? QVariant(Text(col, row)) : QVariant();
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

} // namespace zembrit::ui
