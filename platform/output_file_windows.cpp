#include "platform/output_file.h"
#include "platform/output_reasons.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zembrit::platform {

using namespace output_reasons;

void CheckOutputTarget(const std::filesystem::path& target) {
    RequireFileName(target);
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) {
        RefuseErrno(target, EISDIR);
    }
    const auto folder = target.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        RefuseErrno(target, ENOENT);
    }
}

OutputFile::OutputFile(std::filesystem::path target, TemporaryFile) : target_(std::move(target)) {
    CheckOutputTarget(target_);
    resolved_ = target_;
    exists_ = std::filesystem::exists(target_);
}

OutputFile::~OutputFile() {
    Close();
}

void OutputFile::Close() noexcept {}

void OutputFile::Fail(const std::string& reason) const {
    Refuse(target_, reason);
}

void OutputFile::FailErrno(int error) const {
    RefuseErrno(target_, error);
}

void OutputFile::Commit(std::span<const std::uint8_t> bytes) {
    auto temporary = target_;
    temporary += ".ztmp";
    std::FILE* file = std::fopen(temporary.string().c_str(), "wbx");
    if (!file) {
        FailErrno(errno);
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        std::filesystem::remove(temporary);
        FailErrno(written ? errno : error);
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, target_, renameError);
    if (renameError) {
        std::filesystem::remove(temporary, renameError);
        Fail(renameError.message());
    }
    committed_ = true;
}

} // namespace zembrit::platform
