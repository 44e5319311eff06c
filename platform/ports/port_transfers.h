// Whole transfers of the link, run by whatever lies behind a port instead of
// one register access at a time: a board at the cable's pins (the bridge)
// runs the synchronising exchange, a send with the toggling strobe, a
// receive four bits at a time and the clearing of the data lines itself, and
// reports what its waits did.
//
// A port offers them through Port::Transfers(); the link uses them when it
// is offered them and otherwise drives the registers itself. Each transfer
// does what the link's own steps would do at the port, every wait given up
// after the link's limit of reads.
#pragma once

#include "platform/exception.h"
#include "platform/ports/port_observer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zembrit::platform {

// What the waits of a transfer did.
struct TransferReport {
    std::uint32_t bytes = 0;   // bytes sent or received
    std::uint32_t waits = 0;   // waits run
    std::uint32_t reads = 0;   // register reads of all waits
    std::uint32_t longest = 0; // reads of the longest wait
};

// A wait of a transfer ran out: which one, as the link's own wait would
// report it, and how many bytes of the transfer were done before it.
class ETransferWait : public Exception {
public:
    ETransferWait(const WaitTimeout& wait, std::uint32_t bytesDone)
        : Exception("a wait of a transfer ran out"), wait_(wait), bytesDone_(bytesDone) {}
    const WaitTimeout& Wait() const { return wait_; }
    std::uint32_t BytesDone() const { return bytesDone_; }

private:
    WaitTimeout wait_;
    std::uint32_t bytesDone_;
};

class PortTransfers {
public:
    virtual ~PortTransfers() = default;

    // Each raises ETransferWait when a wait runs out; what lies behind the
    // port may raise EPortAccess when it fails itself.
    virtual TransferReport Synchronize() = 0;
    virtual TransferReport Send(std::span<const std::uint8_t> bytes) = 0;
    // Bytes received go into `dest` from its start; after a wait that ran
    // out, the bytes done before it are there and the rest is untouched.
    virtual TransferReport Receive(std::span<std::uint8_t> dest) = 0;
    virtual void ClearData() = 0;
};

} // namespace zembrit::platform
