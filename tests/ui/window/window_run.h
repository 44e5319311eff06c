// The window tests' program can run the window itself, as the program
// zembrit runs it, for a test that needs the whole start-up in a process of
// its own (window_trace_test.cpp).
#pragma once

namespace zembrit::test {

// The first argument that makes the tests' program run the window.
inline constexpr char kRunWindowAndRead[] = "--run-window-and-read";

// Runs the window with the program's arguments `argv` (argv[0] the program's
// name), reads once and closes it; returns the window's exit status.
int RunWindowAndRead(int argc, char** argv);

} // namespace zembrit::test
