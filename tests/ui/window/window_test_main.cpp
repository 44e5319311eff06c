// The window tests' main: one QApplication for the program run, offscreen
// unless the environment chooses a platform, titled and with fonts as the
// program sets them up. Qt's warnings are kept so tests can check them.
// Started with kRunWindowAndRead first, it runs the window instead.
#include "tests/ui/window/qt_messages.h"
#include "tests/ui/window/window_run.h"
#include "ui/error_box.h"
#include "ui/form_fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

namespace zembrit::test {

namespace {
std::mutex messagesMutex;
std::vector<QString> messages;
QtMessageHandler previousHandler = nullptr;

void KeepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        const std::lock_guard lock(messagesMutex);
        messages.push_back(text);
    }
    if (previousHandler) {
        previousHandler(type, context, text);
    }
}
} // namespace

std::vector<QString> QtWarnings() {
    const std::lock_guard lock(messagesMutex);
    return messages;
}

void ClearQtWarnings() {
    const std::lock_guard lock(messagesMutex);
    messages.clear();
}

} // namespace zembrit::test

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], zembrit::test::kRunWindowAndRead) == 0) {
        return zembrit::test::RunWindowAndRead(argc - 1, argv + 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    zembrit::test::previousHandler = qInstallMessageHandler(zembrit::test::KeepMessage);
    QApplication application(argc, argv);
    QApplication::setApplicationName(zembrit::ui::kApplicationTitle);
    zembrit::ui::InstallFontSubstitutes();
    return RUN_ALL_TESTS();
}
