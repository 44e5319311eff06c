// The real error box: modal, the message and a full stop, the critical icon,
// one OK button and the application title; the window works afterwards.
#include "tests/ui/window/window_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace zembrit::test {
namespace {

// Provokes a port time-out from the Print button and inspects the error dialog that opens. The
// dialog holds up the click until it is closed, so a timer queued beforehand has to run while it
// is open, record its properties and press OK. A separate table test checks the message text
// without a window.
struct SeenBox {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
    bool okButton = false;
    bool modal = false;
};

// Closes the next message box once it shows, noting what it held.
void CloseNextBox(std::vector<SeenBox>& seen) {
    // The zero delay runs the lambda at the next pass of an event loop, here the one that serves
    // the open box. It holds seen by reference, so the vector must still exist when the timer
    // fires.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        seen.push_back({box->text(), box->windowTitle(), box->icon(), box->buttons().size(),
                        box->button(QMessageBox::Ok) != nullptr, box->isModal()});
        box->button(QMessageBox::Ok)->click();
    });
}

class ErrorBoxTest : public WindowTest {
protected:
    ErrorBoxTest() { form->SetErrorReporter(ui::ShowErrorBox); }
};

TEST_F(ErrorBoxTest, TimeOutShowsInAModalCriticalBoxTitledZembrit) {
    form->show();
    // With no answers allowed, the print times out.
    unit.SetSilentAfterAnswers(0);
    std::vector<SeenBox> seen;
    CloseNextBox(seen);
    form->ButtonPrintPrint->click();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Error waiting for port response.");
    EXPECT_EQ(seen[0].title, "Zembrit");
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].buttons, 1);
    EXPECT_TRUE(seen[0].okButton);
    EXPECT_TRUE(seen[0].modal);

    // The window goes on as before.
    form->activateWindow();
    unit.SetSilentAfterAnswers(std::nullopt);
    form->EditPrintString->setText("AFTER THE BOX");
    form->ButtonPrintPrint->click();
    // Column 5 and row 5 are the form's default position, and the text is 13 characters long.
    EXPECT_EQ(unit.ScreenRow(5).substr(5, 13), "AFTER THE BOX");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ErrorBoxTextTest, AddsAFullStopToAUtf8OrAn8BitMessage) {
    struct Case {
        std::string_view message;
        QString text;
    };
    const Case cases[] = {
        {"Ends in a stop.", "Ends in a stop.."},
        {"'\xC3\xA9' is not a valid integer value",
         QString::fromUtf8("'\xC3\xA9' is not a valid integer value.")},
        {"byte \xE9", QString::fromLatin1("byte \xE9.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message));
        EXPECT_EQ(ui::ErrorBoxText(c.message), c.text);
    }
}

} // namespace
} // namespace zembrit::test
