// The memory workbench in the window, against the emulated remote unit: the
// block's actions enabled by a successful Read, Save through the action and
// its shortcut, the colours and tooltips of changed and edited bytes, Go to,
// Find and Find next through the hex grid's cursor, and Copy through the
// clipboard.
#include "tests/ui/window/window_fixture.h"

#include "blockfile/block_file.h"
#include "blockfile/hex_dump.h"
#include "platform/exception.h"
#include "tests/support/read_file.h"
#include "ui/grid/ansi_charset.h"
#include "ui/workbench/byte_look.h"
#include "ui/workbench/find_dialog.h"
#include "ui/workbench/workbench.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zembrit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using FindRequest = window::workbench::FindRequest;

class WorkbenchTest : public WindowTest {
protected:
    WorkbenchTest() : workbench(*form->findChild<ui::TWorkbench*>()) {
        workbench.SetDialogs({
            [this](QWidget*) {
                Fault();
                return saveName;
            },
            [this](QWidget*) {
                Fault();
                return goToText;
            },
            [this](QWidget*, const FindRequest& last) {
                Fault();
                lastOffered = last;
                return findRequest;
            },
            [this](QWidget*, const QString& text) {
                Fault();
                notices.push_back(text);
            },
            [this](QWidget*, const QString& text) { failures.push_back(text); },
            [this](QWidget* grid, const QPoint& at) {
                Fault();
                menus.push_back({grid, at});
            },
            [this](const QString& text) {
                Fault();
                QGuiApplication::clipboard()->setText(text);
            },
        });
    }

    void Read(const QString& address, const QString& length) {
        form->EditReadAddress->setText(address);
        form->EditReadLength->setText(length);
        form->ButtonReadRead->click();
    }
    // Puts bytes into the remote unit's memory from `address` on.
    void Poke(std::uint16_t address, const Bytes& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            unit.Memory()[static_cast<std::uint16_t>(address + i)] = bytes[i];
        }
    }
    // The hex grid cell of a remote address of the block, by the byte-swap
    // rule: view position (address ^ 1) - Address, 16 bytes a row.
    QPoint HexCellOf(std::uint32_t address) const {
        const auto d = static_cast<int>((address ^ 1U) - form->MemBlock->Address);
        return {d % 16 + 1, d / 16 + 1};
    }
    QVariant Role(ui::TStringGrid& grid, int col, int row, int role) const {
        return grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols()).data(role);
    }
    // Whether a cell of either grid is drawn with a background of its own.
    bool Marked(ui::TStringGrid& grid, int col, int row) const {
        return Role(grid, col, row, Qt::BackgroundRole).isValid();
    }
    QPoint HexCursor() const { return {form->StringGridHex->Col(), form->StringGridHex->Row()}; }
    QPoint CharCursor() const { return {form->StringGridASC->Col(), form->StringGridASC->Row()}; }
    void Show() {
        form->show();
        form->activateWindow();
        QApplication::processEvents();
    }

    // Raises the armed fault, if any, from a dialog, notice, menu or the
    // clipboard.
    void Fault() const {
        if (fault) {
            fault();
        }
    }

    ui::TWorkbench& workbench;
    std::function<void()> fault;
    QString saveName;
    std::optional<QString> goToText;
    std::optional<FindRequest> findRequest;
    std::optional<FindRequest> lastOffered;
    std::vector<QString> notices;
    std::vector<QString> failures;
    std::vector<std::pair<QWidget*, QPoint>> menus;
};

TEST_F(WorkbenchTest, TheBlocksActionsWaitForASuccessfulRead) {
    const std::vector<QAction*> actions = {workbench.SaveAction(), workbench.GoToAction(),
                                           workbench.FindAction(), workbench.FindNextAction(),
                                           workbench.CopyHexDumpAction()};
    for (QAction* action : actions) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    unit.SetAcknowledgementOverride(0x00);
    Read("$0100", "16");
    ASSERT_EQ(errors.size(), 1U);
    for (QAction* action : actions) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    unit.SetAcknowledgementOverride(std::nullopt);
    Read("$0100", "16");
    ASSERT_EQ(errors.size(), 1U);
    for (QAction* action : actions) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    // The window itself is as before: status bar and caption.
    EXPECT_EQ(form->StatusBar->currentMessage(), "V1.0");
    EXPECT_EQ(form->windowTitle(), "Win Zembrit");
}

