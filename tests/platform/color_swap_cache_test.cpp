#include "platform/color_swap_cache.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

using engine::Color;
using engine::ColorSwap;

// Software copies: no renderer needed, and the baked pixels can be read.
class ColorSwapCacheTest : public ::testing::Test {
protected:
    // A 4x2 picture, all red, with the load counted.
    std::function<SDL_Surface*()> red_picture() {
        return [this] {
            ++loads;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 200));
            return s;
        };
    }
    static std::vector<ColorSwap> to(float g) { return {ColorSwap{{1, 0, 0, 1}, {0, g, 0, 1}, 0.01f, 1.0f}}; }

    int loads = 0;
};

TEST_F(ColorSwapCacheTest, BakesTheSwapKeepingAlpha) {
    ColorSwapCache cache(nullptr, true);
    const auto swaps = to(1.0f);
    const auto copy = cache.bake(7, swaps, red_picture());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->w, 4);
    EXPECT_EQ(copy->h, 2);
    ASSERT_TRUE(copy->pixels);
    EXPECT_EQ(copy->pixels[0], 0xC800FF00u);  // green, alpha 200 kept
    EXPECT_EQ(copy->pixels[7], 0xC800FF00u);
    // Found again without another bake.
    const auto again = cache.find(7, swaps);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixels, copy->pixels);
}

TEST_F(ColorSwapCacheTest, KeepsTheMostRecentlyUsedWithinItsBounds) {
    ColorSwapCache cache(nullptr, true, /*max_copies=*/3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cache.bake(1, to(0.1f * (i + 1)), red_picture()));
    ASSERT_TRUE(cache.find(1, to(0.1f)));  // the oldest, used again
    ASSERT_TRUE(cache.bake(1, to(0.9f), red_picture()));
    EXPECT_EQ(cache.copy_count(), 3);
    EXPECT_TRUE(cache.find(1, to(0.1f)));
    EXPECT_FALSE(cache.find(1, to(0.2f)));  // the least recently used went
    EXPECT_TRUE(cache.find(1, to(0.9f)));
    EXPECT_EQ(loads, 1);  // the picture is decoded once for all its copies

    // A byte budget of about two copies and the picture.
    ColorSwapCache small(nullptr, true, 100, 3 * 4 * 2 * 4);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(small.bake(2, to(0.05f * i), red_picture()));
    EXPECT_LE(small.bytes(), std::size_t{3 * 4 * 2 * 4});
    EXPECT_GE(small.copy_count(), 1);
    EXPECT_TRUE(small.find(2, to(0.05f * 9)));
}

TEST_F(ColorSwapCacheTest, KeysOnThePictureAndTheRoundedTable) {
    ColorSwapCache cache(nullptr, true);
    ASSERT_TRUE(cache.bake(1, to(1.0f), red_picture()));
    EXPECT_FALSE(cache.find(2, to(1.0f)));                 // another picture
    EXPECT_TRUE(cache.find(1, to(1.0f - 0.3f / 255.0f)));  // the same 8-bit target
    auto tweened = to(1.0f);
    tweened[0].amount = 1.0f - 0.2f / ColorSwapCache::kAmountSteps;
    EXPECT_TRUE(cache.find(1, tweened));  // the same step
    tweened[0].amount = 1.0f - 1.0f / ColorSwapCache::kAmountSteps;
    EXPECT_FALSE(cache.find(1, tweened));
    auto wider = to(1.0f);
    wider[0].tolerance = 0.02f;  // matching is never rounded
    EXPECT_FALSE(cache.find(1, wider));
    auto longer = to(1.0f);
    longer.push_back(longer[0]);
    EXPECT_FALSE(cache.find(1, longer));

    EXPECT_TRUE(ColorSwapCache::leaves_alone(std::vector<ColorSwap>{{{1, 0, 0, 1}, {0, 1, 0, 1}, 0.01f, 0.001f}}));
    EXPECT_FALSE(ColorSwapCache::leaves_alone(to(1.0f)));
}

TEST_F(ColorSwapCacheTest, ForgetDropsThePictureAndItsCopies) {
    ColorSwapCache cache(nullptr, true);
    ASSERT_TRUE(cache.bake(1, to(1.0f), red_picture()));
    ASSERT_TRUE(cache.bake(2, to(1.0f), red_picture()));
    cache.forget(1);
    EXPECT_FALSE(cache.find(1, to(1.0f)));
    EXPECT_TRUE(cache.find(2, to(1.0f)));
    ASSERT_TRUE(cache.bake(1, to(1.0f), red_picture()));
    EXPECT_EQ(loads, 3);  // read again after forgetting
}

TEST_F(ColorSwapCacheTest, UnreadablePicturesBakeNothing) {
    ColorSwapCache cache(nullptr, true);
    EXPECT_FALSE(cache.bake(1, to(1.0f), [] { return static_cast<SDL_Surface*>(nullptr); }));
    EXPECT_FALSE(cache.bake(1, to(1.0f), nullptr));
    EXPECT_EQ(cache.copy_count(), 0);
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace platform
