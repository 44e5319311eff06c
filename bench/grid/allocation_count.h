// Counts the heap allocations (malloc, calloc, realloc, and operator new,
// which goes through malloc) of the whole process while counting is on. The
// program that links allocation_count.cpp gets its malloc family replaced by
// forwarding wrappers.
#pragma once

#include <cstddef>

namespace zembrit::bench {

// Allocations counted since the last call (counting runs between calls).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t Count() const;
};

} // namespace zembrit::bench
