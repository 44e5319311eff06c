// Ctrl+C (SIGINT) as a request to stop, for a command that runs until it is
// stopped: while a ScopedInterrupt lives, the first SIGINT only sets a flag
// that the command polls; a second one ends the process as usual.
#pragma once

namespace zembrit::cli {

class ScopedInterrupt {
public:
    ScopedInterrupt();  // installs the handler and clears the flag
    ~ScopedInterrupt(); // puts the previous handler back
    ScopedInterrupt(const ScopedInterrupt&) = delete;
    ScopedInterrupt& operator=(const ScopedInterrupt&) = delete;

    // True once SIGINT has arrived.
    static bool Requested();

private:
    void (*previous_)(int);
};

} // namespace zembrit::cli
