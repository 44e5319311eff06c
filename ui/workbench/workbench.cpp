#include "ui/workbench/workbench.h"

#include "memblock/grid_layout.h"
#include "ui/edit_text.h"
#include "ui/grid/ansi_charset.h"
#include "ui/grid/string_grid.h"
#include "ui/grid/string_grid_model.h"
#include "ui/handler_guard.h"
#include "ui/workbench/byte_look.h"
#include "ui/workbench/workbench_text.h"
#include "window/workbench_moves.h"
#include "window/workbench_texts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QTabWidget>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace zembrit::ui {

namespace {

namespace wb = window::workbench;

// An entry's action with its text and shortcut.
QAction* NewAction(QObject* parent, const wb::Entry& entry, Qt::ShortcutContext context) {
    auto* action = new QAction(ToQString(entry.text), parent);
    if (entry.key) {
        action->setShortcut(KeyOf(*entry.key));
        action->setShortcutContext(context);
    }
    return action;
}

QAction* Separator(QObject* parent) {
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    return separator;
}

// Off for the life of the guard, and back as it was after: the window's
// linking of the two grids' cursors.
class LinkingPause {
public:
    explicit LinkingPause(bool& enabled) : enabled_(enabled), was_(enabled) { enabled_ = false; }
    LinkingPause(const LinkingPause&) = delete;
    LinkingPause& operator=(const LinkingPause&) = delete;
    ~LinkingPause() { enabled_ = was_; }

private:
    bool& enabled_;
    bool was_;
};

// Shift+F10, the other key that asks for a context menu.
bool AsksForMenu(const QKeyEvent& key) {
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

} // namespace

TWorkbench::TWorkbench(const TWorkbenchPlaces& places)
    : QObject(&places.window), places_(places), dialogs_(ModalWorkbenchDialogs()),
      toolTipText_(ByteToolTip), flows_(*this, places_.block) {
    save_ = NewAction(this, wb::kSaveBlockAs, Qt::WindowShortcut);
    goTo_ = NewAction(this, wb::kGoToAddress, Qt::WindowShortcut);
    find_ = NewAction(this, wb::kFind, Qt::WindowShortcut);
    findNext_ = NewAction(this, wb::kFindNext, Qt::WindowShortcut);
    copyDump_ = NewAction(this, wb::kCopyHexDump, Qt::WindowShortcut);
    for (QAction* action : {save_, goTo_, find_, findNext_, copyDump_}) {
        action->setEnabled(false);
    }
    places_.window.addActions({save_, goTo_, find_, findNext_});
    ConnectGuarded(save_, wb::Action::SaveBlockAs);
    ConnectGuarded(goTo_, wb::Action::GoToAddress);
    ConnectGuarded(find_, wb::Action::Find);
    ConnectGuarded(findNext_, wb::Action::FindNext);
    ConnectGuarded(copyDump_, wb::Action::CopyHexDump);

    AddGridMenu(places_.hexGrid, GridKind::Hex);
    AddGridMenu(places_.charGrid, GridKind::Chars);
}

void TWorkbench::ConnectGuarded(QAction* action, wb::Action run) {
    connect(action, &QAction::triggered, this,
            [this, run] { RunGuarded([this, run] { flows_.Run(run); }); });
}

void TWorkbench::AddGridMenu(TStringGrid& grid, GridKind kind) {
    auto* copy = NewAction(&grid, wb::kCopy, Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, [this, &grid] {
        RunGuarded([this, &grid] { dialogs_.copy(grid.Cell(grid.Col(), grid.Row())); });
    });
    for (const std::optional<wb::Entry>& entry : wb::kGridMenu) {
        grid.addAction(!entry ? Separator(&grid) : ActionOf(entry->action, copy));
    }
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    grid.installEventFilter(this);

    if (auto* model = qobject_cast<TStringGridModel*>(grid.model())) {
        model->SetDecoration([this, &grid, kind](int col, int row, int role) {
            return GuardedDecoration(kind, col, row, role, grid);
        });
    }
}

void TWorkbench::GridsFilled() {
    flows_.GridsFilled();
}

void TWorkbench::ByteStored(std::int32_t index) {
    flows_.ByteStored(index);
}

void TWorkbench::ShownChanged(bool afterRead) {
    if (afterRead) {
        decorationFailed_ = false;
        for (QAction* action : {save_, goTo_, find_, findNext_, copyDump_}) {
            action->setEnabled(true);
        }
    }
    places_.hexGrid.viewport()->update();
    places_.charGrid.viewport()->update();
}

QAction* TWorkbench::ActionOf(window::workbench::Action action, QAction* copy) const {
    switch (action) {
    case wb::Action::Copy:
        return copy;
    case wb::Action::CopyHexDump:
        return copyDump_;
    case wb::Action::SaveBlockAs:
        return save_;
    case wb::Action::GoToAddress:
        return goTo_;
    case wb::Action::Find:
        return find_;
    case wb::Action::FindNext:
        return findNext_;
    }
    return nullptr;
}

bool TWorkbench::eventFilter(QObject* watched, QEvent* event) {
    auto* grid = qobject_cast<TStringGrid*>(watched);
    if (!grid) {
        return false;
    }
    const bool fromKeyboard =
        (event->type() == QEvent::ContextMenu &&
         static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) ||
        (event->type() == QEvent::KeyPress && AsksForMenu(*static_cast<QKeyEvent*>(event)));
    if (!fromKeyboard) {
        return false;
    }
    RunGuarded([this, grid] { OpenMenuAtCursor(*grid); });
    return true;
}

void TWorkbench::OpenMenuAtCursor(TStringGrid& grid) {
    // Just below the cursor cell where it is in sight, so that the menu
    // leaves the cell visible; else at the top left of the cells.
    const QRect cell = grid.visualRect(grid.currentIndex());
    const QRect cells = grid.viewport()->rect();
    const QPoint at = cell.isValid() && cells.intersects(cell)
                          ? QPoint(cell.left(), std::min(cell.bottom() + 1, cells.bottom()))
                          : cells.topLeft();
    dialogs_.contextMenu(&grid, grid.viewport()->mapToGlobal(at));
}

QVariant TWorkbench::GuardedDecoration(GridKind kind, int col, int row, int role,
                                       const TStringGrid& grid) const {
    if (decorationFailed_) {
        return {};
    }
    try {
        return Decoration(kind, col, row, role, grid);
    } catch (...) {
        // The grid asks while it paints or shows a tooltip: the box opens
        // once that event has ended, and only once; the cells go on plain
        // until the next successful Read.
        decorationFailed_ = true;
        QString text;
        ReportCurrentException(&places_.window,
                               [&text](QWidget*, const QString& shown) { text = shown; });
        QMetaObject::invokeMethod(
            const_cast<TWorkbench*>(this), [this, text] { dialogs_.fail(&places_.window, text); },
            Qt::QueuedConnection);
        return {};
    }
}

QVariant TWorkbench::Decoration(GridKind kind, int col, int row, int role,
                                const TStringGrid& grid) const {
    if (!places_.block) {
        // The window is being torn down: its block has gone before the
        // grids, which may still ask while they are hidden.
        return {};
    }
    const std::int32_t index = flows_.Shown().IndexOfCell(*places_.block, kind, col, row);
    if (index < 0) {
        return role == Qt::ToolTipRole ? QVariant(kNoByteToolTip) : QVariant();
    }
    const std::uint8_t byte = flows_.Shown().Bytes()[static_cast<std::size_t>(index)];
    const ByteHistory story = flows_.Shown().Story(index);
    switch (role) {
    case Qt::ToolTipRole:
        return toolTipText_(std::uint32_t{flows_.Shown().Address()} +
                                static_cast<std::uint32_t>(index),
                            byte, story);
    case Qt::BackgroundRole:
        if (const auto brush = StoryBackground(grid.palette(), story.story)) {
            return *brush;
        }
        break;
    case Qt::ForegroundRole:
        // The palette's text, which the marked backgrounds are made to carry.
        if (story.story != ByteStory::Unchanged) {
            return grid.palette().brush(QPalette::Active, QPalette::Text);
        }
        break;
    default:
        break;
    }
    return {};
}

// --- the flows' front -------------------------------------------------------------

std::optional<std::filesystem::path> TWorkbench::AskSaveFile() {
    const QString name = dialogs_.saveFileName(&places_.window);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(name.toStdU16String());
}

std::optional<std::string> TWorkbench::AskGoToAddress() {
    const std::optional<QString> text = dialogs_.goToAddress(&places_.window);
    if (!text) {
        return std::nullopt;
    }
    return EightBitText(*text);
}

std::optional<wb::FindRequest> TWorkbench::AskFind(const wb::FindRequest& last) {
    return dialogs_.find(&places_.window, last);
}

void TWorkbench::Inform(std::u16string_view notice) {
    dialogs_.inform(&places_.window, ToQString(notice));
}

void TWorkbench::CopyText(std::u16string_view text) {
    dialogs_.copy(ToQString(text));
}

void TWorkbench::MoveCursors(const GridCell& hexCell) {
    places_.pages.setCurrentWidget(&places_.hexEditPage);
    // Not a user's step in one grid, which the window's select-cell handlers
    // follow in the other grid column by column and row by row: the cursor
    // of each grid goes to the byte's cell in one move, which the handlers
    // allow (the cell shows a byte), with their linking off meanwhile.
    const LinkingPause pause(places_.syncEnabled);
    for (auto [grid, col] :
         {std::pair{&places_.hexGrid, hexCell.col},
          {&places_.charGrid, TGridLayout::OtherColumn(GridKind::Hex, hexCell.col)}}) {
        const QModelIndex target =
            grid->model()->index(hexCell.row - grid->FixedRows(), col - grid->FixedCols());
        grid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        grid->scrollTo(target);
    }
    places_.hexGrid.setFocus();
}

GridCell TWorkbench::HexCursor() const {
    return {places_.hexGrid.Col(), places_.hexGrid.Row()};
}

} // namespace zembrit::ui
