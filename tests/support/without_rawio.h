// Runs a piece of a test in a forked child that has given up CAP_SYS_RAWIO,
// so a refusal of port access can be seen even where the tests run as root.
// The child's result comes back as text; nothing the child does reaches the
// test process otherwise.
#pragma once

#include <functional>
#include <string>

namespace zembrit::test {

// Forks, drops CAP_SYS_RAWIO in the child (effective, permitted and
// inheritable), runs `body` there and returns what it returned. An exception
// leaving `body`, or a child that dies, comes back as a text beginning with
// "CHILD FAILED".
std::string RunWithoutRawIo(const std::function<std::string()>& body);

} // namespace zembrit::test
