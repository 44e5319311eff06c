// From a click on Read to both grids shown, for a block of 34,001 bytes from
// the emulated unit (answering at once, pauses replaced): the link's
// transfer, the rendering into both grids and the text page.
#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "ui/Unit1.h"
#include "ui/form_fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace zembrit;

void ReadClick(benchmark::State& state) {
    auto unit = std::make_shared<emulator::RemoteUnit>();
    unit->SetAnswerDelay(0);
    platform::ScopedMachine machine(std::make_unique<emulator::EmulatedPort>(unit, DefaultPortBase),
                                    [](std::uint32_t) {});

    ui::TForm1 form;
    bool failed = false;
    form.SetErrorReporter([&](QWidget*, const QString&) { failed = true; });
    form.EditReadAddress->setText("0");
    form.EditReadLength->setText(QString::number(state.range(0)));
    form.show();
    for (auto _ : state) {
        form.ButtonReadRead->click();
        QApplication::processEvents();
    }
    if (failed || form.StringGridHex->isHidden()) {
        state.SkipWithError("the read failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["rows"] = form.StringGridHex->RowCount();
}
BENCHMARK(ReadClick)->Arg(1024)->Arg(34001)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    zembrit::ui::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
