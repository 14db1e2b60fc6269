// Pattern generators for surface textures. Every pattern is a function of the
// texture coordinates (u, v in [0, 1)) that tiles seamlessly: noise comes from
// stb_perlin with its wrap arguments set to the frequency, stripes and grids
// divide the tile a whole number of times.
#include "engine/render/TextureGenerator.h"

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace nh {

namespace {

// Channels are meant for 0..1; toByte clamps whatever falls outside.
struct Rgb {
    float r, g, b;
};

// Perlin noise in about -1..1 that repeats every 1 in u and v; freq is a power of two.
float tiled(float u, float v, int freq, float seed) {
    // The seed is the third noise coordinate, so each seed cuts a different slice through the same
    // noise. The wrap arguments must equal the frequency, or opposite edges of the tile would not
    // meet.
    return stb_perlin_noise3(u * static_cast<float>(freq), v * static_cast<float>(freq), seed, freq, freq, 0);
}

// A few octaves of tiled noise, about -1..1.
float fbm(float u, float v, int freq, float seed, int octaves = 4) {
    float sum = 0.f, amp = 1.f, norm = 0.f;
    // stb_perlin repeats after 256 cells, so higher octaves are dropped: starting at 64, only 64,
    // 128 and 256 are summed. At least one octave must run, or the division below is by zero.
    for (int o = 0; o < octaves && freq <= 256; ++o) {
        sum += amp * tiled(u, v, freq, seed + static_cast<float>(o) * 7.31f);
        norm += amp;
        amp *= 0.5f;
        freq *= 2;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count; four
    // octaves give 1 + 0.5 + 0.25 + 0.125 = 1.875.
    return sum / norm;
}

// A hash of a cell index to 0..1, for per-plank and per-tile variation.
float cellRandom(int i, int j, int salt) {
    // The arithmetic is unsigned because its overflow wraps by definition, so a cell gets the same
    // value on every run.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.f;
}

float smoothstep(float a, float b, float x) {
    // Needs a different from b. With a = 0.2, b = 0.8 and x = 0.35, t is 0.25 and the result is
    // about 0.156.
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

Rgb grey(float g) { return {g, g, g}; }

// Boards running along v, `count` per tile, with end joints staggered per board.
Rgb planks(float u, float v, int count, float grainStrength, float gap) {
    // With 8 boards, u = 0.3 gives pu = 2.4: board 2, 0.4 of the way across it.
    const float pu = u * static_cast<float>(count);
    const int board = static_cast<int>(std::floor(pu));
    const float across = pu - static_cast<float>(board);
    const float shift = cellRandom(board, 0, 1);
    // The shift moves each board's joints; wrapping at 1 keeps the board continuous over the tile
    // edge. A shift of 0.7 at v = 0.5 gives 0.2, the first of two half-tile pieces.
    const float along = std::fmod(v + shift, 1.f);
    const int piece = along < 0.5f ? 0 : 1;
    const float tone = 0.72f + 0.22f * cellRandom(board, piece, 2);
    // Grain: stretched noise along the board, rings from a warped sine.
    const float warp = fbm(u, v, 4, 3.f + static_cast<float>(board));
    const float rings = 0.5f + 0.5f * std::sin((across * 9.f + warp * 6.f) * 3.14159f);
    const float streak = tiled(u * 1.f, v, 64, 11.f + static_cast<float>(board));
    float g = tone * (1.f - grainStrength * (0.55f * rings + 0.25f * (streak * 0.5f + 0.5f)));
    const float edge = std::min(across, 1.f - across);
    // Distance to the nearest joint, which lies at the middle or at the wrapped ends.
    const float joint = std::min(std::fabs(along - 0.5f), std::min(along, 1.f - along));
    // edge is a fraction of a board's width but joint a fraction of the tile's length. With 8
    // boards and a gap of 0.025, the dark line reaches 0.003 of a tile from a board's edge and
    // 0.0125 from a joint.
    if (edge < gap || joint < gap * 0.5f) g *= 0.35f;
    return grey(g);
}

Rgb woodPlanks(float u, float v) {
    Rgb c = planks(u, v, 8, 0.35f, 0.025f);
    return {c.r * 1.05f, c.g * 0.95f, c.b * 0.85f};
}

Rgb paintedWood(float u, float v) {
    Rgb c = planks(u, v, 3, 0.08f, 0.012f);
    // The noise is moved from -1..1 to 0..1 before the threshold; wear starts at 0.45 and is full
    // at 0.7.
    const float wear = smoothstep(0.45f, 0.7f, fbm(u, v, 8, 21.f) * 0.5f + 0.5f);
    const float g = c.r * (1.f - 0.25f * wear);
    return grey(std::min(1.f, g * 1.15f));
}

Rgb wallpaper(float u, float v) {
    // Vertical stripes with a small repeating motif and water stains.
    const float stripe = 0.5f + 0.5f * std::cos(u * 6.28318f * 4.f);
    const float mu = std::fmod(u * 4.f, 1.f) - 0.5f;
    // Odd columns are shifted by half a motif. The column count must stay even, or two unshifted
    // columns would meet at the tile edge.
    const float mv = std::fmod(v * 8.f + (static_cast<int>(u * 4.f) % 2) * 0.5f, 1.f) - 0.5f;
    // Full inside a distance of 0.08 from the cell centre, fading to nothing at 0.16.
    const float motif = 1.f - smoothstep(0.08f, 0.16f, std::sqrt(mu * mu * 2.f + mv * mv));
    const float stain = smoothstep(0.2f, 0.8f, fbm(u, v, 2, 31.f) * 0.5f + 0.5f);
    float g = 0.78f + 0.1f * stripe - 0.22f * motif;
    g *= 1.f - 0.25f * stain;
    g *= 1.f + 0.05f * tiled(u, v, 64, 33.f);
    return {g * 1.02f, g, g * 0.94f};
}

Rgb floorTiles(float u, float v) {
    const int n = 4;
    const float tu = u * n, tv = v * n;
    const int i = static_cast<int>(std::floor(tu)), j = static_cast<int>(std::floor(tv));
    const float fu = tu - static_cast<float>(i), fv = tv - static_cast<float>(j);
    // The checkerboard continues across the tile edge because n is even. At u = 0.3, v = 0.1 the
    // cell is (1, 0), a dark one.
    const bool dark = ((i + j) & 1) != 0;
    float g = dark ? 0.42f : 0.9f;
    g *= 0.92f + 0.12f * cellRandom(i, j, 5);
    g *= 1.f + 0.06f * fbm(u, v, 16, 41.f, 2);
    const float grout = std::min(std::min(fu, 1.f - fu), std::min(fv, 1.f - fv));
    // Replaces the tile's shade before dirt is applied, so dirt darkens the grout too.
    if (grout < 0.035f) g = 0.3f;
    const float dirt = smoothstep(0.3f, 0.9f, fbm(u, v, 4, 43.f) * 0.5f + 0.5f);
    return grey(g * (1.f - 0.2f * dirt));
}

Rgb plaster(float u, float v) {
    // Fine mottling plus broad darker patches; five octaves from 8 end at 128, within fbm's limit.
    const float g = 0.82f + 0.08f * fbm(u, v, 8, 51.f, 5) - 0.12f * smoothstep(0.5f, 0.9f, fbm(u, v, 2, 53.f) * 0.5f + 0.5f);
    return grey(g);
}

Rgb carpet(float u, float v) {
    // Dense fibres with a border pattern of diamonds.
    const float fibre = tiled(u, v, 128, 61.f) * 0.5f + 0.5f;
    // Both distances are 0 at a cell's centre, so a bound on their sum draws a diamond there.
    const float du = std::fabs(std::fmod(u * 4.f, 1.f) - 0.5f), dv = std::fabs(std::fmod(v * 4.f, 1.f) - 0.5f);
    const float diamond = (du + dv) < 0.22f ? 1.f : 0.f;
    float g = 0.7f + 0.2f * fibre - 0.18f * diamond;
    g *= 1.f - 0.15f * smoothstep(0.4f, 0.9f, fbm(u, v, 4, 63.f) * 0.5f + 0.5f);
    return grey(g);
}

Rgb metal(float u, float v) {
    // Holding u constant makes the noise vary with v alone, which draws straight streaks along u.
    const float brushed = tiled(u * 0.f + 0.5f, v, 128, 71.f) * 0.5f + 0.5f;
    const float fine = tiled(u, v, 64, 72.f);
    const float rust = smoothstep(0.55f, 0.85f, fbm(u, v, 4, 73.f) * 0.5f + 0.5f);
    const float g = 0.7f + 0.2f * brushed + 0.05f * fine;
    // Rust takes most from blue and least from red: g = 0.8 at full rust gives 0.8, 0.52, 0.36.
    return {g * (1.f - 0.1f * rust) + 0.08f * rust, g * (1.f - 0.35f * rust), g * (1.f - 0.55f * rust)};
}

Rgb fabric(float u, float v) {
    // A plain weave: threads alternating over and under.
    const int n = 32;
    const float tu = u * n, tv = v * n;
    const int i = static_cast<int>(tu), j = static_cast<int>(tv);
    const bool over = ((i + j) & 1) != 0;
    // Alternate cells are shaded across u or across v, and the sine is brightest mid-thread and
    // dark at its edges.
    const float f = over ? tu - static_cast<float>(i) : tv - static_cast<float>(j);
    const float thread = std::sin(f * 3.14159f);
    const float g = (0.62f + 0.3f * thread) * (0.93f + 0.07f * fbm(u, v, 8, 81.f, 3));
    return grey(g);
}

Rgb grass(float u, float v) {
    const float g = 0.6f + 0.3f * (tiled(u, v, 64, 91.f) * 0.5f + 0.5f) + 0.1f * fbm(u, v, 4, 92.f);
    return grey(g);
}

Rgb paper(float u, float v) {
    const float g = 0.9f + 0.05f * fbm(u, v, 16, 95.f, 3);
    return grey(g);
}

const std::map<std::string, std::function<Rgb(float, float)>>& patterns() {
    // Adding a pattern here is enough for names() and texture() to find it; the map keeps names
    // sorted.
    static const std::map<std::string, std::function<Rgb(float, float)>> table = {
        {"wood_planks", woodPlanks}, {"wallpaper", wallpaper}, {"floor_tiles", floorTiles},
        {"plaster", plaster},         {"carpet", carpet},       {"metal", metal},
        {"fabric", fabric},           {"painted_wood", paintedWood}, {"grass", grass},
        {"paper", paper},
    };
    return table;
}

// Rounds to the nearest step, so 0.5 becomes 128.
std::uint8_t toByte(float x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.f, 1.f) * 255.f)); }

}  // namespace

