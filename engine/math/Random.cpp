#include "engine/math/Random.h"

#include <cmath>

namespace nh::math {

Random::Random(std::uint32_t seed) : seed_(seed), engine_(seed) {}

void Random::setSeed(std::uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely: draws at or above the largest
    // multiple of span that fits in 2^32 are thrown away.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    // Divide by 2^32 - 1 (not 2^32) so that both 0 and 1 can come up.
    const double u = static_cast<double>(engine_()) / 4294967295.0;
    return static_cast<float>(u);
}

float Random::range(float min, float max) {
    if (min == max) return min;
    const double u = static_cast<double>(engine_()) / 4294967295.0;
    const double r = static_cast<double>(min) + (static_cast<double>(max) - min) * u;
    // Rounding to float may step just past an end; keep the result inside.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    const float f = static_cast<float>(r);
    return f < lo ? lo : (f > hi ? hi : f);
}

}  // namespace nh::math
