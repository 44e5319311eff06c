// The routing state of a string grid: what the grid is in the middle of when
// Qt calls back into it.
//
// Qt re-enters the grid from inside its own handling: a key press asks for
// the target cell (moveCursor), then moves the current cell through the
// selection model, opens an editor and hands the same key to it again; a model
// reset places the cursor by itself. Each callback must know whether it is a
// fresh request of the user or the tail of one already dealt with. All of that
// is the state below; nothing else in the grid or its delegate carries any.
//
// Cursor gate: asked by the selection model before every move of the current
// cell.
//   Asking    every move asks SelectCell. The resting state.
//   Quiet     the grid places its cursor itself (after a model reset): moves
//             pass without asking.
//               Asking -> Quiet      on entering PlaceQuietly's scope
//               Quiet  -> before     when that scope ends (an approval
//                                    withdrawn meanwhile stays withdrawn)
//   Approved  a keyboard or Tab move has asked SelectCell already, in
//             moveCursor, before Qt closes an open editor for it; the move to
//             that one cell passes once without asking again.
//               Asking   -> Approved  Approve(target)
//               Approved -> Asking    when the approved move arrives, when the
//                                     key that caused it has been handled
//                                     (Withdraw), or at a model reset
//
// Key forwarding: independent of the gate (a forwarded key may move the
// cursor).
//   Free        a key event that reaches an open editor is a typed key and
//               asks KeyPress.
//   Forwarding  a key that has been asked already (the key that opens an
//               editor, or the replacement that KeyPress made) is on its way
//               into the editor and must not be asked twice.
//                 Free -> Forwarding(key)   on entering Forward's scope
//                 Forwarding -> previous    when that scope ends (nested
//                                           forwards restore the outer key)
//
// Updates: kept by the grid's model (TStringGridModel::Deferred).
//   Live      each change reaches the view at once.
//   Deferred  between TStringGrid::BeginUpdate and EndUpdate (Hide and Show
//             call them): changes are only recorded; EndUpdate publishes them
//             with one model reset, which runs the gate in Quiet.
#pragma once

#include <QModelIndex>
#include <QPersistentModelIndex>

class QKeyEvent;

namespace zembrit::ui {

class TGridRouting {
public:
    enum class Gate { Asking, Quiet, Approved };

    Gate GateState() const { return gate_; }

    // --- the cursor gate ---

    // Whether a move to `target` passes without asking SelectCell. A move to
    // the approved cell uses the approval up.
    bool PassesUnasked(const QModelIndex& target) {
        if (gate_ == Gate::Quiet) {
            return true;
        }
        if (gate_ == Gate::Approved && approved_.isValid() && approved_ == target) {
            Withdraw();
            return true;
        }
        return false;
    }
    // SelectCell has allowed the move to `target` (asked ahead of Qt).
    void Approve(const QModelIndex& target) {
        if (gate_ == Gate::Quiet) {
            return;
        }
        gate_ = Gate::Approved;
        approved_ = target;
    }
    // An approval that was not used is dropped.
    void Withdraw() {
        if (gate_ == Gate::Approved) {
            gate_ = Gate::Asking;
        }
        approved_ = QPersistentModelIndex();
    }

    // Quiet for the life of the returned scope.
    class QuietScope {
    public:
        explicit QuietScope(TGridRouting& routing) : routing_(routing), saved_(routing.gate_) {
            routing_.gate_ = Gate::Quiet;
        }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;
        ~QuietScope() {
            // An approval withdrawn meanwhile (a reset withdraws it) is not restored.
            const bool lost = saved_ == Gate::Approved && !routing_.approved_.isValid();
            routing_.gate_ = lost ? Gate::Asking : saved_;
        }

    private:
        TGridRouting& routing_;
        Gate saved_;
    };
    QuietScope PlaceQuietly() { return QuietScope(*this); }

    // --- key forwarding ---

    bool IsForwarded(const QKeyEvent* key) const {
        return forwarded_ != nullptr && forwarded_ == key;
    }

    // Forwarding `key` for the life of the returned scope.
    class ForwardScope {
    public:
        ForwardScope(TGridRouting& routing, const QKeyEvent* key)
            : routing_(routing), saved_(routing.forwarded_) {
            routing_.forwarded_ = key;
        }
        ForwardScope(const ForwardScope&) = delete;
        ForwardScope& operator=(const ForwardScope&) = delete;
        ~ForwardScope() { routing_.forwarded_ = saved_; }

    private:
        TGridRouting& routing_;
        const QKeyEvent* saved_;
    };
    ForwardScope Forward(const QKeyEvent* key) { return ForwardScope(*this, key); }

private:
    Gate gate_ = Gate::Asking;
    QPersistentModelIndex approved_;
    const QKeyEvent* forwarded_ = nullptr;
};

} // namespace zembrit::ui
