// The Qt window's controls as the handlers' steps reach them
// (window/form_steps.h): the texts of its edit boxes and its text page.
#pragma once

#include "window/form_steps.h"

#include <string>
#include <string_view>

class QLineEdit;

namespace Ui {
class TForm1;
}

namespace zembrit::ui {

class TWindowControls final : public window::TFormControls {
public:
    // The controls that setupUi has made; they outlive this.
    explicit TWindowControls(Ui::TForm1& form) : form_(form) {}

    std::string EditText(window::EditBox box) const override;
    std::int32_t NumberIn(window::EditBox box) const override;
    void ShowBlockText(std::string_view text) override;

private:
    const QLineEdit& Edit(window::EditBox box) const;
    Ui::TForm1& form_;
};

} // namespace zembrit::ui
