// The window's --trace: the window started as the program starts it
// (RunWindow, offscreen, on the emulated unit) in a process of its own, a
// Read clicked, the window closed; the trace file then holds the exchange.
//
// The process is this test program again, started with kRunWindowAndRead
// first: its main then runs the window instead of the tests (a process has
// one QApplication, and the tests' is made before any test runs).
#include "tests/ui/window/window_run.h"

#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "ui/Unit1.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrit::test {

namespace {

bool runningWindow = false;

// Called as the window's QApplication is made: once the message loop runs,
// reads 16 bytes from $C000 and closes the window. A failure is written to
// standard error and ends the run with status 99, so that no box waits.
void ReadOnceAndClose() {
    if (!runningWindow) {
        return;
    }
    QTimer::singleShot(0, [] {
        ui::TForm1* form = ui::Form1;
        if (form == nullptr) {
            std::fputs("no window\n", stderr);
            std::_Exit(99);
        }
        form->SetErrorReporter([](QWidget*, const QString& text) {
            std::fprintf(stderr, "error box: %s\n", text.toUtf8().constData());
            std::_Exit(99);
        });
        form->EditReadAddress->setText("$C000");
        form->EditReadLength->setText("16");
        form->ButtonReadRead->click();
        form->close();
    });
}

Q_COREAPP_STARTUP_FUNCTION(ReadOnceAndClose)

} // namespace

int RunWindowAndRead(int argc, char** argv) {
    runningWindow = true;
    return ui::RunWindow(argc, argv);
}

namespace {

// Runs this program as the window with `args`; returns its wait status.
int RunWindowProcess(const std::vector<std::string>& args) {
    std::vector<std::string> line = {"/proc/self/exe", kRunWindowAndRead, "zembrit"};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : line) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return status;
}

TEST(WindowTrace, AReadOfTheWindowIsInTheTraceOnceTheWindowIsClosed) {
    const TempFolder folder;
    const auto trace = folder / "window.trace";
    const int status = RunWindowProcess(
        {"--port", "emulated", "--trace", trace.string(), "-platform", "offscreen"});
    const std::string text = ReadFile(trace);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The whole exchange of the Read, in order: the synchronisation, the
    // command with its parameters, the pause, the acknowledgement, every byte.
    const std::vector<std::string> steps = {"# synchronising\n", "# pause of 500 ms\n",
                                            "# acknowledgement\n", "# data byte 1 of 16\n",
                                            "# data byte 16 of 16\n"};
    std::size_t from = 0;
    for (const auto& step : steps) {
        const auto at = text.find(step, from);
        EXPECT_NE(at, std::string::npos) << step << "in:\n" << text;
        if (at != std::string::npos) {
            from = at + step.size();
        }
    }
    EXPECT_EQ(text.find("# data byte 17"), std::string::npos) << text;
    EXPECT_EQ(text.find("# synchronising\n", text.find("# synchronising\n") + 1), std::string::npos)
        << "one command, one exchange";
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "no line cut off";
}

} // namespace
} // namespace zembrit::test