// Each action of the workbench, Copy and the context menu run under the
// policy of the window's buttons: the system's own exception shows its
// message in the error box, anything else is an internal error written to
// standard error too; none leaves the handler, and the window goes on.
TEST_F(WorkbenchTest, AFaultUnderAnyActionIsReportedAsUnderAButton) {
    struct Action {
        const char* name;
        std::function<void()> prepare; // before the fault is armed
        std::function<void()> run;
    };
    struct Kind {
        const char* name;
        std::function<void()> raise;
        QString text;
        std::string logged;
    };
    Read("$0100", "32");
    ASSERT_TRUE(errors.empty());
    QAction* gridCopy = nullptr;
    for (QAction* action : form->StringGridHex->actions()) {
        if (action->text() == "Copy") {
            gridCopy = action;
        }
    }
    ASSERT_NE(gridCopy, nullptr);
    const auto nothing = [] {};
    const Action actions[] = {
        {"Save block as", nothing, [this] { workbench.SaveAction()->trigger(); }},
        {"Go to address", nothing, [this] { workbench.GoToAction()->trigger(); }},
        {"Find", nothing, [this] { workbench.FindAction()->trigger(); }},
        {"Find next",
         [this] {
             // A search that finds nothing: Find next tells so again.
             findRequest = FindRequest{u"12 34 56 78 9A BC", false};
             workbench.FindAction()->trigger();
             findRequest.reset();
         },
         [this] { workbench.FindNextAction()->trigger(); }},
        {"Copy", nothing, [gridCopy] { gridCopy->trigger(); }},
        {"Copy block as hex dump", nothing, [this] { workbench.CopyHexDumpAction()->trigger(); }},
        {"context menu", nothing,
         [this] { QTest::keyClick(form->StringGridHex, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    const Kind kinds[] = {
        {"system", [] { throw Exception("Error waiting for port response"); },
         "Error waiting for port response.", ""},
        {"standard", [] { throw std::runtime_error("clipboard gone"); },
         "Internal error: clipboard gone.", "zembrit: internal error: clipboard gone\n"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "Internal error: std::bad_alloc.",
         "zembrit: internal error: std::bad_alloc\n"},
    };
    for (const Action& action : actions) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(action.name) + " / " + kind.name);
            fault = nullptr;
            action.prepare();
            failures.clear();
            fault = kind.raise;
            ::testing::internal::CaptureStderr();
            EXPECT_NO_THROW(action.run());
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), kind.logged);
            EXPECT_EQ(failures, std::vector<QString>{kind.text});

            // The window goes on: the same action without the fault, then a
            // button, fail no more.
            fault = nullptr;
            failures.clear();
            action.run();
            Read("$0100", "32");
            EXPECT_TRUE(failures.empty());
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST_F(WorkbenchTest, TheGridsContextMenuOffersTheWorkbench) {
    for (ui::TStringGrid* grid : {form->StringGridHex, form->StringGridASC}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList texts;
        for (QAction* action : grid->actions()) {
            if (!action->isSeparator()) {
                texts.push_back(action->text() + " " + action->shortcut().toString());
            }
        }
        EXPECT_EQ(texts,
                  QStringList({"Copy Ctrl+C", "Copy block as hex dump ", "Save block as… Ctrl+S",
                               "Go to address… Ctrl+G", "Find… Ctrl+F", "Find next F3"}));
    }
}

// The Menu key (which the platform delivers as a keyboard context menu event
// to the focused widget, at a point of its own choosing) and Shift+F10 open
// the grid's context menu just below its cursor cell.
TEST_F(WorkbenchTest, TheKeyboardOpensTheContextMenuAtTheCursorCell) {
    Read("$0100", "128");
    Show();
    goToText = "$0135";
    workbench.GoToAction()->trigger();
    const struct {
        const char* key;
        std::function<void(QWidget*)> press;
    } keys[] = {
        {"Menu",
         [](QWidget* grid) {
             QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                     grid->mapToGlobal(QPoint(0, 0)));
             QApplication::sendEvent(grid, &event);
         }},
        {"Shift+F10", [](QWidget* grid) { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (ui::TStringGrid* grid : {form->StringGridHex, form->StringGridASC}) {
        for (const auto& k : keys) {
            SCOPED_TRACE(grid->objectName().toStdString() + " " + k.key);
            menus.clear();
            grid->setFocus();
            // Should a real menu open, it must not hold the test.
            QTimer::singleShot(0, [] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    popup->close();
                }
            });
            k.press(grid);
            ASSERT_EQ(menus.size(), 1U);
            EXPECT_EQ(menus[0].first, grid);
            const QRect cell = grid->visualRect(grid->currentIndex());
            ASSERT_TRUE(grid->viewport()->rect().contains(cell));
            const QRect onScreen(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
            EXPECT_GE(menus[0].second.x(), onScreen.left());
            EXPECT_LE(menus[0].second.x(), onScreen.right());
            EXPECT_GE(menus[0].second.y(), onScreen.top());
            EXPECT_LE(menus[0].second.y(), onScreen.bottom() + 1);
        }
    }
    // The cursor cell is not the grid's first one.
    EXPECT_EQ(HexCursor(), HexCellOf(0x0135));
    EXPECT_GT(HexCursor().y(), 2);
    // F10 alone opens nothing.
    menus.clear();
    QTest::keyClick(form->StringGridHex, Qt::Key_F10);
    EXPECT_TRUE(menus.empty());
}

// --- Save -----------------------------------------------------------------------

std::string FileText(const QString& name) {
    return ReadFile(name.toStdString());
}

TEST_F(WorkbenchTest, SaveWritesTheBlockWithItsEditsInTheFormatOfTheExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Bytes block(40);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(0x30 + i);
    }
    Poke(0xFFF0, block);
    // A block that runs past 0xFFFF, at an even address.
    Read("$FFF0", "40");
    ASSERT_TRUE(errors.empty());
    // A local edit: the byte at 0xFFF3 becomes 7F.
    const QPoint cell = HexCellOf(0xFFF3);
    form->StringGridHexSetEditText(cell.x(), cell.y(), "7F");
    block[3] = 0x7F;

    const struct {
        const char* name;
        blockfile::BlockFormat format;
    } cases[] = {{"block.bin", blockfile::BlockFormat::Binary},
                 {"block.hex", blockfile::BlockFormat::IntelHex},
                 {"block.srec", blockfile::BlockFormat::SRecords},
                 {"block.s19", blockfile::BlockFormat::SRecords},
                 {"block.txt", blockfile::BlockFormat::HexDump}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveName = dir.filePath(c.name);
        workbench.SaveAction()->trigger();
        EXPECT_TRUE(failures.empty());
        EXPECT_EQ(FileText(saveName), blockfile::EncodeBlock(c.format, 0xFFF0, block));
    }
    // The raw file is the bytes themselves; the dump labels rows with the
    // remote address, past 0xFFFF unreduced.
    EXPECT_EQ(FileText(dir.filePath("block.bin")), std::string(block.begin(), block.end()));
    EXPECT_NE(FileText(dir.filePath("block.txt")).find("010000  "), std::string::npos);
    EXPECT_NE(FileText(dir.filePath("block.hex")).find(":020000040001"), std::string::npos);
}

TEST_F(WorkbenchTest, SaveByItsShortcutAndNotWhenCancelled) {
    QTemporaryDir dir;
    Read("$0100", "16");
    Show();
    saveName = dir.filePath("shortcut.bin");
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(FileText(saveName).size(), 16U);

    saveName.clear();
    workbench.SaveAction()->trigger();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"shortcut.bin"});
    EXPECT_TRUE(failures.empty());
}

