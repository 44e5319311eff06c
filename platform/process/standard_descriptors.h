// The standard descriptors of a program that starts.
#pragma once

namespace zembrit::platform {

// Makes sure file descriptors 0, 1 and 2 are open, so that no file the
// program opens later (a port device, a trace, an output file) takes one of
// their numbers and receives what is meant for standard output or error. One
// that was closed is opened on /dev/null the wrong way round, so that using
// it fails (writing to a closed standard output is then a write error, "Bad
// file descriptor"). Call it first in main. Does nothing on Windows.
void ReserveStandardDescriptors();

} // namespace zembrit::platform
