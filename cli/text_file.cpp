#include "cli/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace zembrit::cli {

namespace {

[[noreturn]] void Refuse(const std::string& file, int error) {
    throw ETextFile("Cannot read " + file + ": " +
                    (error != 0 ? std::strerror(error) : "the file could not be read"));
}

FileText ReadAll(const std::string& file, std::istream& in, std::size_t keep) {
    FileText read{{}, 0};
    char chunk[1 << 16];
    for (;;) {
        errno = 0;
        in.read(chunk, sizeof chunk);
        const auto n = static_cast<std::size_t>(in.gcount());
        if (in.bad()) {
            Refuse(file, errno);
        }
        read.text.append(chunk, std::min(n, keep - read.text.size()));
        read.length += n;
        if (in.eof()) {
            return read;
        }
        if (in.fail()) {
            Refuse(file, errno);
        }
    }
}

} // namespace

FileText ReadTextFile(const std::string& file, std::istream& standardInput, std::size_t keep) {
    if (file == "-") {
        return ReadAll(file, standardInput, keep);
    }
    const std::filesystem::path path(file);
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        Refuse(file, EISDIR);
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Refuse(file, errno);
    }
    return ReadAll(file, in, keep);
}

std::istream& StandardInput() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return std::cin;
}

} // namespace zembrit::cli
