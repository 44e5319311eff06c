// The reasons the output file writer gives, shared by its POSIX and Windows
// halves.
#pragma once

#include "platform/files/output_file.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace zembrit::platform::output_reasons {

inline std::string Quoted(const std::filesystem::path& path) {
    // Appended rather than "'" + ...: GCC 12 warns falsely (-Wrestrict) on
    // a literal put before a string when it inlines that.
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

[[noreturn]] inline void Refuse(const std::filesystem::path& target, const std::string& reason) {
    throw EOutputFile("Cannot write " + target.string() + ": " + reason);
}

[[noreturn]] inline void RefuseErrno(const std::filesystem::path& target, int error) {
    Refuse(target, std::strerror(error));
}

// The new file has the target's name; that it is on disk is not confirmed.
[[noreturn]] inline void ReplacedButNotDurable(const std::filesystem::path& target, int error) {
    throw EOutputNotDurable(target.string() + " was replaced, but it is not confirmed on disk: " +
                            std::strerror(error));
}

inline void RequireFileName(const std::filesystem::path& target) {
    if (target.empty() || !target.has_filename()) {
        throw EOutputFile("Cannot write " + Quoted(target) + ": no file name");
    }
}

} // namespace zembrit::platform::output_reasons
