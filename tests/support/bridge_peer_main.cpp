// zembrit-test-bridge-peer: a stand-in for a bridge on a pty, for the tests
// that drive the real serial line (termios here, the comm API under Wine)
// without the board's firmware. The board runs the link's transfers on an
// emulated remote unit (tests/support/scripted_bridge.h).
//
//   zembrit-test-bridge-peer [--answer-delay N] [--silent-after-answers N]
//                            [--ack 0xNN] [--stop-after-data-bytes N]
//                            [--reset-after-serial-bytes N] [--ready-at-start]
//                            [--version N] [--name TEXT] [--garbage-board]
//                            [--silent-board] [--drop-output-after-bytes N]
//                            [--corrupt-output-byte N]
//
// Prints "pty /dev/pts/N" as its first line once the pty is ready, then
// serves it until standard input ends or a signal ends the program. The
// unit's options are the emulated unit's faults; --reset-after-serial-bytes
// restarts the board (READY, the request in hand forgotten) after that many
// bytes from the PC; --version and --name change its READY, --garbage-board
// makes it answer every byte with text that is no frame. What the board
// sends may be lost: all of it (--silent-board), all after N bytes, or its
// N-th byte (from 1) inverted. The options are those of the firmware's
// simulator (zembrit-bridge-sim), so that one test runs against both.
#include "emulator/remote_unit.h"
#include "firmware/bridge_protocol.h"
#include "tests/support/scripted_bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace zembrit;

// What the board sends, as the line lets it through.
struct Output {
    bool silent = false;
    std::optional<unsigned long> dropAfter;
    std::optional<unsigned long> corrupt;
    unsigned long sent = 0;
};
Output output;

void WriteRaw(int fd, const std::vector<std::uint8_t>& bytes);

void WriteAll(int fd, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> through;
    for (const std::uint8_t byte : bytes) {
        ++output.sent;
        if (output.silent || (output.dropAfter && output.sent > *output.dropAfter)) {
            continue;
        }
        through.push_back(output.corrupt && output.sent == *output.corrupt
                              ? static_cast<std::uint8_t>(~byte)
                              : byte);
    }
    WriteRaw(fd, through);
}

void WriteRaw(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        if (n <= 0) {
            std::perror("zembrit-test-bridge-peer: write");
            std::exit(1);
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    auto unit = std::make_shared<emulator::RemoteUnit>();
    std::optional<unsigned long> resetAfter;
    bool readyAtStart = false;
    bool garbage = false;
    int version = BRIDGE_PROTOCOL_VERSION;
    std::string name = BRIDGE_NAME;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--ready-at-start") {
            readyAtStart = true;
            continue;
        }
        if (option == "--garbage-board") {
            garbage = true;
            continue;
        }
        if (option == "--silent-board") {
            output.silent = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "zembrit-test-bridge-peer: " << option << " needs a value\n";
            return 2;
        }
        const std::string value = argv[++i];
        const unsigned long number = std::strtoul(value.c_str(), nullptr, 0);
        if (option == "--answer-delay") {
            unit->SetAnswerDelay(static_cast<std::uint32_t>(number));
        } else if (option == "--silent-after-answers") {
            unit->SetSilentAfterAnswers(number);
        } else if (option == "--ack") {
            unit->SetAcknowledgementOverride(static_cast<std::uint8_t>(number));
        } else if (option == "--stop-after-data-bytes") {
            unit->SetStopAfterDataBytes(number);
        } else if (option == "--reset-after-serial-bytes") {
            resetAfter = number;
        } else if (option == "--drop-output-after-bytes") {
            output.dropAfter = number;
        } else if (option == "--corrupt-output-byte") {
            output.corrupt = number;
        } else if (option == "--version") {
            version = static_cast<int>(number);
        } else if (option == "--name") {
            name = value;
        } else {
            std::cerr << "zembrit-test-bridge-peer: unknown option " << option << "\n";
            return 2;
        }
    }

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("zembrit-test-bridge-peer: pty");
        return 1;
    }
    const char* slaveName = ::ptsname(master);
    // Held open, and raw from the start: no echo, no line editing, whatever
    // the PC side does with its own end.
    const int slave = ::open(slaveName, O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || ::tcgetattr(slave, &raw) != 0) {
        std::perror("zembrit-test-bridge-peer: pty slave");
        return 1;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    const auto ready = test::ReadyBytes(version, name);
    test::EmulatedBoard board(unit);
    board.intercept =
        [&](std::size_t,
            const platform::bridge::Frame& request) -> std::optional<std::vector<std::uint8_t>> {
        if (request.type == BRIDGE_HELLO) {
            return ready;
        }
        return std::nullopt;
    };
    platform::bridge::FrameReader reader;
    std::cout << "pty " << slaveName << std::endl;
    if (readyAtStart) {
        WriteAll(master, ready);
    }

    unsigned long received = 0;
    std::uint8_t buffer[512];
    while (true) {
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 1;
        }
        if (fds[1].revents != 0) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                return 0; // standard input ended
            }
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            ++received;
            if (garbage) {
                WriteAll(master, {'?', '\r', '\n'});
                continue;
            }
            if (resetAfter && received == *resetAfter) {
                reader = {};
                WriteAll(master, ready);
                continue;
            }
            if (reader.Feed(buffer[i]) == platform::bridge::FrameReader::Event::Frame) {
                WriteAll(master, board(reader.Taken()));
            }
        }
    }
}
