// A picture of each page after a print and a read on the emulated unit, for
// the README and docs/using-the-window.md (docs/zembrit-*.png). The pictures go
// to ZEMBRIT_SCREENSHOT_DIR (the build folder).
#include "tests/ui/window/window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

namespace zembrit::test {
namespace {

using ScreenshotTest = WindowTest;

TEST_F(ScreenshotTest, EachPageRendersAtTheWindowsSize) {
    form->setWindowTitle("Win Zembrit (emulated remote unit)");
    form->ButtonPrintPrint->click();
    form->EditReadAddress->setText("$0100");
    form->EditReadLength->setText("264");
    form->ButtonReadRead->click();
    ASSERT_TRUE(errors.empty());
    form->show();

    const QString dir = QStringLiteral(ZEMBRIT_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    const std::pair<QWidget*, const char*> pages[] = {{form->TabSheetPrint, "print"},
                                                      {form->TabSheetRead, "read"},
                                                      {form->TabSheetEdit, "hex-edit"},
                                                      {form->TabSheetText, "asc-text"},
                                                      {form->TabSheetNT, "windows-nt"}};
    for (const auto& [page, name] : pages) {
        SCOPED_TRACE(name);
        form->PageControl1->setCurrentWidget(page);
        QApplication::processEvents();
        const QImage image = form->grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), form->size() * image.devicePixelRatio());
        // Something is drawn: more than one colour in the picture.
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 3) {
            for (int x = 0; x < image.width() && !varied; x += 3) {
                varied = image.pixel(x, y) != first;
            }
        }
        EXPECT_TRUE(varied);
        EXPECT_TRUE(image.save(QDir(dir).filePath(QString("zembrit-%1.png").arg(name))));
    }
}

} // namespace
} // namespace zembrit::test
