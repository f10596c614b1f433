// The counting operator new (see CountingAllocator.h). The whole plain family
// is replaced so that every new and delete pair up, under the sanitizers too.
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made during static construction find both atomics ready;
// those go uncounted until start() raises the flag.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Uses malloc because new would recurse into the operators below; their deletes therefore pair
// with free.
void* countedAlloc(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1);
    }
    // malloc(0) may return null, which the throwing operators would turn into bad_alloc, so a
    // zero-size request takes one byte.
    return std::malloc(size ? size : 1);
}

}  // namespace

namespace alloc_count {

void start() {
    // Zeroed before the flag goes up: the other way round, another thread's allocation could be
    // counted and then wiped.
    g_allocations = 0;
    g_counting = true;
}

long stop() {
    g_counting = false;
    return g_allocations.load();
}

}  // namespace alloc_count

void* operator new(std::size_t size) {
    if (void* p = countedAlloc(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = countedAlloc(size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Failure comes back as null here instead of as an exception.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
