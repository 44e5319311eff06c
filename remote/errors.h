// Exceptions of the remote link.
#pragma once

#include "platform/exception.h"

namespace zembrit {

// The message of a handshake wait that ran out and of a wrong acknowledgement.
inline constexpr char kWaitFailedMessage[] = "Error waiting for port response";

// A handshake wait that ran out, or a wrong acknowledgement from the remote
// unit. It carries only its message.
class EPortTimeout : public Exception {
public:
    using Exception::Exception;
};

// A request refused before anything is sent, because it would not fit the
// buffer it names (a text too long, a length larger than its destination).
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

} // namespace zembrit
