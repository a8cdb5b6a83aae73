/*
 * Checks the two picture sheets that show sprites and widgets, first as a draw list in memory and
 * then as PNG files read back from disk. A small manifest written here feeds the sprite sheet, and
 * its picture that does not exist must still get a place and a label. Written files go to the
 * temporary folder under names holding the process id, so parallel runs do not overwrite each
 * other, and each test removes its own.
 */
#include "platform/gallery.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/io/error_capture.hpp"

namespace platform {
namespace {

using engine::DrawKind;

// Three rows for three layouts: an animated sprite with 64x64 cells, a panel with patch margins,
// and a 200x100 cell too big for its box, with no animations and no file behind it.
const char* const kManifest =
    "name,file,kind,icon,fill,accent,cell,animations,patch\n"
    "hero_rat,art/heroes/hero_rat.png,fighter,rat,#3d8fe0,#8fe07a,64x64,idle:4:6 attack:5:12,\n"
    "ui_panel,art/ui/panel.png,panel,,#3d8fe0,#8fe07a,48x48,still:1:1,12 12 12 12\n"
    "a_name_long_enough_to_need_two_lines,art/none/missing.png,icon,x,#000000,#ffffff,200x100,,\n";

std::filesystem::path temp_file(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("tolvane_" + std::to_string(::getpid()) + "_" + name);
}

TEST(SpriteGallery, EverySpriteGetsItsFirstFrameAndItsNameInsideTheSheet) {
    ErrorCapture capture;  // the bad input below is reported
    const auto manifest = engine::SpriteManifest::parse(kManifest, "test.csv");
    ASSERT_EQ(manifest.sprites().size(), 3u);
    engine::Vec2 size;
    const engine::DrawList list = sprite_gallery(manifest, size);
    // size is filled in by sprite_gallery, so the sheet can only be built after that call.
    const engine::Rect2 sheet{{0, 0}, size};

    std::vector<const engine::DrawItem*> pictures;
    std::string labels;
    for (const engine::DrawItem& it : list.items) {
        if (it.kind == DrawKind::TextureRect || it.kind == DrawKind::NinePatch) pictures.push_back(&it);
        // Joined in list order without separators, so a name broken over two lines can be found
        // whole.
        if (it.kind == DrawKind::Text) labels += std::string(list.text_of(it));
        // Text items keep their place in a, not in rect, so the bounds check leaves them out.
        if (it.kind != DrawKind::Text) {
            EXPECT_TRUE(sheet.encloses(it.rect)) << static_cast<int>(it.kind);
        }
    }
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0]->texture, engine::textures().find("art/heroes/hero_rat.png"));
    EXPECT_EQ(pictures[0]->src, (engine::Rect2{0, 0, 64, 64}));  // the first idle frame
    EXPECT_EQ(pictures[0]->rect.size, (engine::Vec2{64, 64}));   // at its own size
    EXPECT_EQ(pictures[1]->kind, DrawKind::NinePatch);
    EXPECT_EQ(pictures[1]->margins[0], 12);
    EXPECT_LE(pictures[2]->rect.size.x, 96);  // shrunk to its box, keeping its shape
    // The 200x100 cell is twice as wide as it is tall; at the full 96 pixels of width it would be
    // 48 high.
    EXPECT_FLOAT_EQ(pictures[2]->rect.size.x, pictures[2]->rect.size.y * 2);
    for (const char* name : {"hero_rat", "ui_panel", "a_name_long_enough_to_need_two_lines"})
        EXPECT_NE(labels.find(name), std::string::npos) << name;  // a broken name still reads in order
    EXPECT_NE(capture.take(), "");
}

TEST(SpriteGallery, WritesOneSheetAndNamesWhatIsWrong) {
    ErrorCapture capture;  // the bad input below is reported
    const auto csv = temp_file("manifest.csv"), png = temp_file("sprites.png");
    // The extra row is malformed. The sheet must still be written, and at the size that the
    // manifest without that row gives, so a bad row takes up no space.
    std::ofstream(csv) << kManifest << "broken row\n";
    std::string error;
    ASSERT_TRUE(write_sprite_gallery(csv.string(), png.string(), error)) << error;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr);
    engine::Vec2 size;
    sprite_gallery(engine::SpriteManifest::parse(kManifest, "x"), size);
    EXPECT_EQ(s->w, static_cast<int>(size.x));
    EXPECT_EQ(s->h, static_cast<int>(size.y));
    SDL_FreeSurface(s);

    // The first failure is in reading and the second in writing; both must name the path at fault.
    EXPECT_FALSE(write_sprite_gallery("/no/such/manifest.csv", png.string(), error));
    EXPECT_NE(error.find("/no/such/manifest.csv"), std::string::npos) << error;
    EXPECT_FALSE(write_sprite_gallery(csv.string(), "/no/such/folder/x.png", error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos) << error;
    std::filesystem::remove(csv);
    std::filesystem::remove(png);
    EXPECT_NE(capture.take(), "");
}

TEST(WidgetGallery, WritesTheDesignSizedScreenWithEveryPanelDrawn) {
    const auto png = temp_file("widgets.png");
    std::string error;
    ASSERT_TRUE(write_widget_gallery(png.string(), error)) << error;
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    ASSERT_NE(raw, nullptr);
    // One known format of four bytes a pixel, whatever the PNG was loaded as, so the loop below
    // can read pixels as Uint32.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 576);
    // Each quarter of each half holds a panel with content: many colours, not an empty fill.
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 4; ++qx) {
            std::set<Uint32> colours;
            // Panels are 270x288, four across and two down. Sampling starts 20 pixels in, which
            // keeps clear of the panel edges, and takes every third pixel each way. The pitch is
            // in bytes, hence the division by 4.
            for (int y = qy * 288 + 20; y < qy * 288 + 268; y += 3)
                for (int x = qx * 270 + 20; x < qx * 270 + 250; x += 3)
                    colours.insert(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
            EXPECT_GT(colours.size(), 20u) << "panel " << qx << "," << qy;
        }
    SDL_FreeSurface(s);
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace platform
