/*
 * Prints a snapshot of the parallel port's registers, decoded line by line. The command hands the
 * machine's port and site to ShowLines, which reads the registers, prints each one followed by the
 * link lines it carries, and then reports the ECR and the port's holders. The status and control
 * values printed are also the ones the ECR is judged against.
 */
#include "cli/lines_command.h"

#include "app/exit_status.h"
#include "platform/discovery/port_holders.h"
#include "platform/hex_text.h"
#include "platform/machine.h"
#include "platform/ports/extended_control.h"
#include "platform/ports/port_failure_text.h"
#include "remote/port_lines.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <iomanip>
#include <string>

namespace zembrit::cli {

namespace {

// Eight binary digits, highest bit first, with a gap between the halves: 0xA5 gives "1010 0101".
std::string Bits(std::uint8_t value) {
    std::string bits;
    for (int bit = 7; bit >= 0; --bit) {
        bits += (value >> bit) & 1 ? '1' : '0';
        if (bit == 4) {
            bits += ' ';
        }
    }
    return bits;
}

// The bits of `value` under `mask`, highest first.
std::string MaskedBits(std::uint8_t value, std::uint8_t mask) {
    // Bits outside the mask leave no gap: value 0xA5 under mask 0x78 gives "0100", bits 6 down to
    // 3.
    std::string bits;
    for (int bit = 7; bit >= 0; --bit) {
        if ((mask >> bit) & 1) {
            bits += (value >> bit) & 1 ? '1' : '0';
        }
    }
    return bits;
}

// Mask 0x78 gives "bits 3-6". The mask must not be 0, and its set bits should be adjacent, because
// only the lowest and highest are looked at. The 8-bit cast matters: countl_zero counts from the
// top of its argument's type, and the 7 assumes a byte.
std::string BitRange(std::uint8_t mask) {
    const int low = std::countr_zero(static_cast<unsigned>(mask));
    const int high = 7 - std::countl_zero(static_cast<std::uint8_t>(mask));
    return low == high ? "bit " + std::to_string(low)
                       : "bits " + std::to_string(low) + "-" + std::to_string(high);
}

class LinesCommand : public Command {
public:
    std::string Name() const override { return "lines"; }
    std::string Description() const override {
        return "Read the data, status and control registers once (nothing is written) and show "
               "each line the link uses, who drives it and its level; then the port's ECR and "
               "mode, and who else holds the port";
    }
    void AddOptions(CLI::App&) override {}
    PreparedRun Prepare(const CLI::App&, const CommandContext&) override {
        return StatusCommand([](platform::Machine& machine, std::ostream& out, std::ostream&) {
            ShowLines(out, machine.GetPort(), &machine.Site());
            return kExitSuccess;
        });
    }
};

// The ECR's line: its value and mode, why it is not trusted, or why there is
// no place for it.
void ShowEcr(std::ostream& out, platform::PortSite& site, std::uint8_t status,
             std::uint8_t control) {
    if (!site.ecr) {
        out << "no ECR: " << site.ecrPlace << '\n';
        return;
    }
    const std::uint16_t address = site.ecr->Base();
    std::uint8_t value = 0;
    try {
        // Only this read is guarded; a refused ECR costs one line of the report, and the holders
        // are still listed after it.
        value = site.ecr->Read(address);
    } catch (const EPortAccess& e) {
        // The port's registers were readable: the refusal is the ECR's own.
        out << "ECR " << platform::PortText(address) << " not read: " << e.Message() << '\n';
        return;
    }
    out << platform::EcrText(platform::JudgeEcr(address, value, status, control)) << " ("
        << site.ecrPlace << ")\n";
}

} // namespace

std::unique_ptr<Command> MakeLinesCommand() {
    return std::make_unique<LinesCommand>();
}

// A null site ends the report after the registers, with no ECR or holder lines.
void ShowLines(std::ostream& out, platform::Port& port, platform::PortSite* site) {
    std::array<std::uint8_t, platform::kPortRegisters> values{};
    // All registers are read before anything is printed, once each, so every row and the ECR check
    // below use the same values.
    for (unsigned offset = 0; offset < values.size(); ++offset) {
        values[offset] = port.Read(static_cast<std::uint16_t>(port.Base() + offset));
    }
    for (unsigned offset = 0; offset < values.size(); ++offset) {
        const auto reg = static_cast<PortRegister>(offset);
        out << std::left << std::setw(8) << PortRegisterName(reg) << ' '
            << platform::PortText(port.Base() + offset) << "  0x" << ByteHex(values[offset]) << "  "
            << Bits(values[offset]) << '\n';
        for (const auto& line : kLinkLines) {
            if (line.reg != reg) {
                continue;
            }
            out << "  " << std::setw(9) << BitRange(line.mask) << ' ' << std::setw(9) << line.name
                << ' ' << std::setw(12) << (line.driver == LineDriver::Pc ? "PC" : "remote unit")
                << ' ' << std::setw(9) << MaskedBits(values[offset], line.mask) << ' ' << line.role
                << '\n';
        }
    }
    // std::left stays set on the stream, unlike setw, so the alignment is put back for whoever
    // writes to it next.
    out << std::right;
    if (site == nullptr) {
        return;
    }
    ShowEcr(out, *site, values[1], values[2]);
    if (!site->proc.empty()) {
        const auto listed = std::find_if(site->listed.begin(), site->listed.end(),
                                         [&](const auto& p) { return p.base == port.Base(); });
        // A port the system does not list is still searched for holders, with null in place of its
        // entry.
        for (const auto& holder : platform::FindPortHolders(
                 listed == site->listed.end() ? nullptr : &*listed, site->proc)) {
            out << holder.note << '\n';
        }
    }
}

} // namespace zembrit::cli
