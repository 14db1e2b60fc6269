// Sprite pictures drawn from shapes given as signed distance functions in
// picture units (x right, y down, both 0..1): each shape is painted over the
// picture with a one-pixel soft edge, so outlines stay smooth at any size.
#include "engine/ui/SpriteGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nh {

namespace {

struct V2 {
    float x, y;
};
struct Rgba {
    float r, g, b, a;
};

float len(float x, float y) { return std::sqrt(x * x + y * y); }
float circle(V2 p, V2 c, float r) { return len(p.x - c.x, p.y - c.y) - r; }
float ellipse(V2 p, V2 c, float rx, float ry) {
    return (len((p.x - c.x) / rx, (p.y - c.y) / ry) - 1.f) * std::min(rx, ry);
}
float box(V2 p, V2 c, float hx, float hy, float round = 0.f) {
    const float dx = std::abs(p.x - c.x) - hx + round, dy = std::abs(p.y - c.y) - hy + round;
    return len(std::max(dx, 0.f), std::max(dy, 0.f)) + std::min(std::max(dx, dy), 0.f) - round;
}
// A segment from a to b, r thick on each side.
float segment(V2 p, V2 a, V2 b, float r) {
    const float bx = b.x - a.x, by = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.f, 1.f);
    return len(p.x - a.x - bx * t, p.y - a.y - by * t) - r;
}
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

// A repeatable random number in 0..1 from an integer and a salt.
float hash(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 374761393u + static_cast<unsigned>(salt) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}

    // Paints a shape (inside where sdf < 0) in one colour.
    void paint(const std::function<float(V2)>& sdf, Rgba c) {
        paintBy(sdf, [c](V2) { return c; });
    }
    // Paints a shape whose colour varies over the picture.
    void paintBy(const std::function<float(V2)>& sdf, const std::function<Rgba(V2)>& colour) {
        const float unit = 1.f / static_cast<float>(std::min(w_, h_));
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const V2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(w_),
                           (static_cast<float>(y) + 0.5f) / static_cast<float>(h_)};
                const float cover = std::clamp(0.5f - sdf(p) / unit, 0.f, 1.f);
                if (cover <= 0.f) continue;
                Rgba c = colour(p);
                c.a *= cover;
                Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
                const float a = c.a + d.a * (1.f - c.a);
                if (a <= 0.f) continue;
                d.r = (c.r * c.a + d.r * d.a * (1.f - c.a)) / a;
                d.g = (c.g * c.a + d.g * d.a * (1.f - c.a)) / a;
                d.b = (c.b * c.a + d.b * d.a * (1.f - c.a)) / a;
                d.a = a;
            }
    }
    // Paints the shape in `outline`, then inside it, `width` in, in `fill`.
    void outlined(const std::function<float(V2)>& sdf, Rgba fill, Rgba outline, float width) {
        paint(sdf, outline);
        paint([&](V2 p) { return sdf(p) + width; }, fill);
    }

    SpritePixels take() const {
        SpritePixels out{w_, h_, {}};
        out.rgba.reserve(px_.size() * 4);
        for (const Rgba& c : px_)
            for (float v : {c.r, c.g, c.b, c.a})
                out.rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)));
        return out;
    }

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

const Rgba kInk{0.08f, 0.07f, 0.07f, 1.f};
const Rgba kMetal{0.92f, 0.92f, 0.9f, 1.f};

// ---------------------------------------------------------------- inventory icons

// A key pointing right: its bow on the left (`bow` < 0 inside), a shaft and teeth.
void drawKey(Canvas& c, const std::function<float(V2)>& bow, float shaftEnd, std::vector<std::pair<float, float>> teeth) {
    auto shape = [=](V2 p) {
        float d = unite(bow(p), box(p, {(0.42f + shaftEnd) * 0.5f, 0.5f}, (shaftEnd - 0.42f) * 0.5f, 0.05f, 0.02f));
        for (auto [at, depth] : teeth) d = unite(d, box(p, {at, 0.55f + depth * 0.5f}, 0.035f, depth * 0.5f + 0.02f));
        return d;
    };
    c.outlined(shape, kMetal, kInk, 0.025f);
    // A shine along the shaft.
    c.paint([=](V2 p) { return box(p, {(0.45f + shaftEnd) * 0.5f, 0.485f}, (shaftEnd - 0.47f) * 0.5f, 0.008f); },
            {1.f, 1.f, 1.f, 0.8f});
}

