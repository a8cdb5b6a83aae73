// The store-art command-line tools, run as the executable: the files they name, their sizes, and
// the one pixel rule of "transparent black".
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/fakes/temp_user_dirs.hpp"

#include "tests/fakes/run_app.hpp"

namespace {

using Outcome = fakes::AppOutcome;

// Arguments go over as one command-line string, which is why the tests put single quotes around
// paths.
Outcome run(const std::string& args) { return fakes::run_app(args); }

// The pixel at (x, y) as ARGB, or 1 when the file cannot be read.
std::uint32_t pixel(const std::filesystem::path& png, int x, int y, int* w = nullptr, int* h = nullptr) {
    // On failure w and h stay untouched, so a caller that reuses them still sees the sizes of the
    // previous picture.
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return 1;
    // Converting to one 32-bit format lets the pixel be read the same way whatever the PNG stores.
    // The loaded surface is freed before the result is checked, so both outcomes release it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return 1;
    if (w) *w = s->w;
    if (h) *h = s->h;
    // The pitch is the row length in bytes and may include padding, so the row step is pitch / 4
    // pixels rather than the width.
    const std::uint32_t p = static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
    return p;
}

class ArtTools : public ::testing::Test {
protected:
    fakes::TempUserDirs dirs;
    std::string out() const { return "'" + dirs.data().string() + "'"; }
};

TEST_F(ArtTools, IconSizesAndFiles) {
    const Outcome icon = run("--icon-maker --size 256 --bg EPIC --out " + out());
    ASSERT_EQ(icon.status, 0) << icon.output;
    int w = 0, h = 0;
    const std::uint32_t corner = pixel(dirs.data() / "icons/game_icon_icon.png", 0, 0, &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(corner, 0xffb317ceu) << "the epic tint fills the background";

    // The achievement picture wins over the banner.
    const Outcome achievement = run("--icon-maker --banner --extra-name first_win --out " + out());
    ASSERT_EQ(achievement.status, 0) << achievement.output;
    // Only the size matters here. The variables still hold 256 from the icon, so an unreadable
    // file fails the checks below.
    pixel(dirs.data() / "achievements/first_win.png", 0, 0, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 500);
    EXPECT_FALSE(std::filesystem::exists(dirs.data() / "icons/banner.png"));
}

TEST_F(ArtTools, TransparentBlackTakesOnlyExactBlack) {
    ASSERT_EQ(run("--icon-maker --size 64 --save-name foreground --out " + out()).status, 0);
    const std::filesystem::path file = dirs.data() / "icons/game_icon_foreground.png";
    EXPECT_EQ(pixel(file, 0, 0), 0xff000000u) << "without the switch the empty layer stays black";
    // The same file name is written again, so the next reads see the second run's picture.
    ASSERT_EQ(run("--icon-maker --size 64 --save-name foreground --transparent-black --out " + out()).status, 0);
    EXPECT_EQ(pixel(file, 0, 0) >> 24, 0u);
    EXPECT_EQ(pixel(file, 32, 32) >> 24, 0xffu) << "the picture itself stays opaque";
}

TEST_F(ArtTools, CutSaverWritesOneCell) {
    const std::filesystem::path png = dirs.data() / "cut.png";
    const Outcome r = run("--cut-saver art/cut_icons/fire_bolt.png '" + png.string() + "' --hframes 2");
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0;
    // With two horizontal frames only one column is written: 32 wide and 64 high.
    pixel(png, 0, 0, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 64);
}

TEST_F(ArtTools, BadOptionsWriteNothing) {
    // The cases cover names with path parts, values outside the accepted sets, sizes and frame
    // counts of zero or no number, a source path leading upwards, a target that is no PNG and a
    // missing source.
    const std::string cases[] = {
        "--icon-maker --extra-name ../escape --out " + out(),
        "--icon-maker --extra-name a/b --out " + out(),
        "--icon-maker --save-name other --out " + out(),
        "--icon-maker --bg GOLD --out " + out(),
        "--icon-maker --size 0 --out " + out(),
        "--icon-maker --size big --out " + out(),
        "--cut-saver ../../etc/passwd '" + dirs.data().string() + "/x.png'",
        "--cut-saver art/cut_icons/fire_bolt.png '" + dirs.data().string() + "/x.txt'",
        "--cut-saver art/cut_icons/fire_bolt.png '" + dirs.data().string() + "/x.png' --hframes 0",
        "--cut-saver art/cut_icons/no_such.png '" + dirs.data().string() + "/x.png'",
    };
    for (const std::string& args : cases) {
        // Adds the arguments to each failure message, as all the cases share the same checks.
        SCOPED_TRACE(args);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("tolvane: "), std::string::npos) << r.output;
    }
    // Checked once after all cases: a subfolder left behind by a rejected command would fail it
    // just as a file would.
    EXPECT_TRUE(std::filesystem::is_empty(dirs.data()));
}

}  // namespace
