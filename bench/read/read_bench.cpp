// From a click on Read to both grids painted, with the Hex Edit page in
// front, for a block of 1,024 and of 34,001 bytes from the emulated unit
// (answering at once, pauses replaced, so the time is what a Read costs
// beyond the protocol's own pauses): the link's transfer, the rendering into
// both grids, the text page and the paint of both grids.
#include "bench/support/paint_counter.h"
#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "ui/Unit1.h"
#include "ui/form_fonts.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace zembrit;
using bench::PaintCounter;

void ReadClick(benchmark::State& state) {
    auto unit = std::make_shared<emulator::RemoteUnit>();
    unit->SetAnswerDelay(0);
    platform::ScopedMachine machine(std::make_unique<emulator::EmulatedPort>(unit, DefaultPortBase),
                                    [](std::uint32_t) {});

    ui::TForm1 form(machine.Get());
    bool failed = false;
    form.SetErrorReporter([&](QWidget*, const QString&) { failed = true; });
    form.EditReadAddress->setText("0");
    form.EditReadLength->setText(QString::number(state.range(0)));
    form.PageControl1->setCurrentWidget(form.TabSheetEdit);
    form.show();
    QApplication::processEvents();
    PaintCounter hexPaints;
    PaintCounter charPaints;
    form.StringGridHex->viewport()->installEventFilter(&hexPaints);
    form.StringGridASC->viewport()->installEventFilter(&charPaints);
    int unpainted = 0;
    for (auto _ : state) {
        const int hexBefore = hexPaints.paints;
        const int charBefore = charPaints.paints;
        form.ButtonReadRead->click();
        QApplication::processEvents();
        if (hexPaints.paints == hexBefore || charPaints.paints == charBefore) {
            ++unpainted;
        }
    }
    if (failed || form.StringGridHex->isHidden()) {
        state.SkipWithError("the read failed");
    }
    if (unpainted > 0) {
        state.SkipWithError("a read left a grid unpainted");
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
