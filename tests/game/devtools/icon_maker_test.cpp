/*
 * Checks the icon maker's static rules without building a scene: which file a Settings value leads
 * to, how large the render is, which settings check refuses and how black pixels are cleared. Each
 * test makes its own Settings or pixel buffer, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/colors.hpp"
#include "game/devtools/icon_maker.hpp"

namespace game {
namespace {

using Settings = IconMaker::Settings;

TEST(IconMaker, OutputFileAndSize) {
    Settings s;
    EXPECT_EQ(IconMaker::output_file(s), "icons/game_icon_icon.png");
    EXPECT_EQ(IconMaker::render_size(s), engine::Vec2(512.0f, 512.0f));
    s.size = 256;
    EXPECT_EQ(IconMaker::render_size(s), engine::Vec2(256.0f, 256.0f));
    // The scale is relative to the 512 default: 256 / 512 = 0.5.
    EXPECT_FLOAT_EQ(IconMaker::icon_scale(s), 0.5f);
    s.save_name = "background";
    EXPECT_EQ(IconMaker::output_file(s), "icons/game_icon_background.png");
    s.banner = true;
    EXPECT_EQ(IconMaker::output_file(s), "icons/banner.png");
    EXPECT_EQ(IconMaker::render_size(s), engine::Vec2(1024.0f, 500.0f));
    // save_name and banner are still set from the steps above, so this pins the order: extra_name
    // first, then banner, then save_name.
    s.extra_name = "first_win";
    EXPECT_EQ(IconMaker::output_file(s), "achievements/first_win.png") << "the achievement wins over the banner";
    EXPECT_EQ(IconMaker::background("LEGENDARY"), Colors::LEGENDARY);
    EXPECT_EQ(IconMaker::background("NORMAL"), Colors::NORMAL);
}

TEST(IconMaker, RefusesSettingsThatCannotBeRendered) {
    EXPECT_FALSE(IconMaker::check(Settings{}));
    // Changes one field of otherwise accepted defaults, so a refusal can only come from that
    // field. check returns an optional that holds a value when it refuses.
    auto with = [](auto change) {
        Settings s;
        change(s);
        return IconMaker::check(s).has_value();
    };
    EXPECT_TRUE(with([](Settings& s) { s.extra_name = "../x"; }));
    EXPECT_TRUE(with([](Settings& s) { s.extra_name = "a/b"; }));
    EXPECT_TRUE(with([](Settings& s) { s.save_name = "icons/../x"; }));
    EXPECT_TRUE(with([](Settings& s) { s.bg = "GOLD"; }));
    EXPECT_TRUE(with([](Settings& s) { s.size = 0; }));
    EXPECT_TRUE(with([](Settings& s) { s.size = IconMaker::MAX_SIZE + 1; }));
    EXPECT_FALSE(with([](Settings& s) { s.extra_name = "boss-1_win"; }));
}

TEST(IconMaker, OnlyExactBlackTurnsTransparent) {
    // Two rows of three with one pixel of padding a row: the padding is never touched.
    std::vector<std::uint32_t> px = {0xff000000u, 0xff010000u, 0xff000001u, 0xff000000u,
                                     0xfe000000u, 0x00000000u, 0xff000000u, 0xff000000u};
    // Width 3, height 2, stride 4, counted in pixels: indices 3 and 7 are padding and keep their
    // exact black. 0xfe000000 stays too, because its alpha differs.
    IconMaker::clear_black(px.data(), 3, 2, 4);
    EXPECT_EQ(px, (std::vector<std::uint32_t>{0u, 0xff010000u, 0xff000001u, 0xff000000u,  // padding stays
                                              0xfe000000u, 0u, 0u, 0xff000000u}));
}

}  // namespace
}  // namespace game
