// The port link against an emulated unit that is always ready (it answers
// each handshake on the PC's next read): port accesses per byte against the
// protocol's minimum (3 per byte sent: one read of the acknowledge, the data
// write, the strobe write; 6 per byte received: two waits that end on their
// first read, two status reads, two data writes), and the CPU time of a read
// of 34,001 bytes with the pauses replaced.
#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "platform/ports/trace_port.h"
#include "remote/remote64.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zembrit;

#ifdef _WIN32
constexpr char kNullDevice[] = "NUL";
#else
constexpr char kNullDevice[] = "/dev/null";
#endif

// An always-ready unit installed as the port, with no sleeping.
class ReadyUnit {
public:
    ReadyUnit()
        : unit_(std::make_shared<emulator::RemoteUnit>()),
          scope_(std::make_unique<emulator::EmulatedPort>(unit_, DefaultPortBase),
                 [](std::uint32_t) {}) {
        unit_->SetAnswerDelay(0);
    }
    platform::Machine& Machine() { return scope_.Get(); }
    std::uint64_t Accesses() const { return unit_->RegisterReads() + unit_->RegisterWrites(); }
    emulator::RemoteUnit& Unit() { return *unit_; }

    // Port accesses of one run of `command`.
    std::uint64_t Count(const std::function<void()>& command) {
        const auto before = Accesses();
        command();
        return Accesses() - before;
    }

private:
    std::shared_ptr<emulator::RemoteUnit> unit_;
    platform::ScopedMachine scope_;
};

void Print(std::string_view text) {
    auto remote = TRemote64::Create();
    remote->Reset();
    remote->PrintAt(text, 0, 0);
}

void Read(std::vector<std::uint8_t>& block, std::uint16_t length) {
    auto remote = TRemote64::Create();
    remote->Reset();
    remote->ReadMemory(block, 0, length);
}

// A print of state.range(0) characters; the accesses of an empty print are
// the frame's overhead, so the rest is per byte sent.
void BM_PrintAccessesPerByteSent(benchmark::State& state) {
    ReadyUnit ready;
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string text(n, 'A');
    const auto overhead = ready.Count([] { Print(""); });
    std::uint64_t accesses = 0;
    for (auto _ : state) {
        accesses += ready.Count([&] { Print(text); });
        state.PauseTiming();
        ready.Unit().ClearReceivedFrames();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["accesses_per_byte"] =
        (static_cast<double>(accesses) / runs - static_cast<double>(overhead)) /
        static_cast<double>(n);
    state.counters["minimum_per_byte"] = 3;
    state.counters["overhead_accesses"] = static_cast<double>(overhead);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(n));
}
BENCHMARK(BM_PrintAccessesPerByteSent)->Arg(264)->Arg(32767)->Unit(benchmark::kMicrosecond);

// A read of state.range(0) bytes; the accesses of a read of length 0 are the
// exchange's overhead, so the rest is per byte received. The benchmark's CPU
// time is that of the whole read, pauses excluded.
void BM_ReadAccessesPerByteReceived(benchmark::State& state) {
    ReadyUnit ready;
    const auto n = static_cast<std::uint16_t>(state.range(0));
    std::vector<std::uint8_t> block(n);
    const auto overhead = ready.Count([&] { Read(block, 0); });
    std::uint64_t accesses = 0;
    for (auto _ : state) {
        accesses += ready.Count([&] { Read(block, n); });
        benchmark::DoNotOptimize(block.data());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["accesses_per_byte"] =
        (static_cast<double>(accesses) / runs - static_cast<double>(overhead)) /
        static_cast<double>(n);
    state.counters["minimum_per_byte"] = 6;
    state.counters["overhead_accesses"] = static_cast<double>(overhead);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_ReadAccessesPerByteReceived)->Arg(1024)->Arg(34001)->Unit(benchmark::kMicrosecond);

// The same read of 34,001 bytes with --trace, the trace going to the null
// device: what the trace costs. Without it, the link only tests for an
// observer at each step (the benchmark above).
void BM_ReadWithTrace(benchmark::State& state) {
    ReadyUnit ready;
    platform::TracePort* trace = nullptr;
    ready.Machine().Decorate([&](std::unique_ptr<platform::Port> port) {
        auto made = std::make_unique<platform::TracePort>(
            std::move(port), platform::TracePort::OpenFile(kNullDevice), kNullDevice);
        trace = made.get();
        return made;
    });
    ready.Machine().Observe(*trace);
    const auto n = static_cast<std::uint16_t>(state.range(0));
    std::vector<std::uint8_t> block(n);
    for (auto _ : state) {
        Read(block, n);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_ReadWithTrace)->Arg(34001)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
