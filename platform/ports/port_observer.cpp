/*
 * Builds a step's display text: a negative number or total is left out, and the unit follows
 * without a blank.
 */
#include "platform/ports/port_observer.h"

namespace zembrit::platform {

std::string StepText(const Step& step) {
    std::string text = step.what;
    if (step.number >= 0) {
        text += ' ' + std::to_string(step.number);
    }
    if (step.of >= 0) {
        text += " of " + std::to_string(step.of);
    }
    return text + step.unit;
}

} // namespace zembrit::platform
