// Runs a piece of a test in a forked child, for changes to the process that
// cannot be undone (credentials, capabilities). The child's result comes back
// as bytes through a pipe; nothing else the child does reaches the test
// process. The child has one thread: only the forking thread is copied.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

namespace zembrit::test {

// Text that starts a result when the child could not deliver one.
inline constexpr char kChildFailed[] = "CHILD FAILED";

// Forks, runs `body` in the child and returns what it returned. An exception
// leaving `body`, or a child that dies, comes back as a text beginning with
// kChildFailed.
std::string RunInChild(const std::function<std::string()>& body);

// True when `result` reports a child that could not deliver its result.
inline bool ChildFailed(const std::string& result) {
    return result.rfind(kChildFailed, 0) == 0;
}

// The bytes of a plain record, for a child to return.
template <typename T> std::string RecordBytes(const T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The record whose bytes a child returned; false when `bytes` is no record
// of that size (the child failed).
template <typename T> bool ParseRecord(const std::string& bytes, T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes.size() != sizeof record) {
        return false;
    }
    std::memcpy(&record, bytes.data(), sizeof record);
    return true;
}

} // namespace zembrit::test
