// The first step of each program's main: the command-line tool's and both
// windows', before anything is opened and before a toolkit starts a thread.
#pragma once

namespace zembrit::app {

// Makes sure the standard descriptors are open (platform/process/standard_descriptors.h),
// then installs the process's one signal plan (platform/process/signal_plan.h): the
// signals that end the program remove a named temporary file and write out
// the trace first, and SIGXFSZ is ignored, so that a file size limit makes a
// write fail with "File too large" rather than end the program.
void PrepareProcess();

} // namespace zembrit::app
