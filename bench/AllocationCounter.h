#pragma once
// Counts heap allocations by replacing the global operator new. Include it in
// exactly one source file of a benchmark executable.
#include <atomic>
#include <cstdlib>
#include <new>

namespace nh::bench {
inline std::atomic<long long> allocations{0};
}  // namespace nh::bench

void* operator new(std::size_t size) {
    ++nh::bench::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++nh::bench::allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++nh::bench::allocations;
    return std::malloc(size ? size : 1);
}
// Every operator new above takes its memory from malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
