// zembrit-bridge-sim: the bridge's real firmware image on a simulated
// ATmega328P (simavr, 16 MHz), its pins wired through the cable to an
// emulated remote unit, its serial line offered as a pty. Run with --help.
#include "tests/bridge/cable.h"
#include "tests/bridge/wiring_table.h"

#include "emulator/remote_unit.h"

extern "C" {
#include <avr_uart.h>
#include <parts/uart_pty.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_irq.h>
}

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using zembrit::bridge_sim::Cable;
using zembrit::emulator::FrameKind;
using zembrit::emulator::RemoteUnit;

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

struct Options {
    std::string firmware;
    std::optional<std::uint32_t> answerDelay;
    std::optional<std::uint64_t> silentAfterAnswers;
    std::optional<unsigned> ack;
    std::optional<std::uint64_t> stopAfterDataBytes;
    std::optional<std::uint64_t> resetAfterSerialBytes;
    std::string pinsLog;
    std::string stats;
    std::string frames;
    bool silentBoard = false;
    bool garbageBoard = false;
    std::optional<std::uint64_t> dropOutputAfter;
    std::optional<std::uint64_t> corruptOutputByte;
};

// One request as the board's LED shows it: on while the firmware works on it.
struct Transfer {
    std::uint64_t ledOn = 0;
    std::uint64_t ledOff = 0;
    std::uint64_t lastSerialOut = 0; // the last byte the board sent before the next request
    std::uint64_t sent = 0;          // bytes sent and received at the pins
    std::uint64_t received = 0;
};

// What passes between the simulated UART and the pty, and what the
// options do to the board's side of it.
struct SerialLine {
    const Options* options = nullptr;
    avr_t* avr = nullptr;
    avr_irq_t* toPty = nullptr;
    std::uint64_t in = 0;
    std::uint64_t out = 0;
    std::uint64_t lastOutCycle = 0;
    bool resetPending = false;
    std::uint64_t resets = 0;
};

constexpr char kGarbage[] = "\r\nOK\r\n?ERR 0x4E\r\nAT+CFUN=1\r\n";

// Free places in one of the pty's queues (its thread takes from the other
// end; a cursor read a moment late only makes the room look smaller). The
// queues are named from the pty's side: `in` holds the board's bytes on
// their way into the pty, `out` the PC's on their way out to the board.
unsigned QueueRoom(const uart_pty_fifo_t& queue) {
    const unsigned read = __atomic_load_n(&queue.read, __ATOMIC_ACQUIRE);
    const unsigned write = __atomic_load_n(&queue.write, __ATOMIC_ACQUIRE);
    const unsigned used = (write + uart_pty_fifo_fifo_size - read) & (uart_pty_fifo_fifo_size - 1);
    return uart_pty_fifo_fifo_size - 1 - used;
}

void OnBoardByte(avr_irq_t*, uint32_t value, void* param) {
    auto& line = *static_cast<SerialLine*>(param);
    const Options& options = *line.options;
    ++line.out;
    line.lastOutCycle = line.avr->cycle;
    if (options.resetAfterSerialBytes && line.out == *options.resetAfterSerialBytes) {
        line.resetPending = true;
    }
    if (options.silentBoard || (options.dropOutputAfter && line.out > *options.dropOutputAfter)) {
        return;
    }
    std::uint8_t byte = static_cast<std::uint8_t>(value);
    if (options.garbageBoard) {
        byte = static_cast<std::uint8_t>(kGarbage[(line.out - 1) % (sizeof kGarbage - 1)]);
    }
    if (options.corruptOutputByte && line.out == *options.corruptOutputByte) {
        byte = static_cast<std::uint8_t>(~byte);
    }
    avr_raise_irq(line.toPty, byte);
}

void OnPcByte(avr_irq_t*, uint32_t, void* param) {
    ++static_cast<SerialLine*>(param)->in;
}

const char* KindName(FrameKind kind) {
    switch (kind) {
    case FrameKind::Sync:
        return "sync";
    case FrameKind::Command:
        return "command";
    case FrameKind::PrintParams:
        return "print-params";
    case FrameKind::ReadParams:
        return "read-params";
    case FrameKind::Text:
        return "text";
    }
    return "?";
}

std::FILE* OpenForWriting(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::perror(path.c_str());
        std::exit(2);
    }
    return file;
}

void CloseChecked(std::FILE* file, const std::string& path) {
    if (std::ferror(file) || std::fclose(file) != 0) {
        std::fprintf(stderr, "zembrit-bridge-sim: could not write %s\n", path.c_str());
        std::exit(2);
    }
}

void WriteFrames(const RemoteUnit& unit, const std::string& path) {
    std::FILE* file = OpenForWriting(path);
    for (const auto& frame : unit.ReceivedFrames()) {
        std::fprintf(file, "%s", KindName(frame.kind));
        for (std::uint8_t byte : frame.bytes) {
            std::fprintf(file, " %02X", byte);
        }
        std::fprintf(file, "\n");
    }
    CloseChecked(file, path);
}

