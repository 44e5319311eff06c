/*
 * Collects what is needed to explain a failed exchange and passes it on as text. Start attaches
 * the trace and, when verbose, this observer; the callbacks then keep just the latest step and
 * time-out, from which ExplainTimeout builds its line. Finish writes out the trace of a run that
 * worked, the destructor that of any other. The machine and the trace are held by plain pointers
 * and must outlive this object.
 */
#include "cli/diagnosis.h"

#include "cli/run_cli.h"
#include "platform/hex_text.h"
#include "platform/port_failure_text.h"
#include "remote/port_lines.h"

#include <bit>

namespace zembrit::cli {

Diagnosis::~Diagnosis() {
    if (trace_ != nullptr) {
        trace_->Flush();
    }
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
    // Signed, so that an address below the base gives a negative offset and gets no register name.
    // With base 0x378, address 0x379 gives offset 1.
    const int offset = timeout.address - base;
    std::string text = step.empty() ? "while waiting: " : "while waiting at " + step + ": ";
    if (offset >= 0 && offset < static_cast<int>(platform::kPortRegisters)) {
        text += std::string(PortRegisterName(static_cast<PortRegister>(offset))) + " ";
    }
    text += platform::PortText(timeout.address);
    // A mask of 0x80 is named as bit 7. The level printed is the opposite of the one wanted, since
    // the wait ended without seeing it.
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
    }
}

int Diagnosis::Finish(std::ostream& err, int status) {
    if (trace_ == nullptr) {
        return status;
    }
    trace_->Flush();
    if (!trace_->Error().empty()) {
        err << trace_->Error() << '\n';
        // Only success is replaced, so a status that already tells something else, such as
        // differing bytes, is not hidden by the trace's failure.
        return status == kExitSuccess ? kExitOutputFile : status;
    }
    return status;
}

} // namespace zembrit::cli
