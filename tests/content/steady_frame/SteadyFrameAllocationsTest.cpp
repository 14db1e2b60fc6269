// A steady frame of the shipped level allocates nothing: 600 frames of scene1, 65 s
// in with the clown about, counted by replacing the global operator new in this
// executable. Only the main thread counts (the frame runs there; the clip
// generator's thread makes sounds when they are first asked for). The sanitizer
// build keeps its own allocator and skips the count.
#include "../ShippedLevel.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NH_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NH_OWN_ALLOCATOR 1
#endif

#ifndef NH_OWN_ALLOCATOR
#include "bench/AllocationCounter.h"
#endif

namespace {

TEST(Scene1, ASteadyFrameWithTheClownAboutAllocatesNothing) {
#ifdef NH_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator is not replaced";
#endif
    ShippedLevel level;
    ASSERT_TRUE(level.loaded);
    level.world.runFor(65.0);  // past the opening fades and the first clown's arrival
#ifndef NH_OWN_ALLOCATOR
    const long long before = nh::bench::threadAllocations;
    level.world.runFrames(600);
    EXPECT_EQ(nh::bench::threadAllocations - before, 0) << "allocations in 600 steady frames";
#endif
}

}  // namespace
