#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_prefetch.hpp"

namespace platform {
namespace {

// A few small pictures on disk, each a different size and colour.
class ImagePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tolvane_prefetch_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (int i = 0; i < 4; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16 + i, 8 + i, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(40 * i), 200, 10, 255));
            files.push_back((dir / ("p" + std::to_string(i) + ".png")).string());
            ASSERT_EQ(IMG_SavePNG(s, files.back().c_str()), 0);
            SDL_FreeSurface(s);
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static bool same(SDL_Surface* a, SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * a->format->BytesPerPixel) != 0)
                return false;
        return true;
    }

    std::filesystem::path dir;
    std::vector<std::string> files;
};

TEST_F(ImagePrefetchTest, TakeGivesWhatADecodeGivesOnceAndNothingForTheRest) {
    ImagePrefetch prefetch;
    for (std::uint32_t id = 1; id <= 3; ++id) prefetch.want(id, files[id - 1]);
    prefetch.want(2, files[1]);  // asked twice: decoded once
    prefetch.want(9, (dir / "missing.png").string());
    for (int i = 0; i < 1000 && prefetch.waiting() < 3; ++i) SDL_Delay(2);
    ASSERT_EQ(prefetch.waiting(), 3u);
    for (std::uint32_t id = 1; id <= 3; ++id) {
        SDL_Surface* got = prefetch.take(id);
        SDL_Surface* direct = IMG_Load(files[id - 1].c_str());
        EXPECT_TRUE(same(got, direct)) << id;
        SDL_FreeSurface(got);
        SDL_FreeSurface(direct);
        EXPECT_EQ(prefetch.take(id), nullptr) << "taken twice: " << id;
    }
    EXPECT_EQ(prefetch.take(9), nullptr);  // unreadable: the renderer decodes and reports it itself
    EXPECT_EQ(prefetch.take(4), nullptr);  // never wanted
    EXPECT_EQ(prefetch.waiting(), 0u);
    EXPECT_EQ(prefetch.waiting_bytes(), 0u);
}

TEST_F(ImagePrefetchTest, DecodedPicturesWaitWithinTheBudgetAndTheRestAreLeftQueued) {
    // A budget of one picture: the thread decodes one and stops until it is taken.
    ImagePrefetch prefetch(1);
    for (std::uint32_t id = 1; id <= 4; ++id) prefetch.want(id, files[id - 1]);
    for (int i = 0; i < 500 && prefetch.waiting() == 0; ++i) SDL_Delay(2);
    SDL_Delay(20);
    EXPECT_EQ(prefetch.waiting(), 1u);
    SDL_Surface* first = prefetch.take(1);
    ASSERT_NE(first, nullptr);
    SDL_FreeSurface(first);
    // Taking one that is still queued takes it out of the queue: the caller decodes it now.
    EXPECT_EQ(prefetch.take(4), nullptr);
    for (int i = 0; i < 500 && prefetch.waiting() == 0; ++i) SDL_Delay(2);
    SDL_Surface* second = prefetch.take(2);
    EXPECT_NE(second, nullptr);
    SDL_FreeSurface(second);
    // Going away with a picture waiting and one queued frees both (the sanitizer build checks).
}

}  // namespace
}  // namespace platform
