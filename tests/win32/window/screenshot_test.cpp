// Pictures of each page of the Win32 window as it shows on the display,
// after a print of the default text and a read of the emulated unit's
// screen at $0100, as PNG files for the README and docs/using-the-window.md
// (docs/zembrit-win32-*.png). Each picture shows its own page (no two are
// alike), the status bar's "V1.0" below every page, and the Hex Edit page
// its hex grid with the cursor cell where the grid has it.
#include "tests/win32/window/png_file.h"
#include "tests/win32/window/window_fixture.h"

#include <algorithm>
#include <array>

namespace zembrit::test {
namespace {

// The window's client area as it shows on the screen, 8-bit RGB.
std::vector<std::uint8_t> Capture(HWND window, int& width, int& height) {
    RECT client;
    GetClientRect(window, &client);
    width = client.right;
    height = client.bottom;
    HDC windowDc = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<std::uint8_t> rgb;
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
        rgb.push_back(pixels[4 * i + 2]);
        rgb.push_back(pixels[4 * i + 1]);
        rgb.push_back(pixels[4 * i]);
    }
    SelectObject(memoryDc, old);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    return rgb;
}

// The window's client area, as the form gives it.
constexpr int kClientWidth = 626;
constexpr int kClientHeight = 325;

TEST_F(Win32WindowTest, ScreenshotsOfEveryPage) {
    Click(form->ButtonPrintPrint);
    ShowPage(1);
    SetText(form->EditReadAddress, "$0100");
    SetText(form->EditReadLength, "264");
    Click(form->ButtonReadRead);
    ASSERT_EQ(errors, std::vector<std::string>{});
    SetFocus(form->PageControl1);

    // The hex grid's cursor cell, in the window's client area: a point
    // inside it, off its text (the cell's right end, just below its top).
    const win32::TStringGrid& hexGrid = *form->StringGridHex;
    const RECT cursorCell = CellRect(hexGrid, hexGrid.Col(), hexGrid.Row());
    POINT cursorPoint{cursorCell.right - 2, cursorCell.top + 1};
    MapWindowPoints(hexGrid.Handle(), form->Handle(), &cursorPoint, 1);
    const auto pixelAt = [](const std::vector<std::uint8_t>& rgb, int width, POINT at) {
        const std::size_t i = 3 * static_cast<std::size_t>(at.y * width + at.x);
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    };
    RECT statusRect;
    GetWindowRect(form->StatusBar, &statusRect);
    MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&statusRect), 2);

    const char* names[] = {"print", "read", "hex-edit", "asc-text", "windows-nt"};
    std::array<std::vector<std::uint8_t>, 5> pictures;
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(names[page]);
        ShowPage(page);
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        int width = 0;
        int height = 0;
        const std::vector<std::uint8_t> rgb = Capture(form->Handle(), width, height);
        ASSERT_EQ(width, kClientWidth);
        ASSERT_EQ(height, kClientHeight);
        // The status bar's "V1.0" in the text colour, near its left end.
        const COLORREF text = GetSysColor(COLOR_BTNTEXT);
        bool statusText = false;
        for (int y = statusRect.top; y < statusRect.bottom && !statusText; ++y) {
            for (int x = 0; x < 40 && !statusText; ++x) {
                const std::size_t at = 3 * static_cast<std::size_t>(y * width + x);
                statusText = rgb[at] == GetRValue(text) && rgb[at + 1] == GetGValue(text) &&
                             rgb[at + 2] == GetBValue(text);
            }
        }
        EXPECT_TRUE(statusText);
        // The cursor cell in the highlight colour where the hex grid shows,
        // on its page only.
        EXPECT_EQ(pixelAt(rgb, width, cursorPoint) == GetSysColor(COLOR_HIGHLIGHT), page == 2);
        const std::string path =
            HostPath(ZEMBRIT_WIN32_SCREENSHOT_DIR) + "\\zembrit-win32-" + names[page] + ".png";
        CreateDirectoryA(HostPath(ZEMBRIT_WIN32_SCREENSHOT_DIR).c_str(), nullptr);
        EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
        pictures[static_cast<std::size_t>(page)] = rgb;
    }
    // Above the status bar, each page's picture differs from every other's;
    // the status bar's strip is the same in all.
    const std::size_t aboveStatus = 3 * static_cast<std::size_t>(statusRect.top) * kClientWidth;
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            if (pictures[a].size() != pictures[b].size()) {
                continue; // a size already failed above
            }
            EXPECT_FALSE(std::equal(pictures[a].begin(), pictures[a].begin() + aboveStatus,
                                    pictures[b].begin()))
                << names[a] << " and " << names[b];
            EXPECT_TRUE(std::equal(pictures[a].begin() + aboveStatus, pictures[a].end(),
                                   pictures[b].begin() + aboveStatus))
                << names[a] << " and " << names[b];
        }
    }
}

} // namespace
} // namespace zembrit::test
