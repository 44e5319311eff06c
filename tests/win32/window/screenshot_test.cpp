// Pictures of each page of the Win32 window as it shows on the display,
// after a print of the default text and a read of the emulated unit's
// screen at $0100, as PNG files for the README and docs/using-the-window.md
// (docs/zembrit-win32-*.png).
#include "tests/win32/window/png_file.h"
#include "tests/win32/window/window_fixture.h"

#include <set>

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

TEST_F(Win32WindowTest, ScreenshotsOfEveryPage) {
    Click(form->ButtonPrintPrint);
    ShowPage(1);
    SetText(form->EditReadAddress, "$0100");
    SetText(form->EditReadLength, "264");
    Click(form->ButtonReadRead);
    ASSERT_EQ(errors, std::vector<std::string>{});
    SetFocus(form->PageControl1);

    const char* names[] = {"print", "read", "hex-edit", "asc-text", "windows-nt"};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(names[page]);
        ShowPage(page);
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        int width = 0;
        int height = 0;
        const std::vector<std::uint8_t> rgb = Capture(form->Handle(), width, height);
        ASSERT_EQ(width, 626);
        ASSERT_EQ(height, 325);
        // A drawn page: the face colour, text and bevels, not one flat colour.
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            colours.insert(static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
        }
        EXPECT_GE(colours.size(), 3u);
        // The status bar's "V1.0" in the text colour, near its left end.
        const COLORREF text = GetSysColor(COLOR_BTNTEXT);
        bool statusText = false;
        for (int y = 306; y < 325 && !statusText; ++y) {
            for (int x = 0; x < 40 && !statusText; ++x) {
                const std::size_t at = 3 * static_cast<std::size_t>(y * width + x);
                statusText = rgb[at] == GetRValue(text) && rgb[at + 1] == GetGValue(text) &&
                             rgb[at + 2] == GetBValue(text);
            }
        }
        EXPECT_TRUE(statusText);
        const std::string path =
            HostPath(ZEMBRIT_WIN32_SCREENSHOT_DIR) + "\\zembrit-win32-" + names[page] + ".png";
        CreateDirectoryA(HostPath(ZEMBRIT_WIN32_SCREENSHOT_DIR).c_str(), nullptr);
        EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
    }
}

} // namespace
} // namespace zembrit::test
