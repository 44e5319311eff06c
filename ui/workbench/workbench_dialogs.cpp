#include "ui/workbench/workbench_dialogs.h"

#include "ui/error_box.h"
#include "ui/workbench/find_dialog.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace zembrit::ui {

namespace {

// The formats that the extension picks; the first one is offered.
const QString kSaveFilters =
    QStringLiteral("Raw bytes (*.bin);;Intel HEX (*.hex);;Motorola S-records (*.srec *.s19);;"
                   "Hex dump (*.txt);;All files (*)");

QString AskSaveFileName(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save block as"), QString(),
                                        kSaveFilters);
}

std::optional<QString> AskAddress(QWidget* parent) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, QStringLiteral("Go to address"),
                              QStringLiteral("Address (decimal, or $ and hex digits):"),
                              QLineEdit::Normal, QString(), &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<FindRequest> AskFind(QWidget* parent, const FindRequest& last) {
    TFindDialog dialog(last, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Request();
}

void ShowNotice(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kApplicationTitle, text);
}

void ShowContextMenu(QWidget* grid, const QPoint& globalPos) {
    QMenu::exec(grid->actions(), globalPos, nullptr, grid);
}

} // namespace

void CopyToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

WorkbenchDialogs ModalWorkbenchDialogs() {
    return {AskSaveFileName, AskAddress,      AskFind,        ShowNotice,
            ShowErrorBox,    ShowContextMenu, CopyToClipboard};
}

} // namespace zembrit::ui
