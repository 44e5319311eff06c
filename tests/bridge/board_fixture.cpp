/*
 * Starts the simulator as a process of its own, connects a client to its pty and turns the files
 * it leaves behind into lines and maps. A test talks through the client first, then calls Finish,
 * and only then reads frames, statistics or pins. The functions at the end build byte sequences
 * for the remote unit and print bytes for comparison.
 */
#include "tests/bridge/board_fixture.h"

#include "tests/support/read_file.h"

extern "C" {
#include "firmware/bridge_protocol.h"
}

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace zembrit::bridge_test {

std::string SimProgram() {
    return ZEMBRIT_BRIDGE_SIM;
}
std::string FirmwareImage() {
    return ZEMBRIT_BRIDGE_ELF;
}
std::string OtherVersionImage() {
    return ZEMBRIT_BRIDGE_OTHER_VERSION_ELF;
}

namespace {
// A missing file is an error, so that it cannot pass for an empty log.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error("the harness wrote no " + path.string());
    }
    return test::ReadLines(path);
}
} // namespace

Board::Board(std::vector<std::string> options, std::string image) {
    options.insert(options.end(),
                   {"--firmware", image, "--frames", (dir_ / "frames").string(), "--stats",
                    (dir_ / "stats").string(), "--pins-log", (dir_ / "pins").string()});
    sim_ = std::make_unique<SimProcess>(SimProgram(), options);
    // The process must come first, since it supplies the pty's name.
    client_ = std::make_unique<BridgeClient>(sim_->Pty());
    bool silent = false;
    // With either of these options no READY is awaited, and ready_ keeps type 0 and an empty
    // payload.
    for (const auto& option : options) {
        silent = silent || option == "--silent-board" || option == "--garbage-board";
    }
    if (!silent) {
        ready_ = client_->ReadFrame();
    }
}

Board::~Board() {
    client_.reset();
    sim_.reset();
}

// Closes the client's end before waiting for the process. client() must not be used afterwards, as
// its pointer is then null.
void Board::Finish() {
    client_.reset();
    const int status = sim_->Finish();
    if (status != 0) {
        throw std::runtime_error("zembrit-bridge-sim ended with status " + std::to_string(status));
    }
}

std::vector<std::string> Board::FarEndFrames() const {
    return Lines(dir_ / "frames");
}

std::map<std::string, std::string> Board::Stats() const {
    std::map<std::string, std::string> stats;
    for (const auto& line : Lines(dir_ / "stats")) {
        const auto space = line.find(' ');
        // Lines of single transfers would all share one key and overwrite each other; StatsLines
        // still gives them.
        if (line.rfind("transfer ", 0) != 0) {
            stats[line.substr(0, space)] = line.substr(space + 1);
        }
    }
    return stats;
}

std::vector<std::string> Board::StatsLines() const {
    return Lines(dir_ / "stats");
}

std::vector<std::string> Board::PinsLog() const {
    return Lines(dir_ / "pins");
}

std::vector<std::uint8_t> CommandFrame(std::uint8_t command) {
    return {0x47, 0x44, 0x36, 0x45, command};
}

// High byte first: address 0x1234 and length 0x0100 give 00 00 12 34 00 00 01 00.
std::vector<std::uint8_t> ReadParams(std::uint16_t address, std::uint16_t length) {
    return {0, 0, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address),
            0, 0, static_cast<std::uint8_t>(length >> 8),  static_cast<std::uint8_t>(length)};
}

// Each byte brings its own leading space, so 0A FF becomes " 0A FF" and no bytes give an empty
// string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char buffer[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(buffer, sizeof buffer, " %02X", byte);
        text += buffer;
    }
    return text;
}

} // namespace zembrit::bridge_test
