// The Win32 window's controls as the handlers' steps reach them
// (window/form_steps.h): the texts of its edit boxes and its text page.
#pragma once

#include "window/form_steps.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace zembrit::win32 {

class TWindowControls final : public window::TFormControls {
public:
    struct Boxes {
        HWND printX, printY, printString, fill, readAddress, readLength, memo;
    };
    // The window's controls; they outlive this.
    explicit TWindowControls(const Boxes& boxes) : boxes_(boxes) {}

    std::string EditText(window::EditBox box) const override;
    std::int32_t NumberIn(window::EditBox box) const override;
    void ShowBlockText(std::string_view text) override;

private:
    HWND Edit(window::EditBox box) const;
    Boxes boxes_;
};

} // namespace zembrit::win32
