/*
 * Expands the wiring initializer into Markdown, one row per wire in the order of the map, with
 * BoardPinName filling the last column. The ground row is fixed text and does not come from the
 * map.
 */
#include "tests/bridge/wiring_table.h"

extern "C" {
#include "firmware/bridge_pins.h"
}

namespace zembrit::bridge_sim {

std::string BoardPinName(char port, int bit) {
    switch (port) {
    case 'D':
        return "D" + std::to_string(bit);
    case 'B':
        // Port B follows the eight pins of port D, so bit 5 is D13.
        return "D" + std::to_string(8 + bit);
    case 'C':
        return "A" + std::to_string(bit);
    }
    return "?";
}

std::string WiringTable() {
    static const bridge_wire wiring[BRIDGE_WIRE_COUNT] = BRIDGE_WIRING;
    // Indexed by wire.reg, so the order here must match that field's values.
    static const char* const registers[] = {"data", "status", "control"};
    std::string table = "| DB-25 pin | Line | Register bit | Board pin |\n"
                        "|---|---|---|---|\n";
    for (const auto& wire : wiring) {
        table += "| " + std::to_string(wire.db25) + " | " + wire.line + " | " +
                 registers[wire.reg] + " bit " + std::to_string(wire.bit) +
                 (wire.inverted ? " (inverted)" : "") + " | " +
                 BoardPinName(wire.port, wire.port_bit) + " |\n";
    }
    table += "| 18-25 | ground | - | GND |\n";
    return table;
}

} // namespace zembrit::bridge_sim