void drawRoundKey(Canvas& c) {
    // A plain ring bow and two square teeth.
    drawKey(c, [](V2 p) { return cut(circle(p, {0.26f, 0.5f}, 0.18f), circle(p, {0.26f, 0.5f}, 0.08f)); }, 0.9f,
            {{0.72f, 0.12f}, {0.84f, 0.18f}});
}

void drawOrnateKey(Canvas& c) {
    // A three-lobed bow with a hole in each lobe, a collar and three teeth of different depths.
    drawKey(
        c,
        [](V2 p) {
            float d = unite(unite(circle(p, {0.2f, 0.5f}, 0.1f), circle(p, {0.3f, 0.34f}, 0.1f)), circle(p, {0.3f, 0.66f}, 0.1f));
            d = unite(d, box(p, {0.43f, 0.5f}, 0.025f, 0.1f, 0.01f));
            for (V2 h : {V2{0.2f, 0.5f}, V2{0.3f, 0.34f}, V2{0.3f, 0.66f}}) d = cut(d, circle(p, h, 0.04f));
            return d;
        },
        0.93f, {{0.66f, 0.2f}, {0.76f, 0.1f}, {0.86f, 0.16f}});
}

void drawFuse(Canvas& c) {
    // A glass body with a wire inside, between two metal caps.
    c.outlined([](V2 p) { return box(p, {0.5f, 0.5f}, 0.24f, 0.12f, 0.05f); }, {0.75f, 0.85f, 0.9f, 0.75f}, kInk, 0.02f);
    c.paint([](V2 p) { return segment(p, {0.28f, 0.5f}, {0.72f, 0.5f}, 0.012f); }, {0.3f, 0.3f, 0.3f, 1.f});
    for (float x : {0.22f, 0.78f})
        c.outlined([x](V2 p) { return box(p, {x, 0.5f}, 0.08f, 0.15f, 0.02f); }, kMetal, kInk, 0.02f);
}

// ---------------------------------------------------------------- portraits

void background(Canvas& c, Rgba inner, Rgba outer) {
    c.paintBy([](V2 p) { return box(p, {0.5f, 0.5f}, 0.5f, 0.5f, 0.06f); },
              [=](V2 p) {
                  const float t = std::clamp(len(p.x - 0.5f, p.y - 0.45f) * 1.6f, 0.f, 1.f);
                  return Rgba{inner.r + (outer.r - inner.r) * t, inner.g + (outer.g - inner.g) * t,
                              inner.b + (outer.b - inner.b) * t, 1.f};
              });
}

void eyes(Canvas& c, float y, float apart, float r, Rgba iris) {
    for (float s : {-1.f, 1.f}) {
        c.paint([=](V2 p) { return ellipse(p, {0.5f + s * apart, y}, r * 1.4f, r); }, {0.97f, 0.97f, 0.95f, 1.f});
        c.paint([=](V2 p) { return circle(p, {0.5f + s * apart, y}, r * 0.75f); }, iris);
        c.paint([=](V2 p) { return circle(p, {0.5f + s * apart, y}, r * 0.35f); }, kInk);
    }
}

