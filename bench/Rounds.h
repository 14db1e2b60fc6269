#pragma once
// Helpers for benchmarks that time two sides in turns within one run and print
// their ratio: the thread's CPU clock (time this thread ran, so that waits for a
// core on a busy machine do not count) and the median of the rounds.
#include <algorithm>
#include <ctime>
#include <vector>

namespace nh::bench {

// Nanoseconds of CPU time this thread has used.
inline double cpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace nh::bench
