// Times what a user of the Qt window waits for, with the real window on the
// emulated unit (answering at once, the protocol's pauses replaced, so each
// figure is what the window costs beyond them):
//   - a Read click of 34,001 bytes with the Hex Edit page in front until both
//     grids are painted;
//   - one page of scrolling in the hex grid (PageDown) until painted;
//   - Ctrl+End from the top of a block of 33,999 bytes until painted;
//   - the start-up until the window's first paint, against a minimal Qt
//     window (a QWidget holding a QLabel) started by the same harness.
// The page and Ctrl+End are timed twice: repeated in one process, and as the
// first such move after a Read in a fresh process, where the glyphs and cell
// texts that no earlier paint drew are laid out and rendered for the first
// time. Every fresh-process figure and the start-up come from child processes
// of this program; a start-up runs from just before the child is spawned
// until the end of the event that painted its window ("settled": until a
// pass of the event loop after it finds nothing to do).
//
// A plain program, like the Win32 window's: each figure is the median of its
// runs, in milliseconds, by the monotonic clock. The platform is the one
// QT_QPA_PLATFORM names, offscreen when it names none.
//
// qt_read_click [runs]   (default and least 15)
#include "bench/support/median_timing.h"
#include "bench/support/paint_counter.h"
#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "ui/Unit1.h"
#include "ui/form_fonts.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace zembrit;
using bench::Median;
using bench::Now;
using bench::PaintCounter;
using bench::Time;

constexpr int kReadLength = 34001;
// A block whose last row is a partial one, as the Ctrl+End figure is given for.
constexpr int kEndBlockLength = 33999;

// The application, noting when an event that painted a watched widget ends.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    // Set while an event paints the widget; the end of the outermost event
    // that did is `paintedAt`.
    QWidget* watched = nullptr;
    double paintedAt = 0.0;

    bool notify(QObject* receiver, QEvent* event) override {
        ++depth_;
        if (receiver == watched && event->type() == QEvent::Paint) {
            painting_ = true;
        }
        const bool result = QApplication::notify(receiver, event);
        if (--depth_ == 0 && painting_) {
            painting_ = false;
            if (paintedAt == 0.0) {
                paintedAt = Now();
            }
        }
        return result;
    }

private:
    int depth_ = 0;
    bool painting_ = false;
};

// The window on its own emulated unit.
struct Window {
    std::shared_ptr<emulator::RemoteUnit> unit = [] {
        auto made = std::make_shared<emulator::RemoteUnit>();
        made->SetAnswerDelay(0);
        return made;
    }();
    platform::Machine machine{
        std::make_unique<emulator::EmulatedPort>(unit, platform::kDefaultPortBase),
        [](std::uint32_t) {}};
    ui::TForm1 form{machine};
    PaintCounter hexPaints;
    PaintCounter charPaints;
    QString failure;

    Window() {
        form.SetErrorReporter([this](QWidget*, const QString& text) { failure = text; });
        form.setWindowTitle(QStringLiteral("Win Zembrit"));
    }

    void Watch() {
        form.StringGridHex->viewport()->installEventFilter(&hexPaints);
        form.StringGridASC->viewport()->installEventFilter(&charPaints);
    }

    void PrepareRead(int length) {
        form.EditReadAddress->setText(QStringLiteral("0"));
        form.EditReadLength->setText(QString::number(length));
        form.PageControl1->setCurrentWidget(form.TabSheetEdit);
    }

    // Runs `action`, then the events it queued (the paints among them), and
    // checks that both grids were painted.
    void Painted(const std::function<void()>& action, bool both = true) {
        const int hexBefore = hexPaints.paints;
        const int charBefore = charPaints.paints;
        action();
        QApplication::processEvents();
        if (!failure.isEmpty()) {
            throw std::runtime_error(failure.toStdString());
        }
        if (hexPaints.paints == hexBefore || (both && charPaints.paints == charBefore)) {
            throw std::runtime_error("a grid was left unpainted");
        }
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(form.StringGridHex, &press);
        QApplication::sendEvent(form.StringGridHex, &release);
    }

    void ToTop() {
        form.StringGridHex->SetTopRow(1);
        form.StringGridHex->SetCol(1);
        form.StringGridHex->SetRow(1);
        QApplication::processEvents();
    }
};

void Settle() {
    QApplication::processEvents();
}

// --- child processes ------------------------------------------------------------

// Prints one figure for the parent.
int Report(double value) {
    std::printf("%.6f\n", value);
    return 0;
}

// Shows `window` and runs the events until the end of the one that painted it;
// prints the clock then, and once the events queued by then have run.
int ShowUntilPainted(TimedApplication& application, QWidget& window) {
    application.watched = &window;
    window.show();
    while (application.paintedAt == 0.0) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Until a pass of the event loop finds nothing to do.
    for (int pass = 0;
         pass < 100 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
         ++pass) {
    }
    const double settled = Now();
    std::printf("%.6f %.6f\n", application.paintedAt, settled);
    return 0;
}

int StartMinimal(TimedApplication& application) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Win Zembrit"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("V1.0"), &window));
    window.resize(680, 480);
    return ShowUntilPainted(application, window);
}

int StartWindow(TimedApplication& application) {
    ui::InstallFontSubstitutes();
    Window window;
    return ShowUntilPainted(application, window.form);
}

