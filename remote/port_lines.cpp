/*
 * Gives the lower-case word for a port register, or "?" for a value outside the enumeration.
 */
#include "remote/port_lines.h"

namespace zembrit {

const char* PortRegisterName(PortRegister reg) {
    switch (reg) {
    case PortRegister::Data:
        return "data";
    case PortRegister::Status:
        return "status";
    case PortRegister::Control:
        return "control";
    }
    return "?";
}

} // namespace zembrit
