// --mode: the port's mode for the run, as the tool and both windows take it.
//
//   keep  the ECR is left as it is (the default); nothing is written
//   spp   standard mode, where control bits 1 and 3 read their pins
//   ps2   PS/2 (byte) mode, where they do on some chips
//
// The mode is set before the first exchange and the old ECR value put back
// when the run ends, whichever way it ends (platform::PortModeSetting).
#pragma once

#include "platform/exception.h"
#include "platform/machine.h"
#include "platform/ports/extended_control.h"

#include <memory>
#include <optional>
#include <string_view>

namespace zembrit::app {

enum class ModeChoice { Keep, Spp, Ps2 };

// "keep", "spp" or "ps2"; nullopt for anything else.
std::optional<ModeChoice> ModeChoiceOf(std::string_view text);
std::string_view ModeChoiceName(ModeChoice choice);

// Sets the mode `choice` asks for on the machine's port for the lifetime of
// what it returns; null for keep, and nothing is read or written then.
// Raises EPortAccess (the port may not be used as asked) where the machine
// has no ECR, with the reason: no place for it is known, or the test finds
// none there.
std::unique_ptr<platform::PortModeSetting> SetPortMode(platform::Machine& machine,
                                                       ModeChoice choice);

} // namespace zembrit::app
