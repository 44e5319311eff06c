// The bridge's wiring as the guide shows it: a Markdown table of DB-25 pin,
// line, register bit and board pin, made from the pin map (bridge_pins.h).
#pragma once

#include <string>

namespace zembrit::bridge_sim {

// The Arduino Nano/Uno name of the chip's port pin (port D n: "Dn", port B n:
// "D(8+n)", port C n: "An").
std::string BoardPinName(char port, int bit);
std::string WiringTable();

} // namespace zembrit::bridge_sim
