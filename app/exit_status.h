// The exit statuses of both programs, the window's start-up and the
// command-line tool: one list, so a script sees the same number for the same
// failure whichever program it ran.
#pragma once

namespace zembrit {

inline constexpr int kExitSuccess = 0;
// A wait for the remote unit ran out, or it gave a wrong acknowledgement.
inline constexpr int kExitExchangeFailed = 1;
// A bad command line or number, or a request that does not fit.
inline constexpr int kExitUsage = 2;
// The port may not be used (permission, missing device, a base refused).
inline constexpr int kExitPortAccess = 3;
// The output file, or standard output, could not be written.
inline constexpr int kExitOutputFile = 4;
// Privileges could not be dropped after opening the port.
inline constexpr int kExitPrivileges = 5;
// compare: some bytes of the remote unit differ from the file's.
inline constexpr int kExitDiffers = 6;
// A fault of the program itself: an exception that none of the above
// explains. 70 is the value BSD's sysexits.h gives an internal software
// error; it stays clear of any status a later command may add after 5.
inline constexpr int kExitInternalError = 70;

} // namespace zembrit
