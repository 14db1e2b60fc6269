#pragma once
// One seeded source of random numbers. The same seed gives the same sequence on
// every platform (the draws do not use the standard library's distributions, whose
// results differ between implementations). Not thread-safe; the World owns one.
#include <cstdint>
#include <random>

namespace nh::math {

class Random {
public:
    explicit Random(std::uint32_t seed = 0);

    // Starts the sequence again from `seed`.
    void setSeed(std::uint32_t seed);
    std::uint32_t seed() const { return seed_; }

    // A whole number with min <= n < maxExclusive, every value equally likely;
    // min itself when maxExclusive <= min.
    int range(int min, int maxExclusive);
    // A float between min and max, both ends included; either order.
    float range(float min, float max);
    // A float in [0, 1], both ends included.
    float value();

private:
    std::uint32_t seed_;
    std::mt19937 engine_;
};

}  // namespace nh::math
