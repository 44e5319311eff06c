// The in-place cell editor of a string grid: a frameless QLineEdit with the
// cell's edit mask. It knows the cell it edits, reports each change of its
// text (once per distinct text) with that cell, asks the grid's KeyPress event
// for every typed key, and stays open when its window loses the focus to a
// message box or popup.
#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace zembrit::ui {

class TStringGrid;

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGridDelegate(TStringGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The open editor, or nullptr.
    QLineEdit* Editor() const;
    // The cell the editor edits (invalid when none is open).
    QPersistentModelIndex EditedIndex() const { return edited_; }
    // The editor has closed.
    void Forget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TStringGrid* grid_;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex edited_;
    mutable QString lastReported_;
    mutable bool setUp_ = false;
};

} // namespace zembrit::ui
