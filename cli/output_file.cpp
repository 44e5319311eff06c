/*
 * Keeps new content apart from the target until it is complete. The constructor opens a randomly
 * named file beside the target, Commit fills and closes it and renames it over the target, and the
 * destructor clears away what an error left behind. Two members record what is still owed: a
 * non-null file_ must be closed, and a non-empty temporary_ must be removed.
 */
#include "cli/output_file.h"

#include <cstring>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace zembrit::cli {

namespace {
constexpr int kNameAttempts = 100;
}

OutputFile::OutputFile(std::filesystem::path target) : target_(std::move(target)) {
    if (target_.filename().empty()) {
        throw EOutputFile("Cannot write '" + target_.string() + "': no file name");
    }
    const auto folder = target_.parent_path();
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts && !file_; ++attempt) {
        const auto name =
            "." + target_.filename().string() + "." + std::to_string(random()) + ".tmp";
        temporary_ = folder / name;
        // "x": fails instead of reusing a file that is already there.
        file_ = std::fopen(temporary_.string().c_str(), "wbx");
        // Only a name clash is worth another random name; any other error leaves the loop at once.
        if (!file_ && errno != EEXIST) {
            break;
        }
    }
    if (!file_) {
        const int error = errno;
        temporary_.clear();
        throw EOutputFile("Cannot write " + target_.string() + ": " + std::strerror(error));
    }
}

OutputFile::~OutputFile() {
    if (file_) {
        std::fclose(file_);
    }
    if (!temporary_.empty()) {
        std::error_code ignored; // the target is untouched either way
        std::filesystem::remove(temporary_, ignored);
    }
}

void OutputFile::Fail(const std::string& reason) {
    throw EOutputFile("Cannot write " + target_.string() + ": " + reason);
}

void OutputFile::Commit(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        Fail(std::strerror(errno));
    }
    // fclose gives up the stream even when it fails, so file_ is cleared first and the destructor
    // cannot close it twice.
    std::FILE* file = std::exchange(file_, nullptr);
    if (std::fclose(file) != 0) {
        Fail(std::strerror(errno));
    }
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) {
        Fail(error.message());
    }
    // The temporary name is gone after the rename; an empty path tells the destructor to remove
    // nothing.
    temporary_.clear();
}

} // namespace zembrit::cli