void WriteStats(const avr_t* avr, const SerialLine& line, const Cable& cable,
                const std::vector<Transfer>& transfers, const std::string& path) {
    std::FILE* file = OpenForWriting(path);
    // Cycles per byte: the spans of the requests that moved bytes, from the
    // LED going on to the last serial byte of the answer.
    std::uint64_t sendCycles = 0, sendBytes = 0, receiveCycles = 0, receiveBytes = 0;
    for (const auto& t : transfers) {
        const std::uint64_t end = std::max(t.ledOff, t.lastSerialOut);
        if (t.sent > 0) {
            sendCycles += end - t.ledOn;
            sendBytes += t.sent;
        }
        if (t.received > 0) {
            receiveCycles += end - t.ledOn;
            receiveBytes += t.received;
        }
    }
    std::fprintf(file, "frequency %u\n", avr->frequency);
    std::fprintf(file, "cycles %llu\n", static_cast<unsigned long long>(avr->cycle));
    std::fprintf(file, "serial_bytes_to_board %llu\n", static_cast<unsigned long long>(line.in));
    std::fprintf(file, "serial_bytes_from_board %llu\n", static_cast<unsigned long long>(line.out));
    std::fprintf(file, "link_bytes_sent %llu\n",
                 static_cast<unsigned long long>(cable.BytesSent()));
    std::fprintf(file, "link_bytes_received %llu\n",
                 static_cast<unsigned long long>(cable.BytesReceived()));
    std::fprintf(file, "cycles_per_byte_sent %.1f\n",
                 sendBytes ? static_cast<double>(sendCycles) / sendBytes : 0.0);
    std::fprintf(file, "cycles_per_byte_received %.1f\n",
                 receiveBytes ? static_cast<double>(receiveCycles) / receiveBytes : 0.0);
    std::fprintf(file, "resets %llu\n", static_cast<unsigned long long>(line.resets));
    for (const auto& t : transfers) {
        std::fprintf(
            file,
            "transfer led_on %llu led_off %llu last_serial_out %llu sent %llu received %llu\n",
            static_cast<unsigned long long>(t.ledOn), static_cast<unsigned long long>(t.ledOff),
            static_cast<unsigned long long>(t.lastSerialOut),
            static_cast<unsigned long long>(t.sent), static_cast<unsigned long long>(t.received));
    }
    CloseChecked(file, path);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{
        "Runs the Zembrit bridge's firmware image on a simulated ATmega328P at 16 MHz, its pins\n"
        "wired through a parallel-port cable to an emulated remote unit, its serial line offered\n"
        "as a pty. Prints \"pty /dev/pts/N\" as its first line when ready, then runs until "
        "SIGTERM,\n"
        "SIGINT or the end of its standard input.",
        "zembrit-bridge-sim"};
    bool wiring = false;
    app.add_flag("--wiring", wiring, "Print the wiring table (Markdown) and exit");
    app.add_option("--firmware", options.firmware, "The firmware image (.elf)");
    app.add_option("--answer-delay", options.answerDelay,
                   "Far end: board reads before a line it drives takes its new level (default 2)");
    app.add_option("--silent-after-answers", options.silentAfterAnswers,
                   "Far end: freezes its lines after this many answers (a silent far end)");
    app.add_option("--ack", options.ack, "Far end: answers every request with this acknowledgement")
        ->transform(CLI::Bound(0, 255));
    app.add_option("--stop-after-data-bytes", options.stopAfterDataBytes,
                   "Far end: freezes its lines after this many bytes of a read block (a stall)");
    app.add_option("--reset-after-serial-bytes", options.resetAfterSerialBytes,
                   "Board: the chip resets once it has sent this many serial bytes (the firmware "
                   "starts again and sends READY)");
    app.add_flag("--silent-board", options.silentBoard,
                 "Board: nothing it sends reaches the pty (a device that never answers)");
    app.add_flag("--garbage-board", options.garbageBoard,
                 "Board: each byte it sends reaches the pty as a byte of modem-like text (a "
                 "device that is not a bridge)");
    app.add_option("--drop-output-after-bytes", options.dropOutputAfter,
                   "Board: what it sends after this many bytes is lost (unplugged)");
    app.add_option("--corrupt-output-byte", options.corruptOutputByte,
                   "Board: the N-th byte it sends (from 1) reaches the pty inverted (a frame with "
                   "a wrong checksum)");
    app.add_option("--pins-log", options.pinsLog,
                   "Write every change of the cable's levels: \"<cycle> D=<data> C=<control> "
                   "S=<status>\", in the PC's register layout");
    app.add_option("--stats", options.stats,
                   "At exit write simulated cycles, serial bytes each way, bytes and cycles per "
                   "byte sent and received at the pins, and one line per request");
    app.add_option(
        "--frames", options.frames,
        "At exit write the frames the far end received, one a line: kind, then hex bytes");
    CLI11_PARSE(app, argc, argv);
    if (wiring) {
        std::fputs(zembrit::bridge_sim::WiringTable().c_str(), stdout);
        return 0;
    }
    if (options.firmware.empty()) {
        std::fprintf(stderr, "zembrit-bridge-sim: --firmware FILE.elf is needed\n");
        return 2;
    }

    // simavr tells what it does on standard output, whose first line is ours:
    // its words go to standard error until the pty is ready.
    std::fflush(stdout);
    const int savedStdout = ::dup(STDOUT_FILENO);
    if (savedStdout < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("zembrit-bridge-sim: dup");
        return 2;
    }

    // simavr keeps what it read from the file (the flash image, the symbols)
    // for the whole run and has no call that frees it: static, so that it
    // stays reachable to the end, as the process's own.
    static elf_firmware_t firmware{};
    if (elf_read_firmware(options.firmware.c_str(), &firmware) != 0) {
        std::fprintf(stderr, "zembrit-bridge-sim: cannot read the firmware %s\n",
                     options.firmware.c_str());
        return 2;
    }
    avr_t* avr = avr_make_mcu_by_name("atmega328p");
    if (!avr) {
        std::fprintf(stderr, "zembrit-bridge-sim: simavr has no atmega328p\n");
        return 2;
    }
    avr_init(avr);
    avr->frequency = 16000000;
    avr_load_firmware(avr, &firmware);

    RemoteUnit unit;
    if (options.answerDelay) {
        unit.SetAnswerDelay(*options.answerDelay);
    }
    unit.SetSilentAfterAnswers(options.silentAfterAnswers);
    if (options.ack) {
        unit.SetAcknowledgementOverride(static_cast<std::uint8_t>(*options.ack));
    }
    unit.SetStopAfterDataBytes(options.stopAfterDataBytes);

    Cable cable(avr, unit);
    std::FILE* pinsLog = nullptr;
    if (!options.pinsLog.empty()) {
        pinsLog = OpenForWriting(options.pinsLog);
        cable.LogTo(pinsLog);
    }

    SerialLine line;
    line.options = &options;
    line.avr = avr;
    std::vector<Transfer> transfers;
    cable.OnLed([&](bool on) {
        if (on) {
            if (!transfers.empty()) {
                transfers.back().lastSerialOut = line.lastOutCycle;
            }
            transfers.push_back({avr->cycle, 0, 0, cable.BytesSent(), cable.BytesReceived()});
        } else if (!transfers.empty()) {
            auto& t = transfers.back();
            t.ledOff = avr->cycle;
            t.sent = cable.BytesSent() - t.sent;
            t.received = cable.BytesReceived() - t.received;
        }
    });

    // The serial line: a pty, with the board's bytes passed on through the options.
    uart_pty_t pty{};
    uart_pty_init(avr, &pty);
    uart_pty_connect(&pty, '0');
    std::uint32_t flags = 0;
    avr_ioctl(avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~(AVR_UART_FLAG_POLL_SLEEP | AVR_UART_FLAG_STDIO);
    avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_t* uartOut = avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT);
    avr_irq_t* uartIn = avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
    line.toPty = pty.irq + IRQ_UART_PTY_BYTE_IN;
    avr_unconnect_irq(uartOut, line.toPty);
    avr_irq_register_notify(uartOut, OnBoardByte, &line);
    avr_irq_register_notify(uartIn, OnPcByte, &line);

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::fflush(stdout);
    if (::dup2(savedStdout, STDOUT_FILENO) < 0) {
        std::perror("zembrit-bridge-sim: dup2");
        return 2;
    }
    ::close(savedStdout);
    std::printf("pty %s\n", pty.port[0].slavename);
    std::fflush(stdout);
    std::thread([] {
        char buffer[256];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        stopRequested = true;
    }).detach();

    // The pty's thread drains the board's bytes into the pty only as fast as
    // the PC reads them; its queue drops what does not fit. So simulated time
    // waits while the queue lacks room for what one burst of instructions can
    // send (4096 instructions are far fewer than 128 bytes at 160 cycles a
    // byte): a slow or busy PC holds the board's time, as its own serial
    // chip would be waited for, and no byte is lost.
    constexpr unsigned kRoomForABurst = 128;
    int state = cpu_Running;
    while (!stopRequested && state != cpu_Done && state != cpu_Crashed) {
        while (!stopRequested && QueueRoom(pty.port[0].in) < kRoomForABurst) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        for (int i = 0; i < 4096 && state != cpu_Done && state != cpu_Crashed; ++i) {
            state = avr_run(avr);
        }
        if (line.resetPending) {
            line.resetPending = false;
            ++line.resets;
            avr_reset(avr);
            cable.Resync();
        }
    }
    if (!transfers.empty()) {
        transfers.back().lastSerialOut = line.lastOutCycle;
    }
    // No uart_pty_stop: its thread waits in select() without a time-out and
    // would never be joined; the process's end stops it.
    if (pinsLog) {
        CloseChecked(pinsLog, options.pinsLog);
    }
    if (!options.stats.empty()) {
        WriteStats(avr, line, cable, transfers, options.stats);
    }
    if (!options.frames.empty()) {
        WriteFrames(unit, options.frames);
    }
    if (state == cpu_Crashed) {
        std::fprintf(stderr, "zembrit-bridge-sim: the firmware crashed\n");
        return 1;
    }
    return 0;
}
