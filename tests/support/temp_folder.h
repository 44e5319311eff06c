// A fresh empty folder for a test's files, named after the running test and
// the process, and removed with everything in it when the object goes. Each
// object has a folder of its own, also several in one test. On Windows the
// read-only and hidden marks a case left are cleared first, since they keep
// a file from being removed.
#pragma once

#include <filesystem>
#include <string_view>

namespace zembrit::test {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace zembrit::test
