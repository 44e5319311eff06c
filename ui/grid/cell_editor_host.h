// What a grid's cell editor needs of the grid that hosts it: the edit mask of
// a cell, somewhere to report the editor's text, and a say over each key the
// editor receives. The delegate knows its grid through this interface only.
#pragma once

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QString>

class QKeyEvent;
class QWidget;

namespace zembrit::ui {

class TCellEditorHost {
public:
    // The classic edit mask of the cell whose editor is being set up.
    virtual QString EditMaskFor(const QModelIndex& cell) = 0;

    // The editor of `cell` now shows `text` (reported once per distinct text).
    virtual void EditTextChanged(const QPersistentModelIndex& cell, const QString& text) = 0;

    // A key event on its way into `editor`. True: the host has dealt with it
    // and the editor must not see it (the host may have sent the editor a
    // replacement, and the editor may be gone by now). False: the editor
    // handles it as usual.
    virtual bool RouteEditorKey(QWidget* editor, QKeyEvent* key) = 0;

protected:
    ~TCellEditorHost() = default;
};

} // namespace zembrit::ui