void drawYou(Canvas& c) {
    // A young man in a dark jacket with short hair, lit from below by a torch.
    background(c, {0.22f, 0.27f, 0.36f, 1}, {0.05f, 0.06f, 0.1f, 1});
    c.paint([](V2 p) { return cut(ellipse(p, {0.5f, 1.05f}, 0.42f, 0.3f), box(p, {0.5f, 1.3f}, 1.f, 0.06f)); },
            {0.18f, 0.22f, 0.3f, 1});
    c.paint([](V2 p) { return box(p, {0.5f, 0.74f}, 0.07f, 0.08f); }, {0.78f, 0.6f, 0.48f, 1});
    c.paint([](V2 p) { return box(p, {0.5f, 0.45f}, 0.2f, 0.25f, 0.13f); }, {0.86f, 0.68f, 0.55f, 1});
    // Short, flat-topped hair.
    c.paint([](V2 p) { return cut(box(p, {0.5f, 0.28f}, 0.22f, 0.11f, 0.06f), box(p, {0.5f, 0.42f}, 0.17f, 0.06f)); },
            {0.25f, 0.17f, 0.1f, 1});
    eyes(c, 0.44f, 0.085f, 0.03f, {0.3f, 0.45f, 0.6f, 1});
    c.paint([](V2 p) { return segment(p, {0.44f, 0.59f}, {0.56f, 0.59f}, 0.008f); }, {0.45f, 0.25f, 0.2f, 1});
}

void drawLunetta(Canvas& c) {
    // A woman with long black hair around a narrow face, in a violet dress.
    background(c, {0.38f, 0.22f, 0.4f, 1}, {0.1f, 0.04f, 0.12f, 1});
    c.paint([](V2 p) { return unite(ellipse(p, {0.5f, 0.5f}, 0.3f, 0.42f), box(p, {0.5f, 0.75f}, 0.3f, 0.22f)); },
            {0.1f, 0.06f, 0.08f, 1});
    c.paint([](V2 p) { return ellipse(p, {0.5f, 1.08f}, 0.38f, 0.28f); }, {0.45f, 0.15f, 0.4f, 1});
    c.paint([](V2 p) { return box(p, {0.5f, 0.74f}, 0.05f, 0.08f); }, {0.85f, 0.74f, 0.66f, 1});
    c.paint([](V2 p) { return ellipse(p, {0.5f, 0.47f}, 0.15f, 0.22f); }, {0.93f, 0.8f, 0.72f, 1});
    // A centre parting: the hair comes down over the forehead on both sides.
    c.paint([](V2 p) { return cut(ellipse(p, {0.5f, 0.32f}, 0.19f, 0.14f), ellipse(p, {0.5f, 0.5f}, 0.13f, 0.15f)); },
            {0.1f, 0.06f, 0.08f, 1});
    eyes(c, 0.46f, 0.065f, 0.025f, {0.25f, 0.5f, 0.3f, 1});
    c.paint([](V2 p) { return ellipse(p, {0.5f, 0.6f}, 0.045f, 0.015f); }, {0.7f, 0.15f, 0.25f, 1});
}

