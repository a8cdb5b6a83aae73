// The screenshot caption band, the capsule art, the next-timeline card, the ruler overlay and the
// sprite-frame maker, run as the executable: the files they write, their sizes and pixels, and
// the bad inputs that write nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/resources/resource_root.hpp"
#include "engine/resources/sprite_manifest.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

#include "tests/fakes/run_app.hpp"

namespace {

using Outcome = fakes::AppOutcome;

Outcome run(const std::string& args) { return fakes::run_app(args); }

// A decoded PNG as ARGB rows; empty when the file cannot be read.
struct Image {
    // A failed load leaves w and h at 0 and px empty, and at() checks no bounds, so a test has to
    // assert the size before it reads a pixel.
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
    // The shift picks the channel: 24 for alpha, 16 for red, 8 for green, 0 for blue. For
    // 0xff5c9ee0, a shift of 16 gives 0x5c, which is 92.
    static int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xffu); }
};

// Converts whatever pixel format the PNG decodes to into ARGB8888, so that the shifts given to
// channel() and the literal colours in the tests mean the same for each picture.
Image load(const std::filesystem::path& png) {
    Image img;
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return img;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return img;
    img.w = s->w;
    img.h = s->h;
    // The pitch is a row's length in bytes and may include padding, so it is divided by the 4
    // bytes of a pixel to step between rows. Copying pixel by pixel drops the padding, which lets
    // at() index with y * w + x.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            img.px.push_back(static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    return img;
}

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest builds a new fixture for each test, so files written by one test are not in the
// folders of the next. at() wraps the path in single quotes to keep it one argument within the
// command string handed to run().
class StoreArtTools : public ::testing::Test {
protected:
    fakes::TempUserDirs dirs;
    std::string at(const std::string& name) const { return "'" + (dirs.data() / name).string() + "'"; }
};

TEST_F(StoreArtTools, ScreenshotToolLaysEachCaptionBandOverThePicture) {
    const Image source = load(engine::resource_path("art/battlefield/castle.png"));
    ASSERT_EQ(source.w, 512);
    for (const char* caption : {"Build Your Castle", "Fight Against Enemies", "Hire Heroes", "Enhance Heroes",
                                "Do Research", "Fight Again", "Make Your Choice"}) {
        SCOPED_TRACE(caption);
        // Each round writes the same shot.png, so the status is asserted before loading; otherwise
        // a failed run could leave the previous caption's picture to be compared.
        const Outcome r = run("--screenshot-tool art/battlefield/castle.png " + at("shot.png") + " --text '" + caption + "'");
        ASSERT_EQ(r.status, 0) << r.output;
        const Image shot = load(dirs.data() / "shot.png");
        ASSERT_EQ(shot.w, 512);
        ASSERT_EQ(shot.h, 512);
        // Above the band the picture's opaque pixels are untouched; the band darkens those it
        // covers.
        int above = 0, darker = 0, covered = 0;
        // Sampling each third row and column gives 171 x 171 points, enough to show a change
        // without comparing all 262144 pixels.
        for (int y = 0; y < 512; y += 3)
            for (int x = 0; x < 512; x += 3) {
                const std::uint32_t p = source.at(x, y), s = shot.at(x, y);
                // Pixels that are not fully opaque in the source are left out, as only opaque ones
                // are expected to come through unchanged or darker.
                if (Image::channel(p, 24) != 0xff) continue;
                if (y < 400) {
                    above += s == p;
                    EXPECT_EQ(s, p) << x << "," << y;
                } else if (y > 415 && y < 425) {
                    ++covered;
                    darker += Image::channel(s, 16) + Image::channel(s, 8) + Image::channel(s, 0) <
                              Image::channel(p, 16) + Image::channel(p, 8) + Image::channel(p, 0);
                }
            }
        // These minimum counts keep the test from passing on nothing: with no opaque samples the
        // comparisons above would never run, and darker and covered would both be 0.
        EXPECT_GT(above, 100);
        EXPECT_GT(covered, 10);
        EXPECT_EQ(darker, covered);
        // The caption's white letters sit in the middle of the band.
        int bright = 0;
        // The mask drops alpha, so only pure white counts. Blended letter edges are not counted,
        // hence a low threshold instead of an exact number.
        for (int x = 0; x < 512; ++x)
            for (int y = 420; y < 500; ++y) bright += (shot.at(x, y) & 0x00ffffffu) == 0x00ffffffu;
        EXPECT_GT(bright, 50);
    }
}

TEST_F(StoreArtTools, CapsuleAndTimelineCardAreDrawnAtTheirSizes) {
    ASSERT_EQ(run("--capsule-maker " + at("capsule.png")).status, 0);
    const Image capsule = load(dirs.data() / "capsule.png");
    EXPECT_EQ(capsule.w, 616);
    EXPECT_EQ(capsule.h, 353);
    // Sky in the top right corner, the ground's grass along the foot.
    EXPECT_EQ(capsule.at(610, 4), 0xff5c9ee0u);
    EXPECT_NE(capsule.at(300, 340), capsule.at(610, 4));

    ASSERT_EQ(run("--upcoming-timeline " + at("card.png")).status, 0);
    const Image card = load(dirs.data() / "card.png");
    EXPECT_EQ(card.w, 1280);
    EXPECT_EQ(card.h, 720);
    EXPECT_EQ(card.at(4, 4), 0xff140a29u);
}

