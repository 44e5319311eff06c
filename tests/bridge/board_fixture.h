// A simulated board for a test: zembrit-bridge-sim with the real firmware,
// a client on its pty that has read the board's first READY, and the files
// the harness writes at its end (the far end's frames, statistics, the pins).
#pragma once

#include "tests/bridge/bridge_client.h"
#include "tests/bridge/sim_process.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::bridge_test {

// The paths the build gives the tests.
std::string SimProgram();
std::string FirmwareImage();
std::string OtherVersionImage();

class Board {
public:
    explicit Board(std::vector<std::string> options = {}, std::string image = FirmwareImage());
    ~Board();

    BridgeClient& client() { return *client_; }
    const Frame& firstReady() const { return ready_; }

    // Ends the harness; then the files below can be read.
    void Finish();
    // The frames the far end received: "<kind> <hex bytes>" each.
    std::vector<std::string> FarEndFrames() const;
    std::map<std::string, std::string> Stats() const;
    std::vector<std::string> StatsLines() const;
    std::vector<std::string> PinsLog() const;

private:
    test::TempFolder dir_; // the harness's files
    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<BridgeClient> client_;
    Frame ready_;
};

// The remote unit's frames as the PC sends them.
std::vector<std::uint8_t> CommandFrame(std::uint8_t command);
std::vector<std::uint8_t> ReadParams(std::uint16_t address, std::uint16_t length);
std::string Hex(const std::vector<std::uint8_t>& bytes);

} // namespace zembrit::bridge_test