void drawJollock(Canvas& c) {
    // The clown: a white face, red tufts of hair, a pointed hat, a red nose and a wide grin.
    background(c, {0.4f, 0.32f, 0.12f, 1}, {0.1f, 0.06f, 0.02f, 1});
    c.paint([](V2 p) { return ellipse(p, {0.5f, 1.08f}, 0.44f, 0.28f); }, {0.55f, 0.1f, 0.12f, 1});
    // A white ruff.
    for (int i = 0; i < 7; ++i) {
        const float x = 0.2f + static_cast<float>(i) * 0.1f;
        c.outlined([x](V2 p) { return circle(p, {x, 0.82f}, 0.07f); }, {0.95f, 0.95f, 0.92f, 1}, kInk, 0.008f);
    }
    for (float s : {-1.f, 1.f})
        for (int i = 0; i < 3; ++i) {
            const float y = 0.36f + static_cast<float>(i) * 0.09f;
            c.paint([=](V2 p) { return circle(p, {0.5f + s * (0.24f + 0.02f * static_cast<float>(i)), y}, 0.075f); },
                    {0.9f, 0.3f, 0.08f, 1});
        }
    c.outlined([](V2 p) { return ellipse(p, {0.5f, 0.5f}, 0.2f, 0.25f); }, {0.96f, 0.95f, 0.93f, 1}, kInk, 0.01f);
    // The hat: a tall triangle with a pompom.
    c.outlined(
        [](V2 p) {
            const float d = std::max(std::abs(p.x - 0.5f) - (p.y - 0.05f) * 0.62f, std::max(p.y - 0.3f, 0.06f - p.y));
            return d;
        },
        {0.2f, 0.45f, 0.8f, 1}, kInk, 0.01f);
    c.paint([](V2 p) { return circle(p, {0.5f, 0.06f}, 0.04f); }, {0.95f, 0.9f, 0.2f, 1});
    // Painted diamond eyes and thin eyes inside.
    for (float s : {-1.f, 1.f}) {
        c.paint([s](V2 p) { return std::abs(p.x - 0.5f - s * 0.08f) * 1.6f + std::abs(p.y - 0.44f) - 0.07f; },
                {0.25f, 0.3f, 0.7f, 1});
        c.paint([s](V2 p) { return circle(p, {0.5f + s * 0.08f, 0.45f}, 0.022f); }, kInk);
    }
    // The grin: a red crescent up to the cheeks.
    c.paint([](V2 p) { return cut(ellipse(p, {0.5f, 0.58f}, 0.14f, 0.1f), ellipse(p, {0.5f, 0.54f}, 0.15f, 0.08f)); },
            {0.8f, 0.05f, 0.08f, 1});
    c.outlined([](V2 p) { return circle(p, {0.5f, 0.53f}, 0.05f); }, {0.9f, 0.08f, 0.08f, 1}, kInk, 0.008f);
    c.paint([](V2 p) { return circle(p, {0.485f, 0.515f}, 0.014f); }, {1.f, 0.7f, 0.7f, 1});
}

void drawGirl(Canvas& c) {
    // A small pale girl in a blue dress with two pigtails, crying.
    background(c, {0.24f, 0.34f, 0.34f, 1}, {0.04f, 0.08f, 0.09f, 1});
    c.paint([](V2 p) { return ellipse(p, {0.5f, 1.02f}, 0.3f, 0.26f); }, {0.35f, 0.5f, 0.75f, 1});
    c.paint([](V2 p) { return box(p, {0.5f, 0.74f}, 0.045f, 0.06f); }, {0.88f, 0.84f, 0.82f, 1});
    for (float s : {-1.f, 1.f}) {
        c.paint([s](V2 p) { return ellipse(p, {0.5f + s * 0.23f, 0.58f}, 0.06f, 0.15f); }, {0.75f, 0.58f, 0.3f, 1});
        c.paint([s](V2 p) { return circle(p, {0.5f + s * 0.2f, 0.43f}, 0.035f); }, {0.8f, 0.2f, 0.3f, 1});
    }
    c.paint([](V2 p) { return circle(p, {0.5f, 0.52f}, 0.17f); }, {0.93f, 0.9f, 0.88f, 1});
    c.paint([](V2 p) { return cut(circle(p, {0.5f, 0.47f}, 0.19f), ellipse(p, {0.5f, 0.6f}, 0.2f, 0.18f)); },
            {0.75f, 0.58f, 0.3f, 1});
    // Eyes looking down, a sad mouth and tears running down both cheeks.
    for (float s : {-1.f, 1.f}) {
        c.paint([s](V2 p) { return cut(circle(p, {0.5f + s * 0.065f, 0.52f}, 0.028f), box(p, {0.5f, 0.5f}, 1.f, 0.015f)); },
                kInk);
        c.paint([s](V2 p) { return segment(p, {0.5f + s * 0.065f, 0.56f}, {0.5f + s * 0.07f, 0.64f}, 0.01f); },
                {0.5f, 0.75f, 1.f, 0.9f});
        c.paint([s](V2 p) { return circle(p, {0.5f + s * 0.07f, 0.655f}, 0.016f); }, {0.5f, 0.75f, 1.f, 0.9f});
    }
    c.paint([](V2 p) { return cut(circle(p, {0.5f, 0.65f}, 0.04f), circle(p, {0.5f, 0.67f}, 0.035f)); },
            {0.5f, 0.2f, 0.25f, 1});
}

// ---------------------------------------------------------------- the living room's painting

