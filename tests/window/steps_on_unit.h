// The shared handlers' steps on the emulated unit, with recorded controls and
// in-memory grids, for the tests of the pages' steps; no machine is lent to
// the process.
#pragma once

#include "tests/support/scripted_port.h"
#include "tests/support/unit_record.h"
#include "tests/window/linked_grids.h"
#include "tests/window/recording_controls.h"
#include "window/error_text.h"
#include "window/form_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::test {

class StepsOnUnit : public ::testing::Test {
protected:
    // The error box's text for a step that fails; a step that does not fail
    // fails the test.
    static std::string FailureOf(const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            return window::HandlerFailureText();
        }
        ADD_FAILURE() << "the step did not fail";
        return {};
    }
    std::vector<std::vector<std::uint8_t>> FramesOf(emulator::FrameKind kind) const {
        return test::FramesOf(unit, kind);
    }

    EmulatedUnitFixture emulated{Lend::Never};
    emulator::RemoteUnit& unit = *emulated.unit;
    RecordingControls controls;
    LinkedGrids grids;
    std::unique_ptr<TMemBlock> memBlock;
    bool syncEnabled = false;
    window::TFormSteps<CursorTextGrid, CursorTextGrid> steps{
        emulated.machine(), controls, grids.hex, grids.chars, memBlock, syncEnabled};
};

} // namespace zembrit::test
