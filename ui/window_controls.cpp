#include "ui/window_controls.h"

#include "ui/edit_text.h"
#include "ui/grid/ansi_charset.h"
#include "ui_Unit1.h"

namespace zembrit::ui {

const QLineEdit& TWindowControls::Edit(window::EditBox box) const {
    using window::EditBox;
    const QLineEdit* edit = nullptr;
    switch (box) {
    case EditBox::PrintX:
        edit = form_.EditPrintX;
        break;
    case EditBox::PrintY:
        edit = form_.EditPrintY;
        break;
    case EditBox::PrintString:
        edit = form_.EditPrintString;
        break;
    case EditBox::Fill:
        edit = form_.EditFill;
        break;
    case EditBox::ReadAddress:
        edit = form_.EditReadAddress;
        break;
    case EditBox::ReadLength:
        edit = form_.EditReadLength;
        break;
    }
    return *edit;
}

std::string TWindowControls::EditText(window::EditBox box) const {
    return EightBitText(Edit(box).text());
}

std::int32_t TWindowControls::NumberIn(window::EditBox box) const {
    return ui::NumberIn(Edit(box));
}

void TWindowControls::ShowBlockText(std::string_view text) {
    form_.MemoAsc->clear();
    form_.MemoAsc->appendPlainText(AnsiToText(text));
    form_.MemoAsc->show();
}

} // namespace zembrit::ui
