/*
 * Replaces the malloc family with wrappers that call Note and forward to glibc's own functions.
 * AllocationCounter switches the process-wide count on and off.
 */
#include "bench/grid/allocation_count.h"

#include <atomic>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
// Both atomics are initialised at compile time, so allocations made before main can already reach
// Note.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

void Note() {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
} // namespace

extern "C" {
void* malloc(std::size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Note();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    Note();
    return __libc_realloc(pointer, size);
}
void free(void* pointer) {
    __libc_free(pointer);
}
}

namespace zembrit::bench {

AllocationCounter::AllocationCounter() {
    // The count is shared: a second counter built while one lives resets it to zero, and
    // destroying either stops counting for both.
    g_allocations = 0;
    g_counting = true;
}

AllocationCounter::~AllocationCounter() {
    g_counting = false;
}

std::size_t AllocationCounter::Count() const {
    return g_allocations.load();
}

} // namespace zembrit::bench