// A Read of the block, then one timed move of the hex grid, the first one of
// the process.
int FirstMove(bool end) {
    ui::InstallFontSubstitutes();
    Window window;
    window.PrepareRead(kEndBlockLength);
    window.form.show();
    Settle();
    window.Watch();
    window.Painted([&] { window.form.ButtonReadRead->click(); });
    window.form.StringGridHex->setFocus();
    Settle();
    const double start = Now();
    window.Painted([&] {
        if (end) {
            window.Key(Qt::Key_End, Qt::ControlModifier);
        } else {
            window.Key(Qt::Key_PageDown);
        }
    });
    return Report(Now() - start);
}

int RunChild(TimedApplication& application, const std::string& what) {
    if (what == "minimal") {
        return StartMinimal(application);
    }
    if (what == "window") {
        return StartWindow(application);
    }
    if (what == "first-page") {
        return FirstMove(false);
    }
    if (what == "first-end") {
        return FirstMove(true);
    }
    throw std::invalid_argument("unknown child: " + what);
}

// Runs this program as the child `what` and returns the numbers it printed
// and the clock just before it was spawned.
std::vector<double> Spawn(const std::string& what, double& spawnedAt) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string self = "/proc/self/exe";
    std::string flag = "--child";
    std::string name = what;
    char* argv[] = {self.data(), flag.data(), name.data(), nullptr};
    pid_t child = 0;
    spawnedAt = Now();
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("the child could not be started");
    }
    std::string out;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("reading the child failed");
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the child " + what + " failed");
    }
    std::vector<double> numbers;
    const char* at = out.c_str();
    char* next = nullptr;
    for (double value = std::strtod(at, &next); next != at; value = std::strtod(at, &next)) {
        numbers.push_back(value);
        at = next;
    }
    return numbers;
}

struct StartUp {
    double painted;
    double settled;
};

// Medians of the start-up of the child `what`, `runs` times.
StartUp TimeStartUp(const std::string& what, int runs) {
    std::vector<double> painted;
    std::vector<double> settled;
    for (int i = 0; i < runs; ++i) {
        double spawnedAt = 0.0;
        const std::vector<double> times = Spawn(what, spawnedAt);
        if (times.size() != 2) {
            throw std::runtime_error("the child " + what + " printed no times");
        }
        painted.push_back(times[0] - spawnedAt);
        settled.push_back(times[1] - spawnedAt);
    }
    return {Median(painted), Median(settled)};
}

// Median of the one figure of the child `what`, `runs` times.
double TimeChild(const std::string& what, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double spawnedAt = 0.0;
        const std::vector<double> figure = Spawn(what, spawnedAt);
        if (figure.size() != 1) {
            throw std::runtime_error("the child " + what + " printed no figure");
        }
        times.push_back(figure[0]);
    }
    return Median(times);
}

// --- the parent --------------------------------------------------------------------

int RunAll(int runs) {
    ui::InstallFontSubstitutes();
    Window window;
    window.PrepareRead(kReadLength);
    window.form.show();
    Settle();
    window.Watch();
    const double read =
        Time(runs, Settle, [&] { window.Painted([&] { window.form.ButtonReadRead->click(); }); });

    window.PrepareRead(kEndBlockLength);
    window.Painted([&] { window.form.ButtonReadRead->click(); });
    ui::TStringGrid& hex = *window.form.StringGridHex;
    hex.setFocus();
    window.ToTop();
    const double page = Time(
        runs,
        [&] {
            Settle();
            if (hex.TopRow() > hex.RowCount() - 80) {
                window.ToTop();
            }
        },
        [&] { window.Painted([&] { window.Key(Qt::Key_PageDown); }); });
    const double end = Time(
        runs, [&] { window.ToTop(); },
        [&] { window.Painted([&] { window.Key(Qt::Key_End, Qt::ControlModifier); }); });

    const double firstPage = TimeChild("first-page", runs);
    const double firstEnd = TimeChild("first-end", runs);
    // In turns, so that a busy machine weighs on both alike.
    std::vector<double> minimalPainted, minimalSettled, windowPainted, windowSettled;
    for (int i = 0; i < runs; ++i) {
        const StartUp minimal = TimeStartUp("minimal", 1);
        const StartUp form = TimeStartUp("window", 1);
        minimalPainted.push_back(minimal.painted);
        minimalSettled.push_back(minimal.settled);
        windowPainted.push_back(form.painted);
        windowSettled.push_back(form.settled);
    }
    const double minimalAt = Median(minimalPainted);
    const double windowAt = Median(windowPainted);

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("read click of %d bytes to both grids painted: %.2f ms\n", kReadLength, read);
    std::printf("one page of scrolling in the hex grid, painted: %.2f ms (first in a process: "
                "%.2f ms)\n",
                page, firstPage);
    std::printf("Ctrl+End from the top of %d bytes, painted: %.2f ms (first in a process: %.2f "
                "ms)\n",
                kEndBlockLength, end, firstEnd);
    std::printf("start-up to first paint: window %.1f ms, minimal Qt window %.1f ms (%.2fx); "
                "settled: %.1f ms against %.1f ms\n",
                windowAt, minimalAt, windowAt / minimalAt, Median(windowSettled),
                Median(minimalSettled));
    std::printf("(median of %d runs each; first moves and start-ups in fresh processes)\n", runs);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool child = argc > 2 && std::strcmp(argv[1], "--child") == 0;
    const std::string what = child ? argv[2] : std::string();
    int qtArgc = 1;
    TimedApplication application(qtArgc, argv);
    QApplication::setApplicationName(ui::kApplicationTitle);
    try {
        if (child) {
            return RunChild(application, what);
        }
        return RunAll(argc > 1 ? std::max(15, std::atoi(argv[1])) : 15);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qt_read_click: %s\n", e.what());
        return 1;
    }
}