// An old oil portrait of the girl, head and shoulders, filling the whole canvas:
// brush-like streaks over the background, a dark varnish toward the edges.
void paintingGround(Canvas& c, Rgba centre, Rgba edge, int seed) {
    c.paintBy([](V2 p) { return box(p, {0.5f, 0.5f}, 0.5f, 0.5f); },
              [=](V2 p) {
                  const float t = std::clamp(len(p.x - 0.5f, (p.y - 0.42f) * 0.8f) * 1.7f, 0.f, 1.f);
                  // Streaks of the brush: a few slanted waves of brightness.
                  const float streak = 0.06f * std::sin((p.x * 0.8f + p.y) * 40.f + 6.2832f * hash(1, seed)) +
                                       0.04f * std::sin((p.x - p.y * 0.3f) * 23.f + 6.2832f * hash(2, seed));
                  const float k = 1.f + streak * (1.f - t);
                  return Rgba{(centre.r + (edge.r - centre.r) * t) * k, (centre.g + (edge.g - centre.g) * t) * k,
                              (centre.b + (edge.b - centre.b) * t) * k, 1.f};
              });
}

// The girl's figure: shoulders in a dress, a neck, long hair behind a pale face, a fringe.
void paintingFigure(Canvas& c, Rgba dress, Rgba hair, Rgba skin) {
    c.paint([](V2 p) { return unite(ellipse(p, {0.5f, 0.5f}, 0.27f, 0.3f), box(p, {0.5f, 0.72f}, 0.25f, 0.2f, 0.08f)); },
            hair);
    c.paint([](V2 p) { return ellipse(p, {0.5f, 1.04f}, 0.4f, 0.26f); }, dress);
    c.paint([](V2 p) { return box(p, {0.5f, 0.74f}, 0.05f, 0.07f); }, {skin.r * 0.6f, skin.g * 0.58f, skin.b * 0.58f, 1});
    c.paint([](V2 p) { return ellipse(p, {0.5f, 0.5f}, 0.17f, 0.22f); }, skin);
    c.paint([](V2 p) { return cut(ellipse(p, {0.5f, 0.36f}, 0.2f, 0.13f), ellipse(p, {0.5f, 0.47f}, 0.15f, 0.12f)); },
            hair);
}

void drawPaintingCrying(Canvas& c) {
    // Cold and dark: she looks out with wide dark eyes, tears streaming down to her chin.
    paintingGround(c, {0.2f, 0.26f, 0.3f, 1}, {0.03f, 0.04f, 0.06f, 1}, 7);
    paintingFigure(c, {0.16f, 0.2f, 0.34f, 1}, {0.1f, 0.08f, 0.07f, 1}, {0.7f, 0.7f, 0.73f, 1});
    for (float s : {-1.f, 1.f}) {
        c.paint([s](V2 p) { return ellipse(p, {0.5f + s * 0.07f, 0.49f}, 0.045f, 0.032f); }, {0.35f, 0.33f, 0.36f, 1});
        c.paint([s](V2 p) { return circle(p, {0.5f + s * 0.07f, 0.495f}, 0.022f); }, kInk);
        c.paint([s](V2 p) { return circle(p, {0.5f + s * 0.066f, 0.488f}, 0.006f); }, {0.9f, 0.95f, 1.f, 1});
        // Brows raised in the middle: grief.
        c.paint([s](V2 p) { return segment(p, {0.5f + s * 0.03f, 0.43f}, {0.5f + s * 0.11f, 0.45f}, 0.007f); },
                {0.15f, 0.12f, 0.1f, 1});
        // Long tears and the wet trail they leave.
        c.paint([s](V2 p) { return segment(p, {0.5f + s * 0.075f, 0.53f}, {0.5f + s * 0.085f, 0.67f}, 0.011f); },
                {0.25f, 0.4f, 0.75f, 0.9f});
        c.paint([s](V2 p) { return circle(p, {0.5f + s * 0.086f, 0.68f}, 0.016f); }, {0.3f, 0.5f, 0.9f, 1.f});
    }
    // A mouth pulled down at its corners.
    c.paint([](V2 p) { return cut(circle(p, {0.5f, 0.65f}, 0.04f), circle(p, {0.5f, 0.665f}, 0.038f)); },
            {0.3f, 0.1f, 0.12f, 1});
}

