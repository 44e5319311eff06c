/*
 * Translates between mode words and ModeChoice, and applies a choice to the machine's ECR.
 * ModeChoiceOf compares against ModeChoiceName, so a spelling is changed in one place.
 */
#include "app/port_mode.h"

#include <string>

namespace zembrit::app {

std::optional<ModeChoice> ModeChoiceOf(std::string_view text) {
    for (ModeChoice choice : {ModeChoice::Keep, ModeChoice::Spp, ModeChoice::Ps2}) {
        if (text == ModeChoiceName(choice)) {
            return choice;
        }
    }
    return std::nullopt;
}

std::string_view ModeChoiceName(ModeChoice choice) {
    switch (choice) {
    case ModeChoice::Keep:
        return "keep";
    case ModeChoice::Spp:
        return "spp";
    case ModeChoice::Ps2:
        return "ps2";
    }
    return "keep";
}

std::unique_ptr<platform::PortModeSetting> SetPortMode(platform::Machine& machine,
                                                       ModeChoice choice) {
    if (choice == ModeChoice::Keep) {
        return nullptr;
    }
    // Keep has returned above, so whatever is not Spp here is Ps2.
    const auto mode = choice == ModeChoice::Spp ? platform::PortMode::Spp : platform::PortMode::Ps2;
    platform::PortSite& site = machine.Site();
    if (!site.ecr) {
        throw EPortAccess("--mode " + std::string(ModeChoiceName(choice)) +
                          " cannot be set: the port has no ECR (" + site.ecrPlace + ")");
    }
    // The ECR object stays with the machine's site, so the machine must outlive the returned
    // setting, which puts the old value back.
    return std::make_unique<platform::PortModeSetting>(machine.GetPort(), *site.ecr, mode);
}

} // namespace zembrit::app
