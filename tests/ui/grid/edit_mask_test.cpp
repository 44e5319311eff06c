// Translation of classic edit masks into Qt input masks.
#include "ui/grid/edit_mask.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace zembrit::ui {
namespace {

struct MaskCase {
    const char* classic;
    const char* qt;
};

class EditMaskTranslation : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EditMaskTranslation, GivesTheQtMask) {
    EXPECT_EQ(TranslateEditMask(QString::fromLatin1(GetParam().classic)),
              QString::fromLatin1(GetParam().qt));
}

INSTANTIATE_TEST_SUITE_P(Masks, EditMaskTranslation,
                         ::testing::Values(MaskCase{"", ""}, MaskCase{">AA", ">nn; "},
                                           MaskCase{"LLll", "aaaa; "}, MaskCase{"CcAa", "xxnn; "},
                                           MaskCase{"!990", "000; "}, MaskCase{"<>LL", "!aa; "},
                                           MaskCase{"<ll", "<aa; "}, MaskCase{"00:00", "00:00; "},
                                           MaskCase{"\\A0", "\\A0; "}, MaskCase{"0_0", "0 0; "},
                                           MaskCase{"N0", "\\N0; "}, MaskCase{"99;1;_", "00;_"},
                                           MaskCase{"99;0", "00; "}));

// With the translated mask the editor takes letters and digits, upper-cases
// them, and shows an unfilled position as a blank.
TEST(EditMaskBehaviour, HexPairMaskInALineEdit) {
    QLineEdit edit;
    edit.setInputMask(TranslateEditMask(QStringLiteral(">AA")));
    edit.setText(QStringLiteral("4"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("4 "));
    edit.setText(QStringLiteral("a7"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("A7"));
    EXPECT_TRUE(edit.hasAcceptableInput());
    edit.setText(QStringLiteral("4"));
    EXPECT_TRUE(edit.hasAcceptableInput()); // a half-filled editor may still close
}

} // namespace
} // namespace zembrit::ui
