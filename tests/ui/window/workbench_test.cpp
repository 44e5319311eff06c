// The memory workbench in the Qt window, against the emulated remote unit:
// that its actions, shortcuts, context menu, dialogs and clipboard reach the
// shared flows (window/workbench_flows.h, tested in full in tests/window) and
// that what they give comes back into the grids, the boxes and the files: the
// block's actions enabled by a successful Read, Save, the colours and
// tooltips of changed and edited bytes, Go to, Find and Find next through the
// hex grid's cursor, and Copy.
#include "tests/ui/window/window_fixture.h"

#include "blockfile/block_file.h"
#include "blockfile/hex_dump.h"
#include "platform/exception.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "ui/workbench/byte_look.h"
#include "ui/workbench/find_dialog.h"
#include "ui/workbench/workbench.h"
#include "window/byte_marks.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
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
    // Each action under one kind of fault, the kinds in turn: what each kind
    // shows is the shared rule's (window/error_text.h).
    std::size_t next = 0;
    for (const Action& action : actions) {
        const Kind& kind = kinds[next++ % std::size(kinds)];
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

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::string FileText(const QString& name) {
    return ReadFile(name.toStdString());
}

TEST_F(WorkbenchTest, SaveWritesTheShownBlockWithItsEditsInTheFormatOfTheExtension) {
    const TempFolder dir;
    Bytes block(16);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(0x30 + i);
    }
    Poke(0x0100, block);
    Read("$0100", "16");
    ASSERT_TRUE(errors.empty());
    const QPoint cell = HexCellOf(0x0103);
    form->StringGridHexSetEditText(cell.x(), cell.y(), "7F");
    block[3] = 0x7F;
    saveName = PathText(dir / "block.hex");
    workbench.SaveAction()->trigger();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(FileText(saveName),
              blockfile::EncodeBlock(blockfile::BlockFormat::IntelHex, 0x0100, block));
}

TEST_F(WorkbenchTest, SaveByItsShortcutAndNotWhenCancelled) {
    const TempFolder dir;
    Read("$0100", "16");
    Show();
    saveName = PathText(dir / "shortcut.bin");
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(FileText(saveName).size(), 16U);

    saveName.clear();
    workbench.SaveAction()->trigger();
    EXPECT_EQ(QDir(PathText(dir.Path())).entryList(QDir::Files), QStringList{"shortcut.bin"});
    EXPECT_TRUE(failures.empty());
}

TEST_F(WorkbenchTest, AFileThatCannotBeWrittenIsReportedInTheErrorBox) {
    const TempFolder dir;
    Read("$0100", "16");
    saveName = PathText(dir / "no such folder" / "block.bin");
    workbench.SaveAction()->trigger();
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_TRUE(failures[0].endsWith(".")) << failures[0].toStdString();
    EXPECT_FALSE(failures[0].startsWith("Internal error")) << failures[0].toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_TRUE(errors.empty());
}

// A good Read of 32 bytes at 0x0100, then a Read at 0x2000 that fails after
// five data bytes: the grids still show the first block, while the window's
// block holds the failed read's first bytes. The workbench works on what the
// grids show.
TEST_F(WorkbenchTest, AfterAFailedReadTheWorkbenchWorksOnTheBytesTheGridsShow) {
    Bytes shown(32);
    Bytes failed(32);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i] = static_cast<std::uint8_t>(0x40 + i);
        failed[i] = static_cast<std::uint8_t>(0xC0 + i);
    }
    Poke(0x0100, shown);
    Poke(0x2000, failed);
    Read("$0100", "32");
    unit.SetStopAfterDataBytes(5);
    Read("$2000", "32");
    unit.SetStopAfterDataBytes(std::nullopt);
    ASSERT_EQ(errors.size(), 1U);
    ASSERT_EQ(form->MemBlock->Data[2], failed[2]);

    const QPoint cell = HexCellOf(0x0102);
    EXPECT_EQ(Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole).toString(),
              ui::ByteToolTip(0x0102, shown[2], ByteHistory{}));
    workbench.CopyHexDumpAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              blockfile::HexDumpText(0x0100, shown));

    // A real edit is one against the byte the grids showed.
    form->StringGridHexSetEditText(cell.x(), cell.y(), "7F");
    EXPECT_TRUE(Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole)
                    .toString()
                    .endsWith("\nedited, was 42 at the read"));
    const QPoint neighbour = HexCellOf(0x0103);
    EXPECT_FALSE(Marked(*form->StringGridHex, neighbour.x(), neighbour.y()));
    const TempFolder dir;
    saveName = PathText(dir / "block.bin");
    workbench.SaveAction()->trigger();
    Bytes edited = shown;
    edited[2] = 0x7F;
    EXPECT_EQ(FileText(saveName), std::string(edited.begin(), edited.end()));
}

