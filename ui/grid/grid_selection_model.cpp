/*
 * A cursor move is put to the gate before Qt hears of it, and a selection request, whatever cells
 * it names, contributes nothing but its flags. The cell to select is taken from the current index
 * alone, so both forms of select() end in the same helper. Clicks, drags and programmatic moves
 * thus all leave one selected cell.
 */
#include "ui/grid/grid_selection_model.h"

namespace zembrit::ui {

TGridSelectionModel::TGridSelectionModel(QAbstractItemModel* model, Gate gate, QObject* parent)
    : QItemSelectionModel(model, parent), gate_(std::move(gate)) {}

void TGridSelectionModel::setCurrentIndex(const QModelIndex& index,
                                          QItemSelectionModel::SelectionFlags command) {
    // The gate comes last because asking it has effects: it can use up an approval. An invalid
    // index and the present cell skip it.
    if (index.isValid() && index != currentIndex() && !gate_(index)) {
        return;
    }
    // Qt sets the new current index before it calls the virtual select(), so the selection is
    // pinned to the new cell.
    QItemSelectionModel::setCurrentIndex(index, command);
}

void TGridSelectionModel::select(const QModelIndex&, QItemSelectionModel::SelectionFlags command) {
    PinSelectionToCurrent(command);
}

void TGridSelectionModel::select(const QItemSelection&,
                                 QItemSelectionModel::SelectionFlags command) {
    PinSelectionToCurrent(command);
}

void TGridSelectionModel::PinSelectionToCurrent(QItemSelectionModel::SelectionFlags command) {
    if (command == QItemSelectionModel::NoUpdate) {
        return;
    }
    const QModelIndex current = currentIndex();
    // Without a current cell nothing may stay selected.
    if (!current.isValid()) {
        QItemSelectionModel::select(QItemSelection(), QItemSelectionModel::Clear);
        return;
    }
    // A selection that is already right is left alone.
    if (isSelected(current) && selectedIndexes().size() == 1) {
        return;
    }
    QItemSelectionModel::select(QItemSelection(current, current),
                                QItemSelectionModel::ClearAndSelect);
}

} // namespace zembrit::ui
