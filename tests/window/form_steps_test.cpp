// The handlers' steps that both windows share, on in-memory grids and an
// emulated unit: the block they make, what the workbench hears (a Read that
// filled the grids, each byte an edit stored) and when it hears nothing, and
// what the text page gets.
#include "tests/support/scripted_port.h"
#include "tests/window/linked_grids.h"
#include "tests/window/recording_controls.h"
#include "window/form_steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

using window::EditBox;

struct Heard final : public window::TFormEvents {
    // What was heard, in order: "filled" (with the hex grid visible or not)
    // and each stored index.
    std::vector<std::string> events;
    const CursorTextGrid* hex = nullptr;

    void GridsFilled() override {
        events.push_back(hex->Visible() ? "filled" : "filled while hidden");
    }
    void ByteStored(std::int32_t index) override { events.push_back(std::to_string(index)); }
};

class FormStepsTest : public ::testing::Test {
protected:
    FormStepsTest() {
        grids.hex.OnSelect = [this](int col, int row) {
            return steps.StringGridHexSelectCell(col, row);
        };
        grids.chars.OnSelect = [this](int col, int row) {
            return steps.StringGridASCSelectCell(col, row);
        };
        heard.hex = &grids.hex;
        steps.SetEvents(&heard);
        steps.FormCreate();
    }

    EmulatedUnitFixture emulated{Lend::Never};
    RecordingControls controls;
    LinkedGrids grids;
    std::unique_ptr<TMemBlock> memBlock;
    bool syncEnabled = false;
    Heard heard;
    window::TFormSteps<CursorTextGrid, CursorTextGrid> steps{
        emulated.machine(), controls, grids.hex, grids.chars, memBlock, syncEnabled};
};

TEST_F(FormStepsTest, FormCreateMakesTheBlockOnTheHandedMachineWithSwappingAndLinkingOn) {
    ASSERT_NE(memBlock, nullptr);
    EXPECT_EQ(memBlock->Machine, &emulated.machine());
    EXPECT_TRUE(memBlock->SwapBytes);
    EXPECT_TRUE(syncEnabled);
}

TEST_F(FormStepsTest, AReadTellsOnceTheGridsAreFilledAndGivesTheTextPageTheBlocksText) {
    steps.ButtonReadReadClick();
    EXPECT_EQ(heard.events, std::vector<std::string>{"filled"});
    EXPECT_EQ(controls.shown, std::vector<std::string>{memBlock->GetText()});
    EXPECT_EQ(grids.hex.RowCount(), 32 / 16 + 2);

    // A Read that fails leaves the grids as they were: nothing is heard.
    const struct {
        const char* name;
        std::function<void()> spoil;
    } failures[] = {
        {"a bad length", [this] { controls.texts[EditBox::ReadLength] = "x"; }},
        {"a silent unit", [this] { emulated.unit->SetSilentAfterAnswers(0); }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        failure.spoil();
        EXPECT_ANY_THROW(steps.ButtonReadReadClick());
        EXPECT_EQ(heard.events, std::vector<std::string>{"filled"});
        EXPECT_EQ(controls.shown.size(), 1u);
    }
}

TEST_F(FormStepsTest, EachStoredByteIsToldWithItsIndexARefusedEditIsNot) {
    steps.ButtonReadReadClick();
    heard.events.clear();

    steps.StringGridHexSetEditText(1, 1, "4"); // one digit: nothing stored
    steps.StringGridHexSetEditText(1, 1, "4G");
    steps.StringGridHexSetEditText(0, 1, "41"); // the label column
    EXPECT_EQ(heard.events, std::vector<std::string>{});

    steps.StringGridHexSetEditText(1, 1, "7F"); // view position 0: Data[1]
    EXPECT_EQ(memBlock->Data[1], 0x7F);
    grids.chars.Place(2, 1); // view position 2: Data[3]
    steps.StringGridASCKeyPress('x');
    EXPECT_EQ(memBlock->Data[3], 'x');
    EXPECT_EQ(heard.events, (std::vector<std::string>{"1", "3"}));

    // A cell without a byte takes no key: nothing stored, nothing told.
    grids.chars.Place(0, 3);
    ASSERT_EQ(grids.chars.Cell(0, 3), "**");
    steps.StringGridASCKeyPress('y');
    EXPECT_EQ(heard.events.size(), 2u);
}

} // namespace
} // namespace zembrit::test
