// The selection model of a string grid: every change of the current cell
// goes through a gate that may refuse it (a refused change does not happen),
// and the selection is always exactly the current cell, so the cursor is drawn
// in the highlight colour and no range can be selected.
#pragma once

#include <QItemSelectionModel>
#include <functional>

namespace zembrit::ui {

class TGridSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    // The gate is asked before the current cell moves to another valid index.
    using Gate = std::function<bool(const QModelIndex& target)>;

    TGridSelectionModel(QAbstractItemModel* model, Gate gate, QObject* parent);

    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection,
                QItemSelectionModel::SelectionFlags command) override;

private:
    void PinSelectionToCurrent(QItemSelectionModel::SelectionFlags command);

    Gate gate_;
};

} // namespace zembrit::ui