TEST_F(WorkbenchTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    QTemporaryDir dir;
    Read("$0100", "16");
    saveName = dir.filePath("no such folder/block.bin");
    workbench.SaveAction()->trigger();
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_TRUE(failures[0].endsWith(".")) << failures[0].toStdString();
    EXPECT_TRUE(
        QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(errors.empty());
}

// --- After a failed Read ----------------------------------------------------------

// A good Read of A at 0x0100, then a Read of B at 0x2000 that fails after
// `received` data bytes: the grids still show A, while the window's block
// holds B's first bytes from index 0 on.
class FailedReadTest : public WorkbenchTest {
protected:
    static constexpr std::uint64_t received = 5;

    FailedReadTest() {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i] = static_cast<std::uint8_t>(0x40 + i);
            failed[i] = static_cast<std::uint8_t>(0xC0 + i);
        }
        Poke(0x0100, shown);
        Poke(0x2000, failed);
        Read("$0100", "32");
        unit.SetStopAfterDataBytes(received);
        Read("$2000", "32");
        unit.SetStopAfterDataBytes(std::nullopt);
    }
    void SetUp() override {
        ASSERT_EQ(errors.size(), 1U);
        // The failed read's first bytes did arrive in the block.
        ASSERT_EQ(form->MemBlock->Data[0], failed[0]);
        ASSERT_EQ(form->MemBlock->Data[received - 1], failed[received - 1]);
        ASSERT_EQ(form->MemBlock->Address, 0x0100);
    }

    Bytes shown = Bytes(32);
    Bytes failed = Bytes(32);
};

TEST_F(FailedReadTest, SaveAndCopyGiveTheBlockTheGridsShow) {
    QTemporaryDir dir;
    saveName = dir.filePath("block.hex");
    workbench.SaveAction()->trigger();
    EXPECT_EQ(FileText(saveName),
              blockfile::EncodeBlock(blockfile::BlockFormat::IntelHex, 0x0100, shown));
    workbench.CopyHexDumpAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              blockfile::HexDumpText(0x0100, shown));
}

