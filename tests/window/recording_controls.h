// The window's edit boxes and text page as the handlers' steps reach them,
// held in memory: each box's text, the number rule over it, and every text
// that the text page was given.
#pragma once

#include "app/number_rule.h"
#include "window/form_steps.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::test {

class RecordingControls final : public window::TFormControls {
public:
    std::map<window::EditBox, std::string> texts{{window::EditBox::ReadAddress, "0"},
                                                 {window::EditBox::ReadLength, "32"}};
    // The texts that the text page was given, oldest first.
    std::vector<std::string> shown;

    std::string EditText(window::EditBox box) const override { return texts.at(box); }
    std::int32_t NumberIn(window::EditBox box) const override { return StrToInt(texts.at(box)); }
    void ShowBlockText(std::string_view text) override { shown.emplace_back(text); }
};

} // namespace zembrit::test
