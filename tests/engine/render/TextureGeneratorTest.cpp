// Generated surface textures: every pattern tiles without a seam, is made once
// and shared, and an unknown name is an error.
#include "engine/render/TextureGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Mean difference between neighbouring pixels across the wrap (last column to
// the first, last row to the first) and inside the picture: a seam shows as a
// wrap difference far above the inside one.
struct Steps {
    double wrap = 0, inside = 0;
};

Steps steps(const nh::Texture& t) {
    const int n = t.width();
    const auto& px = t.pixels();
    auto at = [&](int x, int y, int c) { return static_cast<int>(px[(static_cast<std::size_t>(y) * n + x) * 4 + c]); };
    Steps s;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            s.wrap += std::abs(at(n - 1, i, c) - at(0, i, c)) + std::abs(at(i, n - 1, c) - at(i, 0, c));
            s.inside += std::abs(at(n / 2 - 1, i, c) - at(n / 2, i, c)) + std::abs(at(i, n / 2 - 1, c) - at(i, n / 2, c));
        }
    s.wrap /= 6.0 * n;
    s.inside /= 6.0 * n;
    return s;
}

TEST(TextureGenerator, EveryPatternTilesWithoutASeam) {
    for (const std::string& name : nh::TextureGenerator::names()) {
        SCOPED_TRACE(name);
        std::string error;
        auto t = nh::TextureGenerator::standard().texture(name, error);
        ASSERT_NE(t, nullptr) << error;
        ASSERT_EQ(t->pixels().size(), static_cast<std::size_t>(t->width()) * t->height() * 4);
        const Steps s = steps(*t);
        EXPECT_LE(s.wrap, s.inside * 2.0 + 4.0) << "the edges do not meet";
    }
}

TEST(TextureGenerator, MakesEachPatternOnceAndSharesIt) {
    std::string error;
    auto a = nh::TextureGenerator::standard().texture("wood_planks", error);
    auto b = nh::TextureGenerator::standard().texture("wood_planks", error);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "tex://wood_planks");
}

TEST(TextureGenerator, AnUnknownPatternIsAnError) {
    std::string error;
    EXPECT_EQ(nh::TextureGenerator::standard().texture("marble", error), nullptr);
    EXPECT_EQ(error, "no generated texture 'marble'");
}

}  // namespace
