#include "ui/startup.h"

#include "ui/Unit1.h"
#include "ui/error_box.h"
#include "ui/form_fonts.h"

#include "app/window_startup.h"

#include "window/form_texts.h"
#include <CLI/CLI.hpp>

#include <QApplication>

#include <iostream>
#include <string>

namespace zembrit::ui {

QString WindowCaption(app::PortKind kind) {
    return QString::fromLatin1(window::WindowCaption(kind));
}

int RunStartup(const std::function<int()>& body) {
    return app::RunWindowStartup(body,
                                 [](const std::string& line) { std::cerr << line << std::endl; });
}

namespace {

// The start-up and the message loop; an exception that leaves it is the
// start-up's failure.
int StartAndRun(int argc, char** argv) {
    // The options are read before the toolkit starts, so that --help and a
    // bad option need no display; the toolkit's own options pass through.
    // --help ends with success; every other refusal with the tool's status
    // for a bad command line.
    app::PortOptions options;
    const app::WindowStartupReport report{
        [](const CLI::App& cli, const CLI::ParseError& e, const std::string&) {
            return cli.exit(e) == 0;
        },
        [](const std::string& line) { std::cerr << line << '\n'; }};
    if (const auto status = app::ReadWindowOptions(argc, argv, true, options, report)) {
        return *status;
    }

    // The machine is opened and the privileges dropped before the toolkit
    // starts a thread or opens a display; the trace of --trace, opened as the
    // user, is written out after each command and, through the signal plan
    // installed by main, when a signal ends the program.
    app::WindowMachine machine(options);

    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    InstallFontSubstitutes();

    TForm1 window(machine.Get());
    Form1 = &window;
    window.setWindowTitle(WindowCaption(options.kind));
    window.show();
    const int code = QApplication::exec();
    Form1 = nullptr;
    machine.FlushTrace();
    return code;
}

} // namespace

int RunWindow(int argc, char** argv) {
    return RunStartup([argc, argv] { return StartAndRun(argc, argv); });
}

} // namespace zembrit::ui
