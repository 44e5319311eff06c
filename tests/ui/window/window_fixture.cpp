/*
 * Puts a window on an emulated unit's machine and lets tests query that unit.
 */
#include "tests/ui/window/window_fixture.h"

#include "tests/support/unit_record.h"

namespace zembrit::test {

WindowTest::WindowTest()
    : unit(*emulated.unit), form(std::make_unique<ui::TForm1>(emulated.machine())) {
    // `errors` is declared before `form`, so it outlives the window that reports into it.
    form->SetErrorReporter([this](QWidget*, const QString& text) { errors.push_back(text); });
}

std::string WindowTest::Screen() const {
    return ScreenText(unit);
}

std::vector<std::vector<std::uint8_t>> WindowTest::FramesOf(emulator::FrameKind kind) const {
    // Unqualified, the name would find this member, not the helper.
    return test::FramesOf(unit, kind);
}

} // namespace zembrit::test