// --- Colours and tooltips ------------------------------------------------------------

// The background that a grid's cell is drawn with: none for a plain cell.
std::optional<QColor> Background(ui::TStringGrid& grid, int col, int row) {
    const QVariant brush = grid.model()
                               ->index(row - grid.FixedRows(), col - grid.FixedCols())
                               .data(Qt::BackgroundRole);
    if (!brush.isValid()) {
        return std::nullopt;
    }
    return brush.value<QBrush>().color();
}

// The colour that the workbench's marks give a byte of `story` in `grid`.
QColor MarkColour(const ui::TStringGrid& grid, ByteStory story) {
    const auto brush = ui::StoryBackground(grid.palette(), story);
    return brush ? brush->color() : QColor();
}

TEST_F(WorkbenchTest, ASecondReadMarksAChangedByteInBothGridsUntilTheNextRead) {
    Poke(0x0200, Bytes(32, 0x11));
    Read("$0200", "32");
    const QPoint cell = HexCellOf(0x021E);
    EXPECT_FALSE(Marked(*form->StringGridHex, cell.x(), cell.y())) << "nothing to compare with";
    unit.Memory()[0x021E] = 0x22;
    Read("$0200", "32");
    ASSERT_TRUE(errors.empty());

    for (auto [grid, col] :
         {std::pair{form->StringGridHex, cell.x()}, {form->StringGridASC, cell.x() - 1}}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(Background(*grid, col, cell.y()), MarkColour(*grid, ByteStory::ChangedByRead));
        EXPECT_FALSE(Marked(*grid, col - 1, cell.y())) << "an unchanged neighbour";
        EXPECT_TRUE(Role(*grid, col, cell.y(), Qt::ToolTipRole)
                        .toString()
                        .endsWith("\nwas 11 at the previous read"));
    }
    EXPECT_EQ(form->StringGridHex->Cell(cell.x(), cell.y()), "22");

    // A third read of the same block: nothing changed since the second.
    Read("$0200", "32");
    EXPECT_FALSE(Marked(*form->StringGridHex, cell.x(), cell.y()));
}

TEST_F(WorkbenchTest, ALocalEditIsDrawnInItsOwnColourUntilTheNextRead) {
    Poke(0x0300, Bytes(32, 0x41));
    Read("$0300", "32");
    unit.Memory()[0x0301] = 0x42;
    Read("$0300", "32");
    const QPoint changedCell = HexCellOf(0x0301);
    ASSERT_TRUE(Marked(*form->StringGridHex, changedCell.x(), changedCell.y()));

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
            EXPECT_EQ(Background(*grid, col, cell.y()),
                      MarkColour(*grid, ByteStory::EditedLocally));
            EXPECT_TRUE(Role(*grid, col, cell.y(), Qt::ToolTipRole)
                            .toString()
                            .endsWith("\nedited, was " + was + " at the read"));
        }
    }
    EXPECT_EQ(form->StringGridHex->Cell(edited.x(), edited.y()), "78");
    EXPECT_EQ(form->StringGridASC->Cell(edited.x() - 1, edited.y()), "x");

    Read("$0300", "32");
    EXPECT_FALSE(Marked(*form->StringGridHex, edited.x(), edited.y()));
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