void drawPaintingReleased(Canvas& c) {
    // Warm and light: the same girl at peace, eyes closed, smiling, a soft glow behind her.
    paintingGround(c, {0.95f, 0.85f, 0.6f, 1}, {0.55f, 0.4f, 0.25f, 1}, 11);
    c.paint([](V2 p) { return circle(p, {0.5f, 0.45f}, 0.33f); }, {1.f, 0.96f, 0.8f, 0.5f});
    paintingFigure(c, {0.85f, 0.88f, 0.95f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.96f, 0.85f, 0.76f, 1});
    for (float s : {-1.f, 1.f}) {
        // Closed eyes: lids curved down, and rosy cheeks.
        c.paint([s](V2 p) { return cut(circle(p, {0.5f + s * 0.07f, 0.47f}, 0.03f), circle(p, {0.5f + s * 0.07f, 0.462f}, 0.028f)); },
                {0.3f, 0.18f, 0.12f, 1});
        c.paint([s](V2 p) { return circle(p, {0.5f + s * 0.1f, 0.57f}, 0.03f); }, {0.95f, 0.55f, 0.5f, 0.5f});
    }
    // A smile.
    c.paint([](V2 p) { return cut(circle(p, {0.5f, 0.6f}, 0.045f), circle(p, {0.5f, 0.585f}, 0.042f)); },
            {0.7f, 0.25f, 0.25f, 1});
}

// ---------------------------------------------------------------- overlays and frames

// An irregular splash: a ragged blob whose edge wobbles by a few random waves,
// spikes thrown out from it and drops around it; darker where it is thick.
void drawBlood(Canvas& c, int seed) {
    const float cx = 0.42f + 0.16f * hash(1, seed), cy = 0.42f + 0.16f * hash(2, seed);
    float amp[4], phase[4];
    for (int i = 0; i < 4; ++i) {
        amp[i] = 0.03f + 0.05f * hash(10 + i, seed);
        phase[i] = 6.2832f * hash(20 + i, seed);
    }
    auto blob = [=](V2 p) {
        const float a = std::atan2(p.y - cy, p.x - cx);
        float r = 0.25f;
        for (int i = 0; i < 4; ++i) r += amp[i] * std::sin(a * static_cast<float>(2 * i + 3) + phase[i]);
        return len(p.x - cx, p.y - cy) - r;
    };
    auto shape = [=](V2 p) {
        float d = blob(p);
        for (int i = 0; i < 7; ++i) {
            const float a = 6.2832f * hash(30 + i, seed);
            const float reach = 0.3f + 0.15f * hash(40 + i, seed);
            d = unite(d, segment(p, {cx, cy}, {cx + std::cos(a) * reach, cy + std::sin(a) * reach}, 0.018f));
            d = unite(d, circle(p, {cx + std::cos(a) * (reach + 0.05f), cy + std::sin(a) * (reach + 0.05f)},
                                0.012f + 0.025f * hash(50 + i, seed)));
        }
        for (int i = 0; i < 14; ++i)
            d = unite(d, circle(p, {0.05f + 0.9f * hash(60 + i, seed), 0.05f + 0.9f * hash(80 + i, seed)},
                                0.006f + 0.016f * hash(100 + i, seed)));
        return d;
    };
    c.paintBy(shape, [=](V2 p) {
        const float depth = std::clamp(-blob(p) * 5.f, 0.f, 1.f);
        const float v = 1.f - 0.45f * depth;
        return Rgba{v, v, v, 0.75f + 0.25f * depth};
    });
}