TEST_F(FailedReadTest, FindSearchesTheBytesTheGridsShow) {
    const struct {
        FindRequest request;
        std::optional<std::uint32_t> address; // none: not found
    } cases[] = {
        {{u"C2 C3", false}, std::nullopt},
        {{u"42 43", false}, 0x0102},
        {{u"DEF", true}, 0x0104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.request.pattern).toStdString());
        notices.clear();
        goToText = "$0110";
        workbench.GoToAction()->trigger();
        findRequest = c.request;
        workbench.FindAction()->trigger();
        if (c.address) {
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(HexCursor(), HexCellOf(*c.address));
        } else {
            EXPECT_EQ(notices.size(), 1U);
            EXPECT_EQ(HexCursor(), HexCellOf(0x0110));
        }
    }
}

TEST_F(FailedReadTest, TooltipsAndColoursDescribeTheShownBytesAndOnlyRealEdits) {
    for (std::uint32_t address = 0x0100; address < 0x0100 + received + 1; ++address) {
        SCOPED_TRACE(address);
        const QPoint cell = HexCellOf(address);
        const std::uint8_t byte = shown[address - 0x0100];
        EXPECT_EQ(form->StringGridHex->Cell(cell.x(), cell.y()),
                  QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
        for (auto [grid, col] :
             {std::pair{form->StringGridHex, cell.x()}, {form->StringGridASC, cell.x() - 1}}) {
            EXPECT_FALSE(Marked(*grid, col, cell.y()));
            EXPECT_FALSE(Role(*grid, col, cell.y(), Qt::FontRole).isValid());
            // The shown byte at its address, with no story.
            EXPECT_EQ(Role(*grid, col, cell.y(), Qt::ToolTipRole).toString(),
                      ui::ByteToolTip(address, byte, ByteHistory{}));
        }
    }

    // Real edits after the failed read, one in each grid: those bytes alone
    // are edited, against the values the grids showed, and saved with the
    // shown bytes around them.
    const QPoint cell = HexCellOf(0x0102);
    form->StringGridHexSetEditText(cell.x(), cell.y(), "7F");
    const QPoint typed = HexCellOf(0x0104);
    form->StringGridASC->SetCol(typed.x() - 1);
    form->StringGridASC->SetRow(typed.y());
    QChar key('x');
    form->StringGridASCKeyPress(key);
    for (const auto& [at, was] : {std::pair{cell, "42"}, {typed, "44"}}) {
        EXPECT_EQ(Role(*form->StringGridHex, at.x(), at.y(), Qt::ToolTipRole)
                      .toString()
                      .section('\n', -1),
                  QStringLiteral("edited, was %1 at the read").arg(was));
    }
    const QPoint neighbour = HexCellOf(0x0103);
    EXPECT_FALSE(Marked(*form->StringGridHex, neighbour.x(), neighbour.y()));
    QTemporaryDir dir;
    saveName = dir.filePath("block.bin");
    workbench.SaveAction()->trigger();
    Bytes edited = shown;
    edited[2] = 0x7F;
    edited[4] = 'x';
    EXPECT_EQ(FileText(saveName), std::string(edited.begin(), edited.end()));
}

// --- Colours and tooltips ------------------------------------------------------------

TEST_F(WorkbenchTest, ASecondReadMarksTheBytesThatChangedInBothGrids) {
    Poke(0x0200, Bytes(48, 0x11));
    Read("$0200", "48");
    // Nothing to compare with yet.
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 16; ++col) {
            EXPECT_FALSE(Marked(*form->StringGridHex, col, row));
        }
    }
    const std::vector<std::uint32_t> changed = {0x0200, 0x0205, 0x021E};
    for (const std::uint32_t address : changed) {
        unit.Memory()[address] = 0x22;
    }
    // The second read starts 16 bytes later and runs 16 bytes further: only
    // 0x0210 to 0x022F are compared, and 0x0200 is no longer in the block.
    Poke(0x0230, Bytes(16, 0x33));
    Read("$0210", "48");
    ASSERT_TRUE(errors.empty());

    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 16; ++col) {
            const std::uint32_t address = (0x0210U + (row - 1) * 16 + (col - 1)) ^ 1U;
            const bool wanted = address == 0x021E;
            EXPECT_EQ(Marked(*form->StringGridHex, col, row), wanted) << col << "," << row;
            EXPECT_EQ(Marked(*form->StringGridASC, col - 1, row), wanted) << col << "," << row;
            // The texts stay those of the block.
            EXPECT_EQ(form->StringGridHex->Cell(col, row),
                      Role(*form->StringGridHex, col, row, Qt::DisplayRole).toString());
        }
    }
    const QPoint cell = HexCellOf(0x021E);
    EXPECT_EQ(form->StringGridHex->Cell(cell.x(), cell.y()), "22");
    EXPECT_TRUE(Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole)
                    .toString()
                    .endsWith("\nwas 11 at the previous read"));

    // A third read of the same block: nothing changed since the second.
    Read("$0210", "48");
    EXPECT_FALSE(Marked(*form->StringGridHex, cell.x(), cell.y()));
}

