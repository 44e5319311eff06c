// Finding the bridges on this system: the serial devices that a bridge's
// board could be (Linux: /dev/ttyUSB* and /dev/ttyACM*, the USB-serial
// chips of the boards; Windows: the COM ports the system lists), each asked
// whether it is a bridge. The devices are asked at the same time, each
// within the opening time of a bridge, so the whole takes about as long as
// one opening.
#pragma once

#include "platform/bridge/bridge_port.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zembrit::platform {

struct BridgeProbe {
    std::string device;
    // The protocol version of a bridge that answered (also one this program
    // does not speak), or 0 when none did.
    int version = 0;
    // Why the device could not be opened ("" when it could).
    std::string refusal;
};

// The serial devices that may be a bridge's, sorted by name. On Linux those
// in `dev` (a stand-in folder in tests).
std::vector<std::string> BridgeCandidates(const std::filesystem::path& dev = "/dev");

// Asks each of `devices` whether it is a bridge; one result per device, in
// the same order.
std::vector<BridgeProbe> ProbeBridges(const std::vector<std::string>& devices,
                                      BridgeTimings timings = {});

} // namespace zembrit::platform
