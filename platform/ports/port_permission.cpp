/*
 * Keeps the verdict on a port backend as an error text: empty means granted, and Check raises a
 * stored refusal before it looks at the address.
 */
#include "platform/ports/port_permission.h"

#include "platform/ports/port.h"
#include "platform/ports/port_failure_text.h"

#include <utility>

namespace zembrit::platform {

PortPermission::PortPermission(std::uint16_t base, const std::string& means, unsigned registers)
    : base_(base), registers_(registers) {
    // The sum is wider than 16 bits, so it cannot wrap: base 0xFFFE with three registers ends at
    // 0x10000 and is refused.
    if (static_cast<unsigned>(base) + registers - 1 > 0xFFFF) {
        error_ = AccessRefusedText(base, means, std::string(kRegistersDoNotFit), registers);
    }
}

void PortPermission::Refuse(std::string message, PortRefusal refusal) {
    error_ = std::move(message);
    refusal_ = refusal;
}

void PortPermission::Check(std::uint16_t address) const {
    if (!error_.empty()) {
        throw EPortAccess(error_, refusal_);
    }
    if (!IsPortRegister(address, base_, registers_)) {
        throw EPortAccess(OutsideRangeText(address, base_, registers_));
    }
}

} // namespace zembrit::platform
