/*
 * Builds the window on the emulated unit and hands tests copies of the unit's screen and received
 * frames.
 */
#include "tests/ui/window/window_fixture.h"

namespace zembrit::test {

WindowTest::WindowTest()
    : unit(*emulated.unit), form(std::make_unique<ui::TForm1>(emulated.machine())) {
    // The reporter writes to `errors`, which is declared before `form` and so outlives the window.
    form->SetErrorReporter([this](QWidget*, const QString& text) { errors.push_back(text); });
}

std::string WindowTest::Screen() const {
    std::string screen;
    for (int row = 0; row < emulator::RemoteUnit::ScreenRows; ++row) {
        // Rows are joined without a separator, so a search can match across a row's end.
        screen += unit.ScreenRow(row);
    }
    return screen;
}

std::vector<std::vector<std::uint8_t>> WindowTest::FramesOf(emulator::FrameKind kind) const {
    std::vector<std::vector<std::uint8_t>> frames;
    for (const auto& frame : unit.ReceivedFrames()) {
        if (frame.kind == kind) {
            frames.push_back(frame.bytes);
        }
    }
    return frames;
}

} // namespace zembrit::test
