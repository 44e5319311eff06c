/*
 * Collects evidence while an exchange runs and turns it into text when a wait times out. Start
 * must come first: it attaches the trace and, when verbose, registers this object as an observer,
 * whose callbacks keep the latest step and time-out. ExplainTimeout then combines those with fresh
 * readings of the port, and Finish settles the exit status of a run that worked.
 */
#include "cli/diagnosis.h"

#include "cli/run_cli.h"
#include "platform/hex_text.h"
#include "platform/ports/port_failure_text.h"
#include "remote/port_lines.h"

#include <algorithm>
#include <bit>

namespace zembrit::cli {

Diagnosis::~Diagnosis() {
    if (trace_ != nullptr) {
        trace_->Flush();
    }
    // Mirrors the condition in Start; the machine must outlive this object, since it is called
    // here.
    if (machine_ != nullptr && verbose_) {
        machine_->Unobserve(*this);
    }
}

void Diagnosis::Start(platform::Machine& machine, const app::PortOptions& options) {
    machine_ = &machine;
    trace_ = app::StartTrace(machine, options);
    if (verbose_) {
        machine.Observe(*this);
    }
}

std::string TimeoutText(const platform::WaitTimeout& timeout, std::uint16_t base,
                        const std::string& step) {
    // Signed, so an address below the base gives a negative offset and simply gets no register
    // name. With base 0x378, address 0x379 gives offset 1.
    const int offset = timeout.address - base;
    std::string text = step.empty() ? "while waiting: " : "while waiting at " + step + ": ";
    if (offset >= 0 && offset < static_cast<int>(platform::kPortRegisters)) {
        text += std::string(PortRegisterName(static_cast<PortRegister>(offset))) + " ";
    }
    text += platform::PortText(timeout.address);
    // A mask of 0x80 has one bit set and is named as bit 7; a mask of several bits is printed
    // whole instead.
    if (std::has_single_bit(static_cast<unsigned>(timeout.mask))) {
        text += " bit " + std::to_string(std::countr_zero(static_cast<unsigned>(timeout.mask)));
        text += timeout.wantSet ? " still 0" : " still 1";
    } else {
        text += " bits " + platform::PortText(timeout.mask) +
                (timeout.wantSet ? " all still 0" : " not all 0 yet");
    }
    return text + " after " + std::to_string(timeout.reads) + " reads (last 0x" +
           ByteHex(timeout.last) + ")";
}

void Diagnosis::ExplainTimeout(std::ostream& err) const {
    if (verbose_ && timeout_ && machine_ != nullptr) {
        err << TimeoutText(*timeout_, machine_->GetPort().Base(), step_) << '\n';
        err << LikelyCausesText(ReadTimeoutFacts(*machine_, trace_)) << '\n';
    }
}

TimeoutFacts ReadTimeoutFacts(platform::Machine& machine, platform::TracePort* trace) {
    // Reading through the inner port keeps this extra read out of the trace.
    platform::Port& port = trace != nullptr ? trace->Inner() : machine.GetPort();
    platform::PortSite& site = machine.Site();
    TimeoutFacts facts;
    facts.base = port.Base();
    facts.status = port.Read(static_cast<std::uint16_t>(port.Base() + 1));
    if (site.ecr) {
        facts.ecr = platform::ReadEcr(*site.ecr, port);
    }
    const auto listed = std::find_if(site.listed.begin(), site.listed.end(),
                                     [&](const auto& p) { return p.base == port.Base(); });
    // An empty listing says nothing about the base, so it does not count as unlisted.
    facts.baseUnlisted = !site.listed.empty() && listed == site.listed.end();
    if (!site.proc.empty()) {
        facts.holders =
            platform::FindPortHolders(listed == site.listed.end() ? nullptr : &*listed, site.proc);
    }
    return facts;
}

std::string LikelyCausesText(const TimeoutFacts& facts) {
    std::vector<std::string> causes;
    if (facts.ecr && facts.ecr->present && facts.ecr->Mode() != platform::PortMode::Spp) {
        causes.push_back("the port is in " +
                         std::string(platform::PortModeName(facts.ecr->Mode())) + " mode (ECR " +
                         platform::PortText(facts.ecr->address) + " reads 0x" +
                         ByteHex(facts.ecr->value) + "): try --mode spp");
    }
    for (const auto& holder : facts.holders) {
        causes.push_back(holder.cause);
    }
    if (facts.baseUnlisted) {
        causes.push_back("a port on a card read at the wrong base: the system lists no port at " +
                         platform::PortText(facts.base) + " (see zembrit-cli ports)");
    }
    std::string unit = "the remote unit not answering";
    // 0xFF also passes the 0xF8 test below, so it has to be caught here first; 0xF8 to 0xFE reach
    // the second branch.
    if (facts.status == 0x7F || facts.status == 0xFF) {
        unit += " (status reads 0x" + ByteHex(facts.status) +
                ", as with nothing attached: is the cable loose, the unit off?)";
    } else if ((facts.status & 0xF8) == 0xF8) {
        unit += " (every status line reads 1)";
    }
    // Added unconditionally and last, so the list is never empty and the more specific causes get
    // the lower numbers.
    causes.push_back(unit);
    std::string text = "likely causes, most likely first:";
    for (std::size_t i = 0; i < causes.size(); ++i) {
        text += (i == 0 ? " " : "; ") + std::to_string(i + 1) + ". " + causes[i];
    }
    return text;
}

int Diagnosis::Finish(std::ostream& err, int status) {
    if (trace_ == nullptr) {
        return status;
    }
    // Flushed before the error is looked at, so that a failure of this last write is seen too.
    trace_->Flush();
    if (!trace_->Error().empty()) {
        err << trace_->Error() << '\n';
        // Only a success is replaced: a compare that ends with 6 keeps its 6 even if the trace
        // failed.
        return status == kExitSuccess ? kExitOutputFile : status;
    }
    return status;
}

} // namespace zembrit::cli