TEST_F(StoreArtTools, TheRulerIsDrawnOverTheScreenshotOnly) {
    // Both runs stop after one frame, so the two pictures should differ only by the ruler.
    ASSERT_EQ(run("--screenshot " + at("plain.png") + " --frames 1").status, 0);
    const Outcome r = run("--screenshot " + at("ruled.png") + " --frames 1 --rule 40x20");
    ASSERT_EQ(r.status, 0) << r.output;
    const Image plain = load(dirs.data() / "plain.png"), ruled = load(dirs.data() / "ruled.png");
    ASSERT_EQ(plain.w, ruled.w);
    // Two failed loads would have equal widths of 0, so the width must also be shown to be real
    // before pixels are read.
    ASSERT_GT(plain.w, 100);
    // Half-transparent magenta inside the 40 x 20 corner, the same picture outside it.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{39, 19}, std::pair{20, 10}}) {
        EXPECT_GT(Image::channel(ruled.at(x, y), 16), Image::channel(ruled.at(x, y), 8)) << x << "," << y;
        EXPECT_NE(ruled.at(x, y), plain.at(x, y)) << x << "," << y;
    }
    // The points (41,5) and (5,21) lie just past the right and lower edges, so a ruler drawn too
    // large shows up here.
    for (auto [x, y] : {std::pair{41, 5}, std::pair{5, 21}, std::pair{300, 300}})
        EXPECT_EQ(ruled.at(x, y), plain.at(x, y)) << x << "," << y;
}

TEST_F(StoreArtTools, SpriteFrameMakerCopiesTheTemplateOntoTheNewSheet) {
    const Outcome r = run("--make-sprite-frames hero_rat art/heroes/hero_axe_rat.png " + at("rat_copy.csv"));
    ASSERT_EQ(r.status, 0) << r.output;
    const engine::SpriteManifest shipped = engine::SpriteManifest::load(engine::resource_path("art/manifest.csv"));
    const engine::SpriteManifest made = engine::SpriteManifest::parse(slurp(dirs.data() / "rat_copy.csv"), "rat_copy.csv");
    const engine::SpriteInfo* t = shipped.find("hero_rat");
    // The new sprite takes its name from the output file, so rat_copy.csv yields rat_copy.
    const engine::SpriteInfo* n = made.find("rat_copy");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(made.sprites().size(), 1u);
    EXPECT_EQ(n->file, "art/heroes/hero_axe_rat.png");
    EXPECT_EQ(n->kind, t->kind);
    // The counts must match before the loop, which uses the template's index on both lists.
    ASSERT_EQ(n->animations.size(), t->animations.size());
    for (std::size_t i = 0; i < t->animations.size(); ++i) {
        const auto& a = t->animations[i];
        const auto& b = n->animations[i];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.frames, a.frames);
        EXPECT_EQ(b.fps, a.fps);
        for (int f = 0; f < a.frames; ++f) {
            // Each rectangle is worked out by its own sprite, so this compares where the frames
            // really land on the sheet, beyond the matching names and counts.
            const engine::Rect2 ra = t->frame_rect(a, f), rb = n->frame_rect(b, f);
            EXPECT_EQ(ra.position.x, rb.position.x);
            EXPECT_EQ(ra.position.y, rb.position.y);
            EXPECT_EQ(ra.size.x, rb.size.x);
            EXPECT_EQ(ra.size.y, rb.size.y);
        }
    }
}

TEST_F(StoreArtTools, BadInputsSayWhyAndWriteNothing) {
    struct Case {
        std::string args;
        const char* says;
    };
    // The rule sizes 0 and 10001 sit one step outside the accepted range at either end, and 5xwide
    // has a second part that is no number.
    const Case cases[] = {
        {"--screenshot-tool art/battlefield/castle.png " + at("a.png") + " --text 'Win Big'", "unknown caption"},
        {"--screenshot-tool art/no_such.png " + at("a.png"), "no PNG picture"},
        {"--screenshot-tool ../../etc/passwd " + at("a.png"), "inside the resources"},
        {"--screenshot-tool art/battlefield/castle.png " + at("a.txt"), "must be a .png"},
        {"--capsule-maker " + at("a.jpg"), "must be a .png"},
        {"--screenshot " + at("a.png") + " --rule 0", "from 1 to 10000"},
        {"--screenshot " + at("a.png") + " --rule 10001x5", "from 1 to 10000"},
        {"--screenshot " + at("a.png") + " --rule 5xwide", "from 1 to 10000"},
        {"--headless --frames 1 --rule 5", "--rule draws over"},
        {"--make-sprite-frames no_such_hero art/heroes/hero_axe_rat.png " + at("x.csv"), "no character"},
        {"--make-sprite-frames hero_rat art/heroes/no_such.png " + at("x.csv"), "no PNG sheet"},
        {"--make-sprite-frames hero_rat art/cut_icons/fire_bolt.png " + at("x.csv"), "too small"},
        {"--make-sprite-frames hero_rat art/heroes/hero_axe_rat.png " + at("hero_axe_rat.csv"), "already has"},
        {"--make-sprite-frames hero_rat art/heroes/hero_axe_rat.png", "needs a template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // Checked once after all the cases, since they share one folder: a file left behind by any of
    // them fails the test.
    EXPECT_TRUE(std::filesystem::is_empty(dirs.data()));
}

}  // namespace
