/*
 * Keeps one bit per layer, so a membership test is a shift and a mask; numbers outside 0..31 are
 * never members.
 */
#pragma once
// A set of the physics layers 0..31.
#include <cstdint>
#include <initializer_list>

namespace nh {

struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;  // everything

    static LayerMask everything() { return {0xFFFFFFFFu}; }
    static LayerMask nothing() { return {0u}; }
    // {0, 3, 40} gives bits 1 + 8 = 9; 40 is skipped, since shifting that far is undefined.
    static LayerMask of(std::initializer_list<int> layers) {
        LayerMask m{0u};
        for (int l : layers)
            if (l >= 0 && l < 32) m.bits |= 1u << l;
        return m;
    }
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};

}  // namespace nh
