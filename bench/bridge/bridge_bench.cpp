// A read of 34,001 bytes through the simulated board, in simulated time
// (cycles of the 16 MHz ATmega328P under simavr, the same on any host),
// against the serial line's limit: 10 bits a byte at BRIDGE_BAUD. Also the
// firmware's cycles per byte received and sent at the pins, and a send of
// 32,768 bytes (a whole text frame) for the latter.
//
//   bridge_bench             prints the figures
#include "tests/bridge/board_fixture.h"

extern "C" {
#include "firmware/bridge_protocol.h"
}

#include <cstdio>
#include <sstream>
#include <string>

namespace {

using namespace zembrit::bridge_test;

struct TransferLine {
    unsigned long long ledOn = 0, ledOff = 0, lastOut = 0, sent = 0, received = 0;
};

TransferLine Largest(const std::vector<std::string>& lines, bool received) {
    TransferLine best;
    for (const auto& line : lines) {
        TransferLine t;
        if (std::sscanf(
                line.c_str(),
                "transfer led_on %llu led_off %llu last_serial_out %llu sent %llu received %llu",
                &t.ledOn, &t.ledOff, &t.lastOut, &t.sent, &t.received) == 5 &&
            (received ? t.received > best.received : t.sent > best.sent)) {
            best = t;
        }
    }
    return best;
}

} // namespace

int main() {
    constexpr std::uint16_t kLength = 34001;
    constexpr double kFrequency = 16e6;
    Board board;
    auto& client = board.client();
    client.Sync();
    client.Send(CommandFrame(0x52));
    client.Send(ReadParams(0x0000, kLength));
    client.Receive(1);
    const Outcome block = client.Receive(kLength);
    if (block.final.type != BRIDGE_DONE || block.data.size() != kLength) {
        std::fprintf(stderr, "bridge_bench: the read failed\n");
        return 1;
    }
    client.Sync();
    client.Send(CommandFrame(0x50));
    client.Send(std::vector<std::uint8_t>{0, 0});
    client.Clear();
    client.Receive(1);
    std::vector<std::uint8_t> text(32767, 'A');
    text.push_back(0xFF);
    const Outcome sent = client.Send(text);
    if (sent.final.type != BRIDGE_DONE) {
        std::fprintf(stderr, "bridge_bench: the send failed\n");
        return 1;
    }
    board.Finish();

    const auto lines = board.StatsLines();
    const TransferLine receive = Largest(lines, true);
    const TransferLine send = Largest(lines, false);
    const double receiveSeconds = (receive.lastOut - receive.ledOn) / kFrequency;
    const double lineLimit = kLength * 10.0 / BRIDGE_BAUD;
    std::printf("read of %u bytes: %.4f s simulated (request taken to the last byte of DONE "
                "sent), line limit %.4f s (10 bits a byte at %lu baud): %.3fx\n",
                kLength, receiveSeconds, lineLimit, static_cast<unsigned long>(BRIDGE_BAUD),
                receiveSeconds / lineLimit);
    std::printf("cycles per byte received: %.1f over the read (the line's limit: %.0f)\n",
                static_cast<double>(receive.lastOut - receive.ledOn) / receive.received,
                kFrequency * 10.0 / BRIDGE_BAUD);
    std::printf("cycles per byte received at the pins, first to last byte: %.1f\n",
                static_cast<double>(receive.ledOff - receive.ledOn) / receive.received);
    std::printf("send of %llu bytes: %.4f s simulated, %.1f cycles per byte sent\n", send.sent,
                (send.ledOff - send.ledOn) / kFrequency,
                static_cast<double>(send.ledOff - send.ledOn) / send.sent);
    return 0;
}
