#include "ui/workbench/find_dialog.h"

#include "ui/workbench/workbench_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace zembrit::ui {

TFindDialog::TFindDialog(const window::workbench::FindRequest& last, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(ToQString(window::workbench::kFindTitle));
    pattern_ = new QLineEdit(ToQString(last.pattern), this);
    hex_ = new QRadioButton(ToQString(window::workbench::kFindHexBytes), this);
    text_ = new QRadioButton(ToQString(window::workbench::kFindText), this);
    (last.text ? text_ : hex_)->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(hex_);
    kinds->addWidget(text_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(ToQString(window::workbench::kFindLabel), pattern_);
    layout->addRow(QString(), kinds);
    layout->addRow(buttons);

    FollowChosenKind();
    connect(hex_, &QRadioButton::toggled, this, &TFindDialog::FollowChosenKind);
    pattern_->setFocus();
}

window::workbench::FindRequest TFindDialog::Request() const {
    return {pattern_->text().toStdU16String(), text_->isChecked()};
}

void TFindDialog::FollowChosenKind() {
    const bool text = text_->isChecked();
    text_->setFocusPolicy(text ? Qt::StrongFocus : Qt::ClickFocus);
    hex_->setFocusPolicy(text ? Qt::ClickFocus : Qt::StrongFocus);
}

} // namespace zembrit::ui
