#include "platform/discovery/parallel_ports.h"

#include "platform/discovery/io_resource.h"
#include "platform/ports/port_failure_text.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace zembrit::platform {

namespace {

bool UsableBase(std::uint64_t value) {
    return value <= kHighestPortBase;
}

struct SysctlBase {
    unsigned long base = 0, upper = 0;
};

// NAME -> the numbers of NAME/base-addr.
std::map<std::string, SysctlBase> FromSysctl(const std::filesystem::path& proc) {
    std::map<std::string, SysctlBase> bases;
    std::error_code error;
    const auto folder = proc / "sys" / "dev" / "parport";
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::ifstream file(it->path() / "base-addr");
        SysctlBase base;
        if (file >> base.base) {
            if (!(file >> base.upper) || base.upper > 0xFFFF) {
                base.upper = 0;
            }
            bases[it->path().filename().string()] = base;
        }
    }
    return bases;
}

struct Range {
    unsigned long start, end;
};

// NAME -> its first range in /proc/ioports, for names beginning "parport".
std::map<std::string, Range> FromIoports(const std::filesystem::path& proc) {
    std::map<std::string, Range> ranges;
    std::ifstream file(proc / "ioports");
    for (std::string line; std::getline(file, line);) {
        const auto colon = line.find(" : ");
        if (colon == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(colon + 3);
        if (name.rfind("parport", 0) != 0) {
            continue;
        }
        std::istringstream numbers(line.substr(0, colon));
        unsigned long start = 0, end = 0;
        char dash = 0;
        if (!(numbers >> std::hex >> start >> dash >> end) || dash != '-' || end < start ||
            (start == 0 && end == 0)) {
            continue; // hidden from this user, or not a range
        }
        if (!ranges.count(name) || start < ranges[name].start) {
            ranges[name] = {start, end};
        }
    }
    return ranges;
}

} // namespace

std::vector<ParallelPort> ParallelPortsOf(const std::vector<PortsClassDevice>& devices) {
    std::vector<ParallelPort> ports;
    for (const auto& device : devices) {
        const std::string& name = device.portName;
        const bool parallel = name.size() > 3 && (name[0] == 'L' || name[0] == 'l') &&
                              (name[1] == 'P' || name[1] == 'p') &&
                              (name[2] == 'T' || name[2] == 't');
        if (!parallel) {
            continue;
        }
        for (auto data = device.ioResources.begin(); data != device.ioResources.end(); ++data) {
            const auto range = ReadIoResource(*data);
            if (!range || !UsableBase(range->base) ||
                range->end - range->base < kPortRegisters - 1) {
                continue;
            }
            const bool known = std::any_of(ports.begin(), ports.end(), [&](const ParallelPort& p) {
                return p.base == range->base;
            });
            if (!known) {
                std::uint16_t upper = 0;
                if (const auto next = data + 1; next != device.ioResources.end()) {
                    if (const auto second = ReadIoResource(*next);
                        second && second->base <= 0xFFFF) {
                        upper = static_cast<std::uint16_t>(second->base);
                    }
                }
                ports.push_back(
                    {static_cast<std::uint16_t>(range->base),
                     static_cast<std::uint16_t>(std::min<std::uint64_t>(range->end, 0xFFFF)), name,
                     upper});
            }
            break;
        }
    }
    std::sort(ports.begin(), ports.end(),
              [](const ParallelPort& a, const ParallelPort& b) { return a.base < b.base; });
    return ports;
}

#ifdef _WIN32
std::vector<ParallelPort> ListParallelPorts(const std::filesystem::path&) {
    return ParallelPortsOf(ReadPortsClass());
}
#else
std::vector<PortsClassDevice> ReadPortsClass() {
    return {};
}

std::vector<ParallelPort> ListParallelPorts(const std::filesystem::path& proc) {
    return ParallelPortsInProc(proc);
}
#endif

std::vector<ParallelPort> ParallelPortsInProc(const std::filesystem::path& proc) {
    auto ranges = FromIoports(proc);
    std::vector<ParallelPort> ports;
    const auto known = [&ports](unsigned long base) {
        return std::any_of(ports.begin(), ports.end(),
                           [base](const ParallelPort& p) { return p.base == base; });
    };
    for (const auto& [name, numbers] : FromSysctl(proc)) {
        const unsigned long base = numbers.base;
        if (!UsableBase(base) || known(base)) {
            continue;
        }
        unsigned long end = base + kPortRegisters - 1;
        if (const auto range = ranges.find(name);
            range != ranges.end() && range->second.start == base && range->second.end <= 0xFFFF) {
            end = range->second.end;
        }
        ports.push_back({static_cast<std::uint16_t>(base), static_cast<std::uint16_t>(end), name,
                         static_cast<std::uint16_t>(numbers.upper)});
    }
    for (const auto& [name, range] : ranges) {
        if (UsableBase(range.start) && range.end <= 0xFFFF && !known(range.start)) {
            ports.push_back({static_cast<std::uint16_t>(range.start),
                             static_cast<std::uint16_t>(range.end), name});
        }
    }
    std::sort(ports.begin(), ports.end(),
              [](const ParallelPort& a, const ParallelPort& b) { return a.base < b.base; });
    return ports;
}

} // namespace zembrit::platform