// Both grids show the shared tooltip of a byte in the window's character set;
// a placeholder shows its own, and headers none.
TEST_F(WorkbenchTest, TooltipsSayWhatTheByteIsOverBothGridsAndNothingOverAPlaceholder) {
    Poke(0x0401, Bytes{0x4A, 0x00, 0xE9, 0x7E});
    // An odd address: the first cell shows no byte.
    Read("$0401", "4");
    const QPoint cell = HexCellOf(0x0403);
    const QString tip = QString::fromUtf8(
        "Address 000403\nByte E9 hex, 233 decimal, 11101001 binary\nCharacter: é");
    EXPECT_EQ(Role(*form->StringGridHex, cell.x(), cell.y(), Qt::ToolTipRole).toString(), tip);
    EXPECT_EQ(Role(*form->StringGridASC, cell.x() - 1, cell.y(), Qt::ToolTipRole).toString(), tip);
    EXPECT_EQ(form->StringGridHex->Cell(1, 1), "**");
    EXPECT_EQ(Role(*form->StringGridHex, 1, 1, Qt::ToolTipRole).toString(),
              "no byte of the block here");
    EXPECT_EQ(Role(*form->StringGridASC, 15, 1, Qt::ToolTipRole).toString(),
              "no byte of the block here");
    // Headers and row labels have none.
    EXPECT_FALSE(
        form->StringGridHex->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

// The window takes the marks' accents from its palette: the highlight for a
// changed byte, the link colour for an edited one, mixed into the grid's base
// colour by the shared rule.
TEST(ByteLookTest, MarkedBackgroundsMixThePalettesAccentsIntoItsBase) {
    const auto rgb = [](const QColor& c) {
        return window::workbench::Rgb{static_cast<std::uint8_t>(c.red()),
                                      static_cast<std::uint8_t>(c.green()),
                                      static_cast<std::uint8_t>(c.blue())};
    };
    for (const QPalette& palette : {LightPalette(), DarkPalette(), QApplication::palette()}) {
        const auto base = rgb(palette.color(QPalette::Active, QPalette::Base));
        const struct {
            ByteStory story;
            QPalette::ColorRole accent;
        } cases[] = {{ByteStory::ChangedByRead, QPalette::Highlight},
                     {ByteStory::EditedLocally, QPalette::LinkVisited}};
        for (const auto& c : cases) {
            const auto brush = ui::StoryBackground(palette, c.story);
            ASSERT_TRUE(brush);
            const auto wanted = window::workbench::MarkBackground(
                base, rgb(palette.color(QPalette::Active, c.accent)));
            EXPECT_EQ(rgb(brush->color()), wanted)
                << palette.color(QPalette::Base).name().toStdString();
        }
        EXPECT_FALSE(ui::StoryBackground(palette, ByteStory::Unchanged));
    }
}

// --- Go to and find ------------------------------------------------------------------

TEST_F(WorkbenchTest, GoToMovesBothCursorsOnTheHexEditPageOrTellsWhyNot) {
    Read("$FFF0", "40");
    goToText = "$0005"; // past 0xFFFF: the block's byte at 0x10005
    workbench.GoToAction()->trigger();
    const QPoint cell = HexCellOf(0x10005);
    EXPECT_EQ(HexCursor(), cell);
    EXPECT_EQ(CharCursor(), QPoint(cell.x() - 1, cell.y()));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheetEdit);
    EXPECT_TRUE(notices.empty());

    const struct {
        std::optional<QString> text; // none: cancelled
        const char* notice;
        const char* failure;
    } refused[] = {
        {"$0100", "Address $0100 is outside the block.", nullptr},
        {"$04 10", nullptr, "'$04 10' is not a valid integer value."},
        {std::nullopt, nullptr, nullptr},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text.value_or("cancelled").toStdString());
        notices.clear();
        failures.clear();
        goToText = c.text;
        workbench.GoToAction()->trigger();
        EXPECT_EQ(notices, c.notice ? std::vector<QString>{c.notice} : std::vector<QString>{});
        EXPECT_EQ(failures, c.failure ? std::vector<QString>{c.failure} : std::vector<QString>{});
        EXPECT_EQ(HexCursor(), cell);
        EXPECT_EQ(CharCursor(), QPoint(cell.x() - 1, cell.y()));
    }
}

TEST_F(WorkbenchTest, FindAndFindNextMoveBothCursorsOrTellWhyNot) {
    Poke(0x0500, Bytes(64, 0x00));
    Poke(0x0507, Bytes{0x4A, 0x4B});
    Poke(0x0522, Bytes{0x4A, 0x4B});
    Read("$0500", "64");
    findRequest = FindRequest{u"JK", true};
    workbench.FindAction()->trigger();
    EXPECT_EQ(HexCursor(), HexCellOf(0x0507));
    EXPECT_EQ(CharCursor(), HexCellOf(0x0507) - QPoint(1, 0));
    workbench.FindNextAction()->trigger();
    EXPECT_EQ(HexCursor(), HexCellOf(0x0522));
    EXPECT_EQ(CharCursor(), HexCellOf(0x0522) - QPoint(1, 0));
    workbench.FindNextAction()->trigger();
    EXPECT_EQ(HexCursor(), HexCellOf(0x0507)) << "wraps once";
    EXPECT_TRUE(notices.empty());

    // The dialog offers the last request; one that the block does not hold
    // moves nothing.
    findRequest = FindRequest{u"4A 4C", false};
    workbench.FindAction()->trigger();
    ASSERT_TRUE(lastOffered);
    EXPECT_EQ(lastOffered->pattern, u"JK");
    EXPECT_TRUE(lastOffered->text);
    EXPECT_EQ(notices, std::vector<QString>{"The block does not hold the bytes \"4A 4C\"."});
    EXPECT_EQ(HexCursor(), HexCellOf(0x0507));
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cursors on a byte of the first row, away from the first column.
        goToText = "$0A04";
        workbench.GoToAction()->trigger();
        ASSERT_EQ(CharCursor(), HexCellOf(0x0A04) - QPoint(1, 0));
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
