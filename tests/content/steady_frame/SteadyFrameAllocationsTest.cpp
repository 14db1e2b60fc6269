// A steady frame of the shipped level allocates nothing: 600 frames of scene1, 65 s
// in with the clown about, counted by replacing the global operator new in this
// executable. Only the main thread counts (the frame runs there; the clip
// generator's thread makes sounds when they are first asked for). The sanitizer
// build keeps its own allocator and skips the count.
#include "../ShippedLevel.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NH_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NH_OWN_ALLOCATOR 1
#endif

namespace {
thread_local bool tCounting = false;
std::atomic<long long> gAllocations{0};
}  // namespace

#ifndef NH_OWN_ALLOCATOR
void* operator new(std::size_t size) {
    if (tCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (tCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// Every operator new above takes its memory from malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

TEST(Scene1, ASteadyFrameWithTheClownAboutAllocatesNothing) {
#ifdef NH_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator is not replaced";
#endif
    ShippedLevel level;
    ASSERT_TRUE(level.loaded);
    level.world.runFor(65.0);  // past the opening fades and the first clown's arrival
    tCounting = true;
    level.world.runFrames(600);
    tCounting = false;
    EXPECT_EQ(gAllocations.load(), 0) << "allocations in 600 steady frames";
}

}  // namespace