void drawNotePaper(Canvas& c) {
    // Cream paper with ruled blue lines, a red margin and a darker worn edge.
    c.paintBy([](V2 p) { return box(p, {0.5f, 0.5f}, 0.49f, 0.49f, 0.01f); },
              [](V2 p) {
                  const float edge = std::clamp(1.f - std::min(std::min(p.x, 1.f - p.x), std::min(p.y, 1.f - p.y)) * 12.f, 0.f, 1.f);
                  return Rgba{0.95f - 0.12f * edge, 0.91f - 0.14f * edge, 0.78f - 0.16f * edge, 1.f};
              });
    for (int i = 0; i < 14; ++i) {
        const float y = 0.15f + static_cast<float>(i) * 0.058f;
        c.paint([y](V2 p) { return box(p, {0.5f, y}, 0.46f, 0.0015f); }, {0.45f, 0.6f, 0.85f, 0.8f});
    }
    c.paint([](V2 p) { return box(p, {0.14f, 0.5f}, 0.002f, 0.49f); }, {0.85f, 0.3f, 0.3f, 0.8f});
}

void drawSpinner(Canvas& c) {
    // Twelve dots around a circle, fading behind the leading one (at the top) as
    // it turns clockwise: the fainter dots follow it round from its left.
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2832f * static_cast<float>(i) / 12.f;
        const V2 at{0.5f - 0.36f * std::sin(a), 0.5f - 0.36f * std::cos(a)};
        c.paint([at](V2 p) { return circle(p, at, 0.07f); }, {1.f, 1.f, 1.f, 1.f - static_cast<float>(i) / 13.f});
    }
}

void drawButtonFrame(Canvas& c) {
    // A rounded panel, lighter at the top, with a bright rim and a dark line inside it.
    c.paint([](V2 p) { return box(p, {0.5f, 0.5f}, 0.5f, 0.5f, 0.12f); }, {1.f, 1.f, 1.f, 1.f});
    c.paint([](V2 p) { return box(p, {0.5f, 0.5f}, 0.45f, 0.42f, 0.09f); }, {0.25f, 0.25f, 0.25f, 1.f});
    c.paintBy([](V2 p) { return box(p, {0.5f, 0.5f}, 0.44f, 0.4f, 0.08f); },
              [](V2 p) { const float v = 0.95f - 0.3f * p.y; return Rgba{v, v, v, 1.f}; });
}

// ---------------------------------------------------------------- the hall's painting

