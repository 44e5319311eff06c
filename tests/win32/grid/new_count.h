// Counts the calls of the global operator new (every form) of the whole test
// program while a counter is alive: the allocations of the standard
// containers and strings. new_count.cpp replaces the operators.
#pragma once

#include <cstddef>

namespace zembrit::win32::test {

class TNewCounter {
public:
    TNewCounter();
    ~TNewCounter();
    TNewCounter(const TNewCounter&) = delete;
    TNewCounter& operator=(const TNewCounter&) = delete;
    // Allocations since the counter was made.
    std::size_t Count() const;
};

} // namespace zembrit::win32::test
