// The in-place cell editor of a string grid: a frameless QLineEdit with the
// cell's edit mask. It knows the cell it edits, reports each change of its
// text (once per distinct text) with that cell, lets the grid route every key
// the editor receives, and stays open when its window loses the focus to a
// message box or popup.
//
// It also draws the cells: a cell whose text is one non-printing character
// (a control code such as 0x00 to 0x1F or 0x7F) shows a middle dot in a dim
// colour, halfway between the text and its background, so that such a cell
// differs from a blank and from a printable character in light and dark
// palettes alike. The cell's text stays what it is.
#pragma once

#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <optional>

namespace zembrit::ui {

class TCellEditorHost;

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `view` is the grid's widget: a click into it closes no editor by
    // itself (the grid decides).
    TGridDelegate(TCellEditorHost& host, QWidget* view);

    // Cells other than the cursor's are drawn directly: the text alone, at the
    // place the style gives an item's text (left, vertically centred, inside
    // the focus frame's margin). The cursor's cell goes through the style.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // Lays out `texts` in `font` as cells other than the cursor's are drawn,
    // and draws each once out of sight, so that the first paint of a cell
    // holding one of them finds its layout and its glyphs ready.
    void Prepare(const QStringList& texts, const QFont& font) const;

    // The open editor, or nullptr.
    QLineEdit* Editor() const;
    // The cell the editor edits (invalid when none is open).
    QPersistentModelIndex EditedIndex() const { return edited_; }
    // The editor has closed.
    void Forget();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A cell text laid out once for the font it is drawn in: a grid shows a
    // few hundred distinct texts (hex pairs, characters), so painting reuses
    // them instead of shaping each cell's text again.
    struct LaidOutText {
        QStaticText text;
        int width = 0;
    };
    const LaidOutText& LaidOut(const QString& text, const QFont& font) const;

    TCellEditorHost& host_;
    QWidget* view_;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex edited_;
    mutable QString lastReported_;
    mutable bool setUp_ = false;
    // The font the laid-out texts and fontHeight_ belong to; none before the
    // first cell is drawn (a default QFont would already equal the
    // application's font and so never be measured).
    mutable std::optional<QFont> laidOutFont_;
    mutable int fontHeight_ = 0;
    mutable QHash<QString, LaidOutText> laidOut_;
};

} // namespace zembrit::ui
