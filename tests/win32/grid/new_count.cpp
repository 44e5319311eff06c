/*
 * Replaces the program's global operator new and delete with malloc and free, so that allocations
 * can be counted while a TNewCounter lives. The counter holds nothing itself: its constructor
 * zeroes the shared count and raises the shared flag, Allocate adds one per call while the flag is
 * up, and the destructor lowers it. Keep one counter alive at a time, since a second would zero
 * the first one's count.
 */
#include "tests/win32/grid/new_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_count{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_count.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc may return null for a size of zero, which would look like a failure here, so one byte
    // is asked for instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace zembrit::win32::test {

TNewCounter::TNewCounter() {
    g_count = 0;
    g_counting = true;
}

TNewCounter::~TNewCounter() {
    g_counting = false;
}

std::size_t TNewCounter::Count() const {
    return g_count.load();
}

} // namespace zembrit::win32::test
