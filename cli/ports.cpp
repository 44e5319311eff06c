#include "cli/ports.h"

#include "platform/exception.h"
#include "platform/parallel_ports.h"
#include "platform/port_failure_text.h"
#include "platform/port_probe.h"

#include <algorithm>
#include <vector>

namespace zembrit::cli {

namespace {

constexpr char kUsable[] = "usable";

struct Row {
    std::string base, end, name, direct, devport;
};

std::string Verdict(const std::string& reason) {
    return reason.empty() ? kUsable : reason;
}

std::vector<platform::ParallelPort> KnownPorts(const PortSources& sources, std::ostream& note) {
#ifdef _WIN32
    (void)sources;
    note << "Windows does not tell which parallel ports exist; these are the standard bases.\n";
    std::vector<platform::ParallelPort> ports;
    for (std::uint16_t base : platform::kStandardPortBases) {
        ports.push_back(
            {base, static_cast<std::uint16_t>(base + platform::kPortRegisters - 1), "standard"});
    }
    return ports;
#else
    (void)note;
    return platform::ListParallelPorts(sources.proc);
#endif
}

void WriteRows(std::ostream& out, const std::vector<Row>& rows) {
    std::size_t widths[4] = {};
    for (const auto& row : rows) {
        const std::string* cells[] = {&row.base, &row.end, &row.name, &row.direct};
        for (std::size_t i = 0; i < 4; ++i) {
            widths[i] = std::max(widths[i], cells[i]->size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        const std::string* cells[] = {&row.base, &row.end, &row.name, &row.direct};
        for (std::size_t i = 0; i < 4; ++i) {
            line += *cells[i];
            line.append(widths[i] - cells[i]->size() + 2, ' ');
        }
        out << line << row.devport << '\n';
    }
}

} // namespace

void ListPorts(std::ostream& out, std::ostream& note, const PortSources& sources) {
    const auto ports = KnownPorts(sources, note);
    if (ports.empty()) {
        throw EPortAccess("No parallel port is known to the system: " +
                          (sources.proc / "sys/dev/parport").string() + " and " +
                          (sources.proc / "ioports").string() +
                          " list none (load the driver with `sudo modprobe parport_pc`)");
    }
    const auto direct = sources.direct ? sources.direct : platform::ProbeDirectAccess;
    const auto devport = sources.devport ? sources.devport : std::function<std::string()>([] {
        return platform::ProbeDevPortAccess();
    });
    const std::string devportVerdict = Verdict(devport());
    std::vector<Row> rows{{"base", "end", "name", "direct", "devport"}};
    for (const auto& port : ports) {
        rows.push_back({platform::PortText(port.base), platform::PortText(port.end), port.name,
                        Verdict(direct(port.base)), devportVerdict});
    }
    WriteRows(out, rows);
}

} // namespace zembrit::cli
