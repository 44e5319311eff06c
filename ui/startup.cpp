#include "ui/startup.h"

#include "ui/Unit1.h"
#include "ui/error_box.h"
#include "ui/form_fonts.h"

#include "app/exit_status.h"
#include "app/option_values.h"
#include "app/privileges.h"
#include "app/startup_failure.h"

#include <CLI/CLI.hpp>
#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

namespace zembrit::ui {

QString WindowCaption(app::PortKind kind) {
    QString caption = QStringLiteral("Win Zembrit");
    if (kind == app::PortKind::Emulated) {
        caption += QStringLiteral(" (emulated remote unit)");
    }
    return caption;
}

int RunStartup(const std::function<int()>& body) {
    try {
        return body();
    } catch (...) {
        const app::StartupFailure failure = app::CurrentStartupFailure();
        std::cerr << "zembrit: " << failure.message << std::endl;
        return failure.status;
    }
}

namespace {

// The start-up and the message loop; an exception that leaves it is the
// start-up's failure.
int StartAndRun(int argc, char** argv) {
    // The options are read before the toolkit starts, so that --help and a
    // bad option need no display; the toolkit's own options pass through.
    app::PortOptions options;
    CLI::App cli{"Zembrit: prints on and reads the memory of a remote unit on the parallel port",
                 "zembrit"};
    cli.allow_extras();
    app::AddPortOptions(cli, options);
    try {
        // An empty value ("--trace=", "--port ''") is refused as the tool
        // refuses it, not taken for no value.
        app::RefuseEmptyValues(cli, std::vector<std::string>(argv + 1, argv + argc));
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help ends with success; every other refusal with the tool's
        // status for a bad command line.
        return cli.exit(e) == 0 ? kExitSuccess : kExitUsage;
    } catch (const Exception& e) {
        std::cerr << "zembrit: " << e.Message() << '\n';
        return kExitUsage;
    }

    // The port is opened (taking its permission), then every privilege is
    // dropped, before the toolkit starts a thread or opens a display. A port
    // that the process may not use shows as EPortAccess on the first command,
    // in the error box. A base refused here, privileges that cannot be
    // dropped and a trace that cannot be opened end the start-up through
    // RunStartup with their statuses.
    // The start-up owns the machine for the run, hands it to the window and
    // lends it to the process as its chosen one.
    const app::OpenedMachine opened = app::OpenPortAndDropPrivileges(options);
    const platform::ScopedMachine lent(*opened.machine);
    // The trace of --trace, opened as the user; written out after each
    // command and, through the signal plan installed by main, when a signal
    // ends the program.
    platform::TracePort* const trace = app::StartTrace(*opened.machine, options);

    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    InstallFontSubstitutes();

    TForm1 window(*opened.machine);
    Form1 = &window;
    window.setWindowTitle(WindowCaption(options.kind));
    window.show();
    const int code = QApplication::exec();
    Form1 = nullptr;
    if (trace != nullptr) {
        trace->Flush();
    }
    return code;
}

} // namespace

int RunWindow(int argc, char** argv) {
    return RunStartup([argc, argv] { return StartAndRun(argc, argv); });
}

} // namespace zembrit::ui
