/*
 * Holds a backend's permission as a message that is empty while access is granted.
 */
#include "platform/port_permission.h"

#include "platform/port.h"
#include "platform/port_failure_text.h"

#include <utility>

namespace zembrit::platform {

PortPermission::PortPermission(std::uint16_t base, const std::string& means) : base_(base) {
    if (base > kHighestPortBase) {
        error_ = AccessRefusedText(base, means, std::string(kRegistersDoNotFit));
    }
}

// The message must not be empty, or the permission would still count as granted.
void PortPermission::Refuse(std::string message, PortRefusal refusal) {
    error_ = std::move(message);
    refusal_ = refusal;
}

void PortPermission::Check(std::uint16_t address) const {
    // Tested before the address, so a refused backend reports its own reason whatever address is
    // asked for.
    if (!error_.empty()) {
        throw EPortAccess(error_, refusal_);
    }
    if (!IsPortRegister(address, base_)) {
        throw EPortAccess(OutsideRangeText(address, base_));
    }
}

} // namespace zembrit::platform
