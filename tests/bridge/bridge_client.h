// A test-only client of the bridge's serial protocol (bridge_protocol.h),
// on the simulated board's pty: frames out and in, checked by their CRC, and
// the requests with their answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zembrit::bridge_test {

struct Frame {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;
};

// DONE's statistics, and WAIT_FAILED's report.
struct Done {
    std::uint16_t bytes = 0;
    std::uint32_t waits = 0, reads = 0, longest = 0;
};
struct WaitFailed {
    std::uint8_t step = 0, reg = 0, mask = 0, wanted = 0, last = 0;
    std::uint32_t reads = 0;
    std::uint16_t bytes = 0;
};

// The answer to a transfer: its DATA bytes and its final frame.
struct Outcome {
    std::vector<std::uint8_t> data;
    Frame final;
    Done done() const;
    WaitFailed failed() const;
};

std::uint8_t Crc8(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeFrame(std::uint8_t type, std::span<const std::uint8_t> payload);

class BridgeClient {
public:
    explicit BridgeClient(const std::string& pty);
    ~BridgeClient();
    BridgeClient(const BridgeClient&) = delete;
    BridgeClient& operator=(const BridgeClient&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void SendFrame(std::uint8_t type, std::span<const std::uint8_t> payload = {});
    // The next frame; throws when none comes within the guard time or its
    // CRC is wrong.
    Frame ReadFrame();
    // Whether any byte comes within `wait`.
    bool AnyByteWithin(std::chrono::milliseconds wait);

    Frame Hello();
    Outcome Sync();
    Outcome Send(std::span<const std::uint8_t> bytes);
    Outcome Receive(std::uint16_t count);
    Frame Clear();
    Frame ReadRegister(std::uint8_t reg);
    Frame WriteRegister(std::uint8_t reg, std::uint8_t value);

private:
    std::uint8_t ReadByte();
    Outcome CollectFinal();

    int fd_ = -1;
    std::vector<std::uint8_t> pending_;
};

} // namespace zembrit::bridge_test
