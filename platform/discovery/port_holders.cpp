#include "platform/discovery/port_holders.h"

#include <fstream>
#include <string_view>

namespace zembrit::platform {

#ifndef _WIN32
namespace {

std::string FirstWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

bool ModuleLoaded(const std::filesystem::path& proc, std::string_view name) {
    std::ifstream in(proc / "modules");
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
            line[name.size()] == ' ') {
            return true;
        }
    }
    return false;
}

bool ProcessRuns(const std::filesystem::path& proc, std::string_view name) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(proc, error), end; !error && it != end;
         it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        if (FirstWord(it->path() / "comm") == name) {
            return true;
        }
    }
    return false;
}

} // namespace
#endif

std::vector<PortHolder> FindPortHolders([[maybe_unused]] const ParallelPort* port,
                                        [[maybe_unused]] const std::filesystem::path& proc) {
    std::vector<PortHolder> holders;
#ifndef _WIN32
    std::string active;
    if (port != nullptr && !port->name.empty()) {
        const auto file = proc / "sys/dev/parport" / port->name / "devices/active";
        active = FirstWord(file);
        if (active == "lp") {
            holders.push_back({"lp holds " + port->name,
                               "The lp driver holds " + port->name + " (" + file.string() +
                                   "): unload it with `sudo modprobe -r lp` while you use the "
                                   "port"});
        } else if (active == "ppdev") {
            holders.push_back(
                {"another program holds " + port->name + " through ppdev",
                 "Another program holds " + port->name + " through ppdev (" + file.string() +
                     "): `sudo fuser -v /dev/parport*` names it; end it while you use the port"});
        } else if (!active.empty() && active != "none") {
            holders.push_back({active + " holds " + port->name,
                               "The driver " + active + " holds " + port->name + " (" +
                                   file.string() + "): unload it while you use the port"});
        }
    }
    if (active != "lp" && ModuleLoaded(proc, "lp")) {
        holders.push_back({"lp may take the port",
                           "The lp driver is loaded (" + (proc / "modules").string() +
                               ") and may take the port to print: `sudo modprobe -r lp`, and "
                               "`blacklist lp` in /etc/modprobe.d/ to keep it out"});
    }
    if (ProcessRuns(proc, "cupsd")) {
        holders.push_back({"CUPS may probe the port",
                           "CUPS runs (cupsd) and may probe /dev/lp0 while an exchange runs: "
                           "`sudo systemctl stop cups` while you use the port"});
    }
#endif
    return holders;
}

} // namespace zembrit::platform