TEST_F(WorkbenchTest, ALocalEditIsDrawnInItsOwnColourUntilTheNextRead) {
    Poke(0x0300, Bytes(32, 0x41));
    Read("$0300", "32");
    unit.Memory()[0x0301] = 0x42;
    Read("$0300", "32");
    const QPoint changedCell = HexCellOf(0x0301);
    const QVariant changedBackground =
        Role(*form->StringGridHex, changedCell.x(), changedCell.y(), Qt::BackgroundRole);
    ASSERT_TRUE(changedBackground.isValid());

    // An edit in the character grid (the byte at 0x0304) and one in the hex
    // grid over the changed byte.
    const QPoint edited = HexCellOf(0x0304);
    form->StringGridASC->SetCol(edited.x() - 1);
    form->StringGridASC->SetRow(edited.y());
    QChar key('x');
    form->StringGridASCKeyPress(key);
    form->StringGridHexSetEditText(changedCell.x(), changedCell.y(), "7F");

    for (const auto& [cell, was] : {std::pair{edited, QString("41")}, {changedCell, "42"}}) {
        for (auto [grid, col] :
             {std::pair{form->StringGridHex, cell.x()}, {form->StringGridASC, cell.x() - 1}}) {
            SCOPED_TRACE(grid->objectName().toStdString());
            // The look of both windows: a colour, and the grid's own font.
            EXPECT_FALSE(Role(*grid, col, cell.y(), Qt::FontRole).isValid());
            EXPECT_NE(Role(*grid, col, cell.y(), Qt::BackgroundRole), changedBackground);
            EXPECT_TRUE(Marked(*grid, col, cell.y()));
            EXPECT_TRUE(Role(*grid, col, cell.y(), Qt::ToolTipRole)
                            .toString()
                            .endsWith("\nedited, was " + was + " at the read"));
        }
    }
    EXPECT_EQ(form->StringGridHex->Cell(edited.x(), edited.y()), "78");
    EXPECT_EQ(form->StringGridASC->Cell(edited.x() - 1, edited.y()), "x");
    // An unedited, unchanged byte is plain.
    EXPECT_FALSE(Role(*form->StringGridHex, 1, 2, Qt::FontRole).isValid());

    Read("$0300", "32");
    EXPECT_FALSE(Marked(*form->StringGridHex, edited.x(), edited.y()));
    EXPECT_FALSE(Role(*form->StringGridHex, edited.x(), edited.y(), Qt::FontRole).isValid());
}

// A fault while a grid asks for a tooltip or a colour does not leave the
// grid's model: the error box shows once the event that asked has ended, and
// only once; the cells go on plain until the next successful Read.
TEST_F(WorkbenchTest, AFaultUnderATooltipIsReportedOnceAfterTheEvent) {
    const struct {
        const char* name;
        std::function<void()> raise;
        QString text;
        std::string logged;
    } kinds[] = {
        {"system", [] { throw Exception("Error waiting for port response"); },
         "Error waiting for port response.", ""},
        {"standard", [] { throw std::runtime_error("no tooltip"); }, "Internal error: no tooltip.",
         "zembrit: internal error: no tooltip\n"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "Internal error: std::bad_alloc.",
         "zembrit: internal error: std::bad_alloc\n"},
    };
    Poke(0x0500, Bytes{0x4A, 0x4B});
    Read("$0500", "16");
    const QPoint cell = HexCellOf(0x0500);
    const QString tip = Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole).toString();
    ASSERT_FALSE(tip.isEmpty());
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        failures.clear();
        workbench.SetToolTipText(
            [&kind](std::uint32_t, std::uint8_t, const ByteHistory&) -> QString {
                kind.raise();
                return {};
            });
        ::testing::internal::CaptureStderr();
        QVariant shown;
        EXPECT_NO_THROW(shown = Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole));
        EXPECT_FALSE(shown.isValid());
        EXPECT_TRUE(failures.empty()); // not from inside the model's answer
        QApplication::processEvents();
        EXPECT_EQ(failures, std::vector<QString>{kind.text});
        // Asked again, the cells stay plain and no second box comes.
        EXPECT_FALSE(Role(*form->StringGridASC, cell.x() - 1, cell.y(), Qt::ToolTipRole).isValid());
        QApplication::processEvents();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), kind.logged);
        EXPECT_EQ(failures.size(), 1U);

        // The next Read brings the tooltips back.
        workbench.SetToolTipText(ui::ByteToolTip);
        Read("$0500", "16");
        EXPECT_EQ(Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole).toString(), tip);
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(WorkbenchTest, TooltipsSayWhatTheByteIsOverBothGridsAndNothingOverAPlaceholder) {
    Poke(0x0401, Bytes{0x4A, 0x00, 0xE9, 0x7E});
    // An odd address: the first cell shows no byte.
    Read("$0401", "4");
    const struct {
        std::uint32_t address;
        const char* tip;
    } cases[] = {
        {0x0402, "Address 000402\nByte 00 hex, 0 decimal, 00000000 binary\n"
                 "Character: control code"},
        {0x0403, "Address 000403\nByte E9 hex, 233 decimal, 11101001 binary\nCharacter: é"},
        {0x0404, "Address 000404\nByte 7E hex, 126 decimal, 01111110 binary\nCharacter: ~"},
    };
    for (const auto& c : cases) {
        const QPoint cell = HexCellOf(c.address);
        EXPECT_EQ(Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole).toString(),
                  QString::fromUtf8(c.tip));
        EXPECT_EQ(Role(*form->StringGridASC, cell.x() - 1, cell.y(), Qt::ToolTipRole).toString(),
                  QString::fromUtf8(c.tip));
    }
    EXPECT_EQ(form->StringGridHex->Cell(1, 1), "**");
    EXPECT_EQ(Role(*form->StringGridHex, 1, 1, Qt::ToolTipRole).toString(),
              "no byte of the block here");
    EXPECT_EQ(Role(*form->StringGridASC, 15, 1, Qt::ToolTipRole).toString(),
              "no byte of the block here");
    // Headers and row labels have none.
    EXPECT_FALSE(
        form->StringGridHex->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

// A tooltip calls a byte a control code exactly where the grid draws a
// control mark for it (the one rule of ui/grid/ansi_charset.h).
TEST(ByteLookTest, TooltipsCallTheBytesTheGridsMarkControlCodes) {
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const auto byte = static_cast<std::uint8_t>(value);
        const QString character = ui::ByteToolTip(0, byte, ByteHistory{}).section('\n', 2, 2);
        EXPECT_EQ(character == QStringLiteral("Character: control code"), ui::IsControlByte(byte))
            << character.toStdString();
    }
    for (const int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(ui::ByteToolTip(0, static_cast<std::uint8_t>(undefined), ByteHistory{})
                      .section('\n', 2, 2),
                  QStringLiteral("Character: control code"));
    }
}