TextureGenerator& TextureGenerator::standard() {
    static TextureGenerator g;
    return g;
}

const std::vector<std::string>& TextureGenerator::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& [name, fn] : patterns()) out.push_back(name);
        return out;
    }();
    return list;
}

std::shared_ptr<const Texture> TextureGenerator::texture(const std::string& name, std::string& error) {
    // Held for the whole call, so threads asking for the same name get one shared texture.
    // Painting happens later, outside this lock. Unknown names are not cached.
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto p = patterns().find(name);
    if (p == patterns().end()) {
        error = "no generated texture '" + name + "'";
        return nullptr;
    }
    // Painted when first read: a run that draws nothing never paints.
    auto tex = std::make_shared<Texture>("tex://" + name, 0, 0);
    // The pattern is captured by value, so the painter does not depend on the lookup iterator.
    tex->paintOnRead(kSize, kSize, [pattern = p->second] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Sampling at pixel centres keeps u and v strictly between 0 and 1, as the cell
                // arithmetic in the patterns expects.
                const Rgb c = pattern((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
                std::uint8_t* o = &px[(static_cast<std::size_t>(y) * kSize + x) * 4];
                o[0] = toByte(c.r);
                o[1] = toByte(c.g);
                o[2] = toByte(c.b);
                o[3] = 255;
            }
        return px;
    });
    cache_[name] = tex;
    return tex;
}

}  // namespace nh
