#include "ui/workbench/workbench_dialogs.h"

#include "ui/error_box.h"
#include "ui/workbench/find_dialog.h"
#include "ui/workbench/workbench_text.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace zembrit::ui {

namespace {

namespace wb = window::workbench;

// The file types of the formats that the extension picks, as Qt's filters:
// "Raw bytes (*.bin);;...".
QString SaveFilters() {
    QStringList filters;
    for (const wb::FileType& type : wb::kSaveFileTypes) {
        QStringList patterns;
        for (const std::u16string_view pattern : type.patterns) {
            // Skipped so that an empty entry adds no stray space to the joined pattern list.
            if (!pattern.empty()) {
                patterns.push_back(ToQString(pattern));
            }
        }
        filters.push_back(ToQString(type.name) + QStringLiteral(" (") + patterns.join(' ') + ')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString AskSaveFileName(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, ToQString(wb::kSaveTitle), QString(),
                                        SaveFilters());
}

std::optional<QString> AskAddress(QWidget* parent) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, ToQString(wb::kGoToTitle), ToQString(wb::kGoToPrompt),
                              QLineEdit::Normal, QString(), &ok);
    // The flag, not the text, tells a cancel apart: OK on an empty box still returns an empty
    // string, which goes on as an address.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<wb::FindRequest> AskFind(QWidget* parent, const wb::FindRequest& last) {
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
    // Filled by position, so the order must follow the fields of WorkbenchDialogs. ShowNotice and
    // ShowErrorBox have the same signature, and swapping them would still compile.
    return {AskSaveFileName, AskAddress,      AskFind,        ShowNotice,
            ShowErrorBox,    ShowContextMenu, CopyToClipboard};
}

} // namespace zembrit::ui
