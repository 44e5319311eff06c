#include "tests/support/without_rawio.h"

#include "tests/support/in_child.h"

#include <sys/capability.h>

#include <cerrno>
#include <cstring>

namespace zembrit::test {

namespace {

std::string DropRawIo() {
    cap_t caps = cap_get_proc();
    if (!caps) {
        return std::string("cap_get_proc: ") + std::strerror(errno);
    }
    cap_value_t rawio[] = {CAP_SYS_RAWIO};
    std::string error;
    for (cap_flag_t flag : {CAP_EFFECTIVE, CAP_PERMITTED, CAP_INHERITABLE}) {
        if (cap_set_flag(caps, flag, 1, rawio, CAP_CLEAR) != 0) {
            error = std::string("cap_set_flag: ") + std::strerror(errno);
        }
    }
    if (error.empty() && cap_set_proc(caps) != 0) {
        error = std::string("cap_set_proc: ") + std::strerror(errno);
    }
    cap_free(caps);
    return error;
}

} // namespace

std::string RunWithoutRawIo(const std::function<std::string()>& body) {
    return RunInChild([&body]() -> std::string {
        if (const auto error = DropRawIo(); !error.empty()) {
            return std::string(kChildFailed) + ": " + error;
        }
        return body();
    });
}

} // namespace zembrit::test
