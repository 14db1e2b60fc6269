/*
 * Appends the triangles of a named shape to the caller's vectors. primitiveTriangles picks the
 * shape and composes it from flat quads, a profile spun about y, and end discs. These builders
 * read the current vertex count first and offset their indices by it, so they can be chained on
 * vectors that already hold geometry.
 */
#include "engine/physics/PrimitiveMesh.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>

namespace nh {

namespace {

// u and w are half extents, so {0.5, 0, 0} makes an edge 1 long. Swapping them flips the face.
void quad(std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx, glm::vec3 c, glm::vec3 u, glm::vec3 w) {
    // cross(u, w) is the face normal.
    const auto b = std::uint32_t(v.size());
    v.insert(v.end(), {c - u - w, c + u - w, c + u + w, c - u + w});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// A surface of revolution about y through the given (radius, y) profile, bottom to top.
void lathe(std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx, const std::vector<glm::vec2>& profile,
           int segments) {
    const auto base = std::uint32_t(v.size());
    // One ring of `segments` vertices per profile point: ring r starts at base + r * segments.
    for (const glm::vec2& p : profile) {
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(segments);
            v.emplace_back(p.x * std::cos(a), p.y, p.x * std::sin(a));
        }
    }
    const auto seg = std::uint32_t(segments);
    // Written as r + 1 < size because size - 1 would wrap around for an empty profile.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < seg; ++s) {
            // The modulo closes the ring: with 16 segments, s = 15 joins vertex 15 to vertex 0.
            const std::uint32_t a = base + r * seg + s, b = base + r * seg + (s + 1) % seg;
            const std::uint32_t c = a + seg, d = b + seg;
            // Angle grows from +x towards +z: (a, c, b) faces outwards.
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    }
}

// A flat disc at height y facing down (facingUp false) or up.
void cap(std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx, float y, float r, int segments, bool facingUp) {
    // The disc gets rim vertices of its own instead of sharing those of a lathe ring.
    const auto centre = std::uint32_t(v.size());
    v.emplace_back(0.f, y, 0.f);
    for (int s = 0; s < segments; ++s) {
        const float a = glm::two_pi<float>() * float(s) / float(segments);
        v.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = centre + 1 + (s + 1) % std::uint32_t(segments);
        if (facingUp)
            idx.insert(idx.end(), {centre, b, a});
        else
            idx.insert(idx.end(), {centre, a, b});
    }
}

// Both ends are included, giving steps + 1 points; steps must be above 0. Angle 0 is the widest
// point: from -pi/2 to pi/2 in 8 steps, i = 4 gives (r, yCentre).
std::vector<glm::vec2> arc(float r, float yCentre, float from, float to, int steps) {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = from + (to - from) * float(i) / float(steps);
        out.emplace_back(r * std::cos(t), yCentre + r * std::sin(t));
    }
    return out;
}

}  // namespace

bool primitiveTriangles(std::string_view name, std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx) {
    constexpr int kSegments = 16;
    const float h = glm::half_pi<float>();
    if (name == "cube") {
        const glm::vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
        quad(v, idx, x, y, z);
        // The opposite face swaps u and w: cross(y, z) is x, cross(z, y) is -x.
        quad(v, idx, -x, z, y);
        quad(v, idx, y, z, x);
        quad(v, idx, -y, x, z);
        quad(v, idx, z, x, y);
        quad(v, idx, -z, y, x);
    } else if (name == "plane") {
        quad(v, idx, {0, 0, 0}, {0, 0, 5}, {5, 0, 0});
    } else if (name == "quad") {
        quad(v, idx, {0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});
    } else if (name == "sphere") {
        lathe(v, idx, arc(0.5f, 0.f, -h, h, 8), kSegments);
    } else if (name == "capsule") {
        // The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5); the lathe band
        // between these two rings becomes the straight side.
        std::vector<glm::vec2> p = arc(0.5f, -0.5f, -h, 0.f, 4);
        const std::vector<glm::vec2> top = arc(0.5f, 0.5f, 0.f, h, 4);
        p.insert(p.end(), top.begin(), top.end());
        lathe(v, idx, p, kSegments);
    } else if (name == "cylinder") {
        lathe(v, idx, {{0.5f, -1.f}, {0.5f, 1.f}}, kSegments);
        cap(v, idx, -1.f, 0.5f, kSegments, false);
        cap(v, idx, 1.f, 0.5f, kSegments, true);
    } else {
        return false;
    }
    return true;
}

}  // namespace nh
