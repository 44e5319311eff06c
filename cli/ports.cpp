#include "cli/ports.h"

#include "platform/discovery/parallel_ports.h"
#include "platform/discovery/port_holders.h"
#include "platform/discovery/port_probe.h"
#include "platform/exception.h"
#include "platform/ports/port_failure_text.h"
#include "remote/remote64.h"

#include <algorithm>
#include <vector>

namespace zembrit::cli {

namespace {

constexpr char kUsable[] = "usable";

using Row = std::vector<std::string>;

std::string Verdict(const std::string& reason) {
    return reason.empty() ? kUsable : reason;
}

// Each column as wide as its widest cell, two blanks between; the last
// column unpadded.
void WriteRows(std::ostream& out, const std::vector<Row>& rows) {
    // Needs at least one row, and no row longer than the first, because widths has one entry per
    // header cell.
    std::vector<std::size_t> widths(rows.front().size());
    for (const auto& row : rows) {
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            line += row[i];
            // With 0xD010 in the column its width is 6, so 0x378 gets 6 - 5 + 2 = 3 blanks and
            // 0xD010 gets 2.
            line.append(widths[i] - row[i].size() + 2, ' ');
        }
        out << line << row.back() << '\n';
    }
}

std::string NoPortText([[maybe_unused]] const PortSources& sources) {
#ifdef _WIN32
    return "No parallel port is known to the system: Windows lists none in its Ports device "
           "class (see the Device Manager; a port's card needs its driver)";
#else
    return "No parallel port is known to the system: " +
           (sources.proc / "sys/dev/parport").string() + " and " +
           (sources.proc / "ioports").string() +
           " list none (load the driver with `sudo modprobe parport_pc`)";
#endif
}

// Picks the replacement or the probe without calling it; the extra () at the call site runs the
// one chosen.
template <typename Probe>
std::function<std::string()> Or(const std::function<std::string()>& given, Probe probe) {
    return given ? given : std::function<std::string()>(probe);
}

std::vector<Row> BridgeRows(const PortSources& sources) {
    const auto probes =
        sources.bridges ? sources.bridges() : platform::ProbeBridges(platform::BridgeCandidates());
    std::vector<Row> rows{{"bridge", "firmware"}};
    for (const auto& probe : probes) {
        if (probe.version != 0) {
            rows.push_back({probe.device,
                            "Zembrit bridge, protocol " + std::to_string(probe.version) +
                                (probe.version == platform::BridgePort::ProtocolVersion()
                                     ? ""
                                     : " (this program speaks " +
                                           std::to_string(platform::BridgePort::ProtocolVersion()) +
                                           ": flash its firmware)")});
        } else if (!probe.refusal.empty()) {
            rows.push_back({probe.device, probe.refusal});
        }
    }
    if (rows.size() == 1) {
        rows.clear();
    }
    return rows;
}

} // namespace

void ListPorts(std::ostream& out, const PortSources& sources) {
    const auto ports = sources.ports ? sources.ports() : platform::ListParallelPorts(sources.proc);
    const auto bridges = BridgeRows(sources);
    if (ports.empty() && bridges.empty()) {
        throw EPortAccess(NoPortText(sources));
    }
    if (ports.empty()) {
        WriteRows(out, bridges);
        return;
    }
    const auto direct = sources.direct ? sources.direct : platform::ProbeDirectAccess;
#ifdef _WIN32
    const std::string giveio =
        Verdict(Or(sources.giveio, [] { return platform::ProbeDeviceAccess(kGiveIoDevice); })());
    const std::string inpout =
        Verdict(Or(sources.inpout, [] { return platform::ProbeInpOutAccess(); })());
    std::vector<Row> rows{{"base", "end", "name", "direct", "giveio", "inpout"}};
#else
    const std::string devport =
        Verdict(Or(sources.devport, [] { return platform::ProbeDevPortAccess(); })());
    std::vector<Row> rows{{"base", "end", "name", "direct", "devport"}};
#endif
    for (const auto& port : ports) {
        Row row{platform::PortText(port.base), platform::PortText(port.end), port.name,
                Verdict(direct(port.base))};
#ifdef _WIN32
        row.push_back(giveio);
        row.push_back(inpout);
#else
        row.push_back(devport);
#endif
        rows.push_back(std::move(row));
    }
    WriteRows(out, rows);
    std::vector<std::string> notes;
    for (const auto& port : ports) {
        for (const auto& holder : platform::FindPortHolders(&port, sources.proc)) {
            if (std::find(notes.begin(), notes.end(), holder.note) == notes.end()) {
                notes.push_back(holder.note);
            }
        }
    }
    for (const auto& note : notes) {
        out << note << '\n';
    }
    if (!bridges.empty()) {
        out << '\n';
        WriteRows(out, bridges);
    }
}

} // namespace zembrit::cli
