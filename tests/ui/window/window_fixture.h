// A window on the emulated remote unit, with the error box replaced by a
// recorder of its texts.
#pragma once

#include "tests/support/qt_values.h"
#include "tests/support/scripted_port.h"
#include "ui/Unit1.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zembrit::test {

class WindowTest : public ::testing::Test {
protected:
    WindowTest();

    // The remote unit's screen as one string, row by row.
    std::string Screen() const;
    // The frames of a kind that the unit received, oldest first.
    std::vector<std::vector<std::uint8_t>> FramesOf(emulator::FrameKind kind) const;

    EmulatedUnitFixture emulated{Lend::Never};
    emulator::RemoteUnit& unit;
    std::vector<QString> errors;
    std::unique_ptr<ui::TForm1> form;
};

} // namespace zembrit::test
