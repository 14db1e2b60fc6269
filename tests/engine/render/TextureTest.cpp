// A texture painted on first read: its size is there at once, its pixels are
// painted once however many copies and threads read them.
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Texture, APaintOnReadTextureIsPaintedOnceAtItsFirstReadForEveryCopyAndThread) {
    std::atomic<int> paints{0};
    nh::Texture t("lazy", 0, 0);
    t.paintOnRead(2, 1, [&paints] {
        ++paints;
        return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    const nh::Texture copy = t;
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.height(), 1);
    EXPECT_FALSE(t.hasPixelsNow());
    EXPECT_EQ(paints, 0) << "nothing painted before a read";

    std::vector<std::thread> readers;
    std::atomic<int> right{0};
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] { right += t.pixels().size() == 8u && t.pixels()[7] == 8; });
    for (auto& r : readers) r.join();
    EXPECT_EQ(right, 4);
    EXPECT_EQ(copy.pixels(), t.pixels()) << "a copy shares the painting";
    EXPECT_TRUE(copy.hasPixelsNow());
    EXPECT_EQ(paints, 1);

    t.setPixels(1, 1, {9, 9, 9, 9});
    EXPECT_EQ(t.pixels(), (std::vector<std::uint8_t>{9, 9, 9, 9})) << "pixels set replace the painter";
    EXPECT_EQ(copy.pixels().size(), 8u);
}

}  // namespace
