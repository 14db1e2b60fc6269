#pragma once
// Counts heap allocations by replacing the global operator new. Include it in
// exactly one source file of a benchmark (or test) executable.
//
// To find where a steady frame allocates, run the benchmark with
// NH_BENCH_ALLOCATION_TRACE=1: while `tracing` is on (a benchmark turns it on for
// its measured loop), every allocation prints its call stack to standard error
// (symbolise the addresses with addr2line -f -C -e build/bench/bench_<file>).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace nh::bench {
inline std::atomic<long long> allocations{0};     // by every thread
inline thread_local long long threadAllocations = 0;  // by this thread
inline bool tracing = false;

// Turns tracing on for a measured loop when NH_BENCH_ALLOCATION_TRACE is set.
inline void traceAllocations(bool on) { tracing = on && std::getenv("NH_BENCH_ALLOCATION_TRACE") != nullptr; }

inline void countAllocation() {
    ++allocations;
    ++threadAllocations;
    if (!tracing) return;
    tracing = false;  // backtrace itself may allocate
    void* frames[32];
    const int n = backtrace(frames, 32);
    static const char kLine[] = "allocation:\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, n, 2);
    tracing = true;
}
}  // namespace nh::bench

void* operator new(std::size_t size) {
    nh::bench::countAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    nh::bench::countAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    nh::bench::countAllocation();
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
