#include "ui/workbench/workbench_dialogs.h"

#include "ui/error_box.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>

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
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Find"));
    auto* pattern = new QLineEdit(last.pattern, &dialog);
    auto* hex = new QRadioButton(QStringLiteral("Hex bytes"), &dialog);
    auto* text = new QRadioButton(QStringLiteral("Text"), &dialog);
    (last.text ? text : hex)->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(hex);
    kinds->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Find:"), pattern);
    layout->addRow(QString(), kinds);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FindRequest{pattern->text(), text->isChecked()};
}

void ShowNotice(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kApplicationTitle, text);
}

void ShowContextMenu(QWidget* grid, const QPoint& globalPos) {
    QMenu::exec(grid->actions(), globalPos, nullptr, grid);
}

} // namespace

WorkbenchDialogs ModalWorkbenchDialogs() {
    return {AskSaveFileName, AskAddress, AskFind, ShowNotice, ShowErrorBox, ShowContextMenu};
}

} // namespace zembrit::ui