// A night landscape in oil: a lone house on a hill under a pale moon, one window
// lit, a bare tree bent beside it. Made for a landscape frame.
void drawPaintingNightHouse(Canvas& c) {
    // Sky: deep blue at the top to a murky green at the horizon, with brush streaks.
    c.paintBy([](V2 p) { return box(p, {0.5f, 0.5f}, 0.5f, 0.5f); },
              [](V2 p) {
                  const float t = std::clamp(p.y * 1.4f, 0.f, 1.f);
                  const float streak = 0.05f * std::sin((p.x * 0.5f + p.y) * 36.f) + 0.03f * std::sin((p.x - p.y) * 19.f);
                  const float k = 1.f + streak;
                  return Rgba{(0.05f + 0.12f * t) * k, (0.07f + 0.14f * t) * k, (0.16f + 0.04f * t) * k, 1.f};
              });
    // The moon with its halo.
    c.paint([](V2 p) { return circle(p, {0.76f, 0.22f}, 0.2f); }, {0.8f, 0.82f, 0.7f, 0.12f});
    c.paint([](V2 p) { return circle(p, {0.76f, 0.22f}, 0.1f); }, {0.85f, 0.86f, 0.72f, 0.2f});
    c.paint([](V2 p) { return circle(p, {0.76f, 0.22f}, 0.06f); }, {0.93f, 0.92f, 0.8f, 1});
    c.paint([](V2 p) { return circle(p, {0.74f, 0.21f}, 0.015f); }, {0.8f, 0.8f, 0.68f, 1});
    // The hill, nearly black, and the house on its crest.
    c.paint([](V2 p) { return ellipse(p, {0.45f, 1.05f}, 0.85f, 0.42f); }, {0.04f, 0.05f, 0.04f, 1});
    c.paint([](V2 p) { return box(p, {0.42f, 0.58f}, 0.1f, 0.07f); }, {0.07f, 0.06f, 0.06f, 1});
    c.paint([](V2 p) {
        // A steep roof: inside its base and both slopes (each slope's outward normal, up and out).
        const float left = (p.x - 0.3f) * -0.64f + (p.y - 0.52f) * -0.77f;
        const float right = (p.x - 0.54f) * 0.64f + (p.y - 0.52f) * -0.77f;
        return std::max({left, right, p.y - 0.52f});
    }, {0.05f, 0.04f, 0.05f, 1});
    c.paint([](V2 p) { return box(p, {0.48f, 0.4f}, 0.012f, 0.04f); }, {0.05f, 0.04f, 0.05f, 1});  // the chimney
    c.paint([](V2 p) { return box(p, {0.38f, 0.57f}, 0.022f, 0.025f); }, {0.95f, 0.7f, 0.3f, 1});  // the lit window
    c.paint([](V2 p) { return circle(p, {0.38f, 0.57f}, 0.06f); }, {0.95f, 0.65f, 0.25f, 0.15f});
    c.paint([](V2 p) { return box(p, {0.47f, 0.6f}, 0.018f, 0.02f); }, {0.02f, 0.02f, 0.03f, 1});   // a dark one
    // The bare tree: a trunk and a few crooked branches.
    c.paint([](V2 p) {
        float d = segment(p, {0.16f, 0.78f}, {0.19f, 0.48f}, 0.012f);
        d = unite(d, segment(p, {0.19f, 0.48f}, {0.1f, 0.36f}, 0.006f));
        d = unite(d, segment(p, {0.19f, 0.5f}, {0.27f, 0.38f}, 0.006f));
        d = unite(d, segment(p, {0.185f, 0.58f}, {0.08f, 0.52f}, 0.005f));
        d = unite(d, segment(p, {0.1f, 0.36f}, {0.06f, 0.3f}, 0.003f));
        return unite(d, segment(p, {0.27f, 0.38f}, {0.31f, 0.33f}, 0.003f));
    }, {0.02f, 0.02f, 0.02f, 1});
}

using Drawer = void (*)(Canvas&);
struct Entry {
    const char* name;
    Drawer draw;
};

const Entry kPictures[] = {
    {"icon_bedroom_key", drawRoundKey},
    {"icon_front_key", drawOrnateKey},
    {"icon_fuse", drawFuse},
    {"portrait_you", drawYou},
    {"portrait_lunetta", drawLunetta},
    {"portrait_jollock", drawJollock},
    {"portrait_girl", drawGirl},
    {"blood_1", [](Canvas& c) { drawBlood(c, 1); }},
    {"blood_2", [](Canvas& c) { drawBlood(c, 2); }},
    {"blood_3", [](Canvas& c) { drawBlood(c, 3); }},
    {"note_paper", drawNotePaper},
    {"spinner", drawSpinner},
    {"button_frame", drawButtonFrame},
    {"painting_girl_crying", drawPaintingCrying},
    {"painting_girl_released", drawPaintingReleased},
    {"painting_night_house", drawPaintingNightHouse},
};

}  // namespace

SpriteGenerator& SpriteGenerator::standard() {
    static SpriteGenerator g;
    return g;
}

const std::vector<std::string>& SpriteGenerator::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (const Entry& e : kPictures) v.emplace_back(e.name);
        return v;
    }();
    return list;
}

std::shared_ptr<const SpritePixels> SpriteGenerator::pixels(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0 || width > 2048 || height > 2048) return nullptr;
    std::lock_guard lock(mutex_);
    const auto key = std::make_pair(name, std::make_pair(width, height));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    const Entry* entry = std::find_if(std::begin(kPictures), std::end(kPictures),
                                      [&](const Entry& e) { return name == e.name; });
    if (entry == std::end(kPictures)) return nullptr;
    Canvas canvas(width, height);
    entry->draw(canvas);
    auto made = std::make_shared<const SpritePixels>(canvas.take());
    cache_.emplace(key, made);
    return made;
}

}  // namespace nh
