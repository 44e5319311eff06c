// The exception of the block files.
#pragma once

#include "platform/exception.h"

namespace zembrit::blockfile {

// A file that cannot be read, or that is no valid file of its format. A
// reader's message names the line and the reason ("line 3: ..."); reading a
// file by name puts the name in front.
class EBlockFile : public Exception {
public:
    using Exception::Exception;
};

} // namespace zembrit::blockfile
