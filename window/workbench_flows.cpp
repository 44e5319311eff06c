#include "window/workbench_flows.h"

#include "app/number_rule.h"
#include "window/character_set.h"

namespace zembrit::window::workbench {

void TWorkbenchFlows::GridsFilled() {
    shown_.AfterRead(true, *block_);
    front_.ShownChanged(true);
}

void TWorkbenchFlows::ByteStored(std::int32_t index) {
    shown_.ByteEdited(index, *block_);
    front_.ShownChanged(false);
}

void TWorkbenchFlows::Run(Action action) {
    if (!Works(action)) {
        return;
    }
    switch (action) {
    case Action::Copy:
        break;
    case Action::CopyHexDump:
        CopyHexDump();
        break;
    case Action::SaveBlockAs:
        SaveBlockAs();
        break;
    case Action::GoToAddress:
        GoToAddress();
        break;
    case Action::Find:
        Find();
        break;
    case Action::FindNext:
        FindNext();
        break;
    }
}

void TWorkbenchFlows::SaveBlockAs() {
    if (const std::optional<std::filesystem::path> file = front_.AskSaveFile()) {
        shown_.SaveAs(*file);
    }
}

void TWorkbenchFlows::GoToAddress() {
    const std::optional<std::string> text = front_.AskGoToAddress();
    if (!text) {
        return;
    }
    // An address that is no number fails with the number rule's message.
    MoveOrInform(workbench::GoToAddress(*block_, StrToInt(*text)));
}

void TWorkbenchFlows::Find() {
    const std::optional<FindRequest> request = front_.AskFind(lastFind_);
    if (!request) {
        return;
    }
    lastFind_ = *request;
    SearchFrom(SearchStart(CursorIndex(), false));
}

void TWorkbenchFlows::FindNext() {
    if (lastFind_.pattern.empty()) {
        Find();
        return;
    }
    SearchFrom(SearchStart(CursorIndex(), true));
}

void TWorkbenchFlows::SearchFrom(std::int32_t from) {
    MoveOrInform(FindInShown(*block_, shown_, lastFind_, from, WindowCharacters()));
}

void TWorkbenchFlows::CopyHexDump() {
    const std::string dump = shown_.HexDump();
    front_.CopyText(std::u16string(dump.begin(), dump.end()));
}

void TWorkbenchFlows::MoveOrInform(const Move& move) {
    if (!move.cell) {
        front_.Inform(move.notice);
        return;
    }
    front_.MoveCursors(*move.cell);
}

std::int32_t TWorkbenchFlows::CursorIndex() const {
    const GridCell cursor = front_.HexCursor();
    return TGridLayout(*block_).IndexAt(GridKind::Hex, cursor).value_or(-1);
}

} // namespace zembrit::window::workbench