// The WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ByteLookTest, MarkedBackgroundsKeepTheTextReadableInLightAndDarkPalettes) {
    QPalette light(Qt::white);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    light.setColor(QPalette::LinkVisited, QColor(0xFF, 0x00, 0xFF));
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::LinkVisited, QColor(0xA0, 0x70, 0xE0));
    for (const QPalette& palette : {light, dark, QApplication::palette()}) {
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        const auto changed = ui::StoryBackground(palette, ByteStory::ChangedByRead);
        const auto edited = ui::StoryBackground(palette, ByteStory::EditedLocally);
        ASSERT_TRUE(changed && edited);
        EXPECT_FALSE(ui::StoryBackground(palette, ByteStory::Unchanged));
        EXPECT_GE(Contrast(text, changed->color()), 4.5) << text.name().toStdString();
        EXPECT_GE(Contrast(text, edited->color()), 4.5) << text.name().toStdString();
        // Both stand out from the plain cells and from each other.
        EXPECT_NE(changed->color(), base);
        EXPECT_NE(edited->color(), base);
        EXPECT_NE(changed->color(), edited->color());
    }
}

// --- Go to and find ------------------------------------------------------------------

TEST_F(WorkbenchTest, GoToMovesTheHexCursorToTheAddressAndTheCharacterCursorFollows) {
    Read("$FFF0", "40");
    const struct {
        const char* text;
        std::uint32_t address; // the block's own, unreduced
    } cases[] = {{"$FFF4", 0xFFF4},   {"65525", 0xFFF5}, {"$0005", 0x10005},
                 {"$10006", 0x10006}, {"-2", 0xFFFE},    {" $FFF0", 0xFFF0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        goToText = c.text;
        workbench.GoToAction()->trigger();
        const QPoint cell = HexCellOf(c.address);
        EXPECT_EQ(HexCursor(), cell);
        EXPECT_EQ(CharCursor(), QPoint(cell.x() - 1, cell.y()));
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheetEdit);
    }
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(WorkbenchTest, GoToRefusesAnAddressOutsideTheBlockOrNoNumberAndNothingMoves) {
    Read("$0401", "32");
    goToText = "$0410";
    workbench.GoToAction()->trigger();
    const QPoint start = HexCursor();
    const QPoint charStart = CharCursor();
    const struct {
        const char* text;
        const char* notice;
        const char* failure;
    } cases[] = {
        {"$0421", "Address $0421 is outside the block.", nullptr},
        {"1024", "Address $0400 is outside the block.", nullptr},
        // The block's first byte, at an odd address, is shown in no cell.
        {"$0401", "No cell shows address $0401.", nullptr},
        {"$04 10", nullptr, "'$04 10' is not a valid integer value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        notices.clear();
        failures.clear();
        goToText = c.text;
        workbench.GoToAction()->trigger();
        EXPECT_EQ(notices, c.notice ? std::vector<QString>{c.notice} : std::vector<QString>{});
        EXPECT_EQ(failures, c.failure ? std::vector<QString>{c.failure} : std::vector<QString>{});
        EXPECT_EQ(HexCursor(), start);
        EXPECT_EQ(CharCursor(), charStart);
    }
    // Cancelled: nothing at all.
    notices.clear();
    goToText.reset();
    workbench.GoToAction()->trigger();
    EXPECT_TRUE(notices.empty());
}

TEST_F(WorkbenchTest, FindGoesToTheFirstByteFromTheCursorInAddressOrderAndWrapsOnce) {
    Poke(0x0500, Bytes(64, 0x00));
    Poke(0x0507, Bytes{0x4A, 0x4B});
    Poke(0x0522, Bytes{0x4A, 0x4B});
    Read("$0500", "64");
    const struct {
        FindRequest request;
        std::uint32_t address;
    } requests[] = {
        {{u"4A 4B", false}, 0x0507}, {{u"4a4b", false}, 0x0507}, {{u"JK", true}, 0x0507}};
    for (const auto& r : requests) {
        SCOPED_TRACE(QString::fromStdU16String(r.request.pattern).toStdString());
        goToText = "$0500";
        workbench.GoToAction()->trigger();
        findRequest = r.request;
        workbench.FindAction()->trigger();
        EXPECT_EQ(HexCursor(), HexCellOf(r.address));
        // Find starts at the cursor's byte itself.
        workbench.FindAction()->trigger();
        EXPECT_EQ(HexCursor(), HexCellOf(r.address));
        EXPECT_EQ(lastOffered->pattern, r.request.pattern);
        // Find next goes on behind it, then wraps to the first one.
        workbench.FindNextAction()->trigger();
        EXPECT_EQ(HexCursor(), HexCellOf(0x0522));
        EXPECT_EQ(CharCursor(), HexCellOf(0x0522) - QPoint(1, 0));
        workbench.FindNextAction()->trigger();
        EXPECT_EQ(HexCursor(), HexCellOf(0x0507));
    }
    EXPECT_TRUE(notices.empty());
}

// In a block at an odd address the first cell of the first row shows no
// byte, so the character grid cannot step into its column on that row: a
// move of the workbench puts both cursors on the byte in one step.
TEST_F(WorkbenchTest, GoToAndFindPutBothCursorsOnTheByteInABlockAtAnOddAddress) {
    Poke(0x0A01, Bytes(64, 0x2E));
    // Each "Hello" starts in the first column of a row.
    for (const std::uint16_t at : {0x0A10, 0x0A30}) {
        Poke(at, Bytes{'H', 'e', 'l', 'l', 'o'});
    }
    Read("$0A01", "64");
    ASSERT_EQ(HexCellOf(0x0A10), QPoint(1, 2));
    const struct {
        const char* what;
        std::function<void()> move;
        std::uint32_t address;
    } cases[] = {
        {"Go to",
         [&] {
             goToText = "$0A10";
             workbench.GoToAction()->trigger();
         },
         0x0A10},
        {"Find",
         [&] {
             findRequest = FindRequest{u"Hello", true};
             workbench.FindAction()->trigger();
         },
         0x0A10},
        {"Find next", [&] { workbench.FindNextAction()->trigger(); }, 0x0A30},
        {"Go to the last byte",
         [&] {
             goToText = "$0A40";
             workbench.GoToAction()->trigger();
         },
         0x0A40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cursors on a byte of the first row, away from the first column.
        goToText = "$0A04";
        workbench.GoToAction()->trigger();
        ASSERT_EQ(CharCursor(), HexCellOf(0x0A04) - QPoint(1, 0));
        if (std::string_view(c.what) == "Find next") {
            goToText = "$0A11";
            workbench.GoToAction()->trigger();
        }
        c.move();
        const QPoint cell = HexCellOf(c.address);
        EXPECT_EQ(HexCursor(), cell);
        EXPECT_EQ(CharCursor(), cell - QPoint(1, 0));
        EXPECT_EQ(form->StringGridASC->Cell(CharCursor().x(), CharCursor().y()),
                  QString(QChar(char16_t{unit.Memory()[c.address]})));
    }
    EXPECT_TRUE(notices.empty());
    // The window's own linking is on again: a step in the hex grid takes the
    // character grid's cursor along.
    form->StringGridHex->SetRow(3);
    EXPECT_EQ(CharCursor(), QPoint(0, 3));
}

TEST_F(WorkbenchTest, FindTellsWhenNothingIsFoundAndNothingMoves) {
    Poke(0x0600, Bytes(32, 0x00));
    // Only the block's first byte, at an odd address, holds 0x99: no cell
    // shows it, so it is not found.
    unit.Memory()[0x0601] = 0x99;
    Read("$0601", "32");
    goToText = "$0610";
    workbench.GoToAction()->trigger();
    const QPoint start = HexCursor();
    const struct {
        FindRequest request;
        const char* notice;
    } cases[] = {
        {{u"99", false}, "The block does not hold the bytes \"99\"."},
        {{u"00 01", false}, "The block does not hold the bytes \"00 01\"."},
        {{u"zz", true}, "The block does not hold the text \"zz\"."},
        {{u"4A 4", false}, "\"4A 4\" is no row of hex bytes such as 4A 4B."},
        {{u"\u4E00", true}, "The character \u4E00 has no byte."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.request.pattern).toStdString());
        notices.clear();
        findRequest = c.request;
        workbench.FindAction()->trigger();
        EXPECT_EQ(notices, std::vector<QString>{QString::fromUtf8(c.notice)});
        EXPECT_EQ(HexCursor(), start);
    }
}

TEST_F(WorkbenchTest, FindNextWithoutAFindAsksWhatToFind) {
    Poke(0x0700, Bytes{0x00, 0x00, 0x12, 0x34});
    Read("$0700", "4");
    findRequest = FindRequest{u"12 34", false};
    workbench.FindNextAction()->trigger();
    EXPECT_EQ(HexCursor(), HexCellOf(0x0702));
}

TEST_F(WorkbenchTest, GoToAndFindByTheirShortcuts) {
    Poke(0x0800, Bytes(32, 0x00));
    Poke(0x0810, Bytes{0xAB});
    Poke(0x0818, Bytes{0xAB});
    Read("$0800", "32");
    Show();
    goToText = "$0805";
    QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(HexCursor(), HexCellOf(0x0805));
    findRequest = FindRequest{u"AB", false};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(HexCursor(), HexCellOf(0x0810));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(HexCursor(), HexCellOf(0x0818));
}

// The two kinds of the Find dialog are one stop of the Tab order, at the
// kind that is chosen.
TEST(FindDialogTest, TabFromThePatternLandsOnTheChosenKind) {
    enum class Choice { Offered, Click, Arrow }; // how the user ends up with the kind
    const struct {
        const char* what;
        bool offeredText;
        Choice choice;
        bool text; // the kind chosen then
    } cases[] = {
        {"hex offered", false, Choice::Offered, false},
        {"text offered", true, Choice::Offered, true},
        {"hex offered, text clicked", false, Choice::Click, true},
        {"text offered, hex clicked", true, Choice::Click, false},
        {"hex offered, arrow to text", false, Choice::Arrow, true},
        {"text offered, arrow to hex", true, Choice::Arrow, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TFindDialog dialog(FindRequest{u"4A", c.offeredText});
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QRadioButton* offered = c.offeredText ? dialog.TextButton() : dialog.HexButton();
        QRadioButton* other = c.offeredText ? dialog.HexButton() : dialog.TextButton();
        if (c.choice == Choice::Click) {
            other->click();
        } else if (c.choice == Choice::Arrow) {
            offered->setFocus();
            QTest::keyClick(offered, c.offeredText ? Qt::Key_Left : Qt::Key_Right);
            ASSERT_EQ(dialog.focusWidget(), other);
        }
        QRadioButton* chosen = c.text ? dialog.TextButton() : dialog.HexButton();
        dialog.PatternEdit()->setFocus();
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), chosen);
        // On from the kind: past the other kind, to the buttons; and back.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(qobject_cast<QPushButton*>(dialog.focusWidget()));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(dialog.focusWidget(), chosen);
        EXPECT_EQ(dialog.Request().pattern, u"4A");
        EXPECT_EQ(dialog.Request().text, c.text);
    }
}

// --- Copy ------------------------------------------------------------------------

TEST_F(WorkbenchTest, CopyTakesTheCursorCellOfTheFocusedGridOrTheWholeBlockAsADump) {
    Poke(0x0900, Bytes{0x41, 0x4A, 0x43, 0x44});
    Read("$0900", "4");
    Show();
    form->PageControl1->setCurrentWidget(form->TabSheetEdit);
    // The hex grid's cursor on the byte at 0x0901 (J), the first cell.
    form->StringGridHex->SetCol(1);
    form->StringGridHex->SetRow(1);
    QApplication::processEvents();
    for (auto [grid, text] :
         {std::pair{form->StringGridHex, QString("4A")}, {form->StringGridASC, QString("J")}}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        QApplication::clipboard()->clear();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), text);
    }
    // Ctrl+C typed nothing into the block.
    EXPECT_EQ(form->MemBlock->Data[1], 0x4A);

    workbench.CopyHexDumpAction()->trigger();
    const Bytes block{0x41, 0x4A, 0x43, 0x44};
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              blockfile::HexDumpText(0x0900, block));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("000900  41 4A 43 44"));
}

} // namespace
} // namespace zembrit::test
