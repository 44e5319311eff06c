// A picture of each page after a print and a read on the emulated unit, for
// the README and docs/using-the-window.md (docs/zembrit-*.png), each showing
// its page. The pictures go to ZEMBRIT_SCREENSHOT_DIR (the build folder).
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
        // The picture shows the page's controls: where the page stands, the
        // window's picture is the page's controls drawn on the page's face
        // (the colour of its bottom right corner, where no control stands).
        const QImage window = image.convertToFormat(QImage::Format_RGB32);
        const QRect place(page->mapTo(form.get(), QPoint(0, 0)), page->size());
        ASSERT_TRUE(window.rect().contains(place));
        const QImage shown = window.copy(place);
        QImage controls(page->size(), QImage::Format_RGB32);
        controls.fill(shown.pixel(shown.width() - 1, shown.height() - 1));
        page->render(&controls, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(shown, controls);
        // And the page is no blank face.
        EXPECT_NE(controls, [&] {
            QImage face(controls.size(), QImage::Format_RGB32);
            face.fill(controls.pixel(controls.width() - 1, controls.height() - 1));
            return face;
        }());
        EXPECT_TRUE(image.save(QDir(dir).filePath(QString("zembrit-%1.png").arg(name))));
    }
}

} // namespace
} // namespace zembrit::test
