/*
 * Parses small sprite manifests from strings and checks the sprites and the errors that come out.
 * Parsing gives one object holding both, so a bad row adds an error while the good rows remain
 * usable. The tests cover a full manifest, a table of faulty rows, repeated names and a header
 * that lacks a needed column.
 */
#include "engine/resources/sprite_manifest.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

const char* kHeader = "name,file,kind,icon,fill,accent,cell,animations,patch\n";

TEST(SpriteManifest, ReadsSheetsAnimationsAndPatches) {
    // The rows also mix line endings: the first ends in CR LF and the text closes with a blank
    // line. Neither may cause an error or an extra sprite.
    const std::string csv = std::string(kHeader) +
                            "hero_rat,art/heroes/hero_rat.png,fighter,rat,#3d8fe0,#8fe07a,64x64,idle:4:6 move:6:10 attack:5:12,\r\n"
                            "ui_panel,art/ui/panel.png,panel,,#6b4a30,#e8c27a,48x48,,16 16 16 16\n"
                            "die,art/die.png,spin,,#e14ca8,#e14ca8,32x32,roll:8:16 face:6:0,\n"
                            "\n";
    SpriteManifest m = SpriteManifest::parse(csv, "manifest.csv");
    // GoogleTest evaluates the streamed part only when the check fails, so `front()` is not called
    // on an empty list.
    EXPECT_TRUE(m.errors().empty()) << m.errors().front();
    ASSERT_EQ(m.sprites().size(), 3u);

    const SpriteInfo* die = m.find("die");
    ASSERT_TRUE(die && die->animation("face"));
    EXPECT_EQ(die->animation("face")->fps, 0.0);  // frames picked by code
    EXPECT_EQ(die->animation("face")->frames, 6);

    const SpriteInfo* rat = m.find("hero_rat");
    ASSERT_TRUE(rat);
    EXPECT_EQ(rat->file, "art/heroes/hero_rat.png");
    // The sheet is as wide as its longest animation, here "move" with 6 frames, and has one row
    // for each of the three animations.
    EXPECT_EQ(rat->sheet_width(), 6 * 64);
    EXPECT_EQ(rat->sheet_height(), 3 * 64);
    const SpriteAnimation* attack = rat->animation("attack");
    ASSERT_TRUE(attack);
    // The row comes from the animation's place in the list, counted from 0, so the order in the
    // manifest must match the order in the picture.
    EXPECT_EQ(attack->row, 2);
    EXPECT_EQ(attack->frames, 5);
    EXPECT_DOUBLE_EQ(attack->fps, 12.0);
    const Rect2 last = rat->frame_rect(*attack, 99);  // clamped to the last frame
    // "attack" has 5 frames, so frame 99 becomes index 4 and starts at 4 * 64 = 256. Its row 2
    // puts y at 128.
    EXPECT_FLOAT_EQ(last.position.x, 4 * 64.0f);
    EXPECT_FLOAT_EQ(last.position.y, 2 * 64.0f);
    EXPECT_FALSE(rat->patch);

    const SpriteInfo* panel = m.find("ui_panel");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->rows(), 1);  // no animations: one still frame
    EXPECT_EQ(panel->animations[0].name, "still");
    ASSERT_TRUE(panel->patch);
    // Margins of 16 on a 48×48 cell leave 16 pixels in the middle. The same margins on a 32×32
    // cell use it all up and are refused in the test below.
    EXPECT_EQ((*panel->patch)[2], 16);
    EXPECT_FALSE(m.find("missing"));
}

TEST(SpriteManifest, BadRowsAreReportedAndSkipped) {
    struct Case {
        const char* row;
        const char* expected;
    };
    // Each row has a single fault, so one error is expected for it. "nan" and "inf" are there
    // because number parsers often accept them, yet they are no usable frame rate.
    const Case cases[] = {
        {",art/x.png,icon,,,,32x32,,", "needs a name and a file"},
        {"a,art/a.png,icon,,,,32,,", "'a': cell '32' is not WIDTHxHEIGHT"},
        {"a,art/a.png,icon,,,,0x32,,", "is not WIDTHxHEIGHT"},
        {"a,art/a.png,icon,,,,32x32,idle:four:6,", "animation 'idle:four:6' is not name:frames:fps"},
        {"a,art/a.png,icon,,,,32x32,idle:4:-1,", "is not name:frames:fps"},
        {"a,art/a.png,icon,,,,32x32,idle:4:nan,", "is not name:frames:fps"},
        {"a,art/a.png,icon,,,,32x32,idle:4:inf,", "is not name:frames:fps"},
        {"a,art/a.png,icon,,,,32x32,idle:4:6 idle:2:6,", "animation 'idle' is listed twice"},
        {"a,art/a.png,icon,,,,32x32,,16 16 16 16", "patch '16 16 16 16' needs four margins that fit"},
        {"a,art/a.png,icon,,,,32x32,,4 4 4", "needs four margins"},
        {"\"a\",art/a.png,icon,,,,32x32,,", "quoted fields are not supported"},
    };
    for (const Case& c : cases) {
        const std::string csv = std::string(kHeader) + "ok,art/ok.png,icon,,,,16x16,,\n" + c.row + "\n";
        SpriteManifest m = SpriteManifest::parse(csv, "manifest.csv");
        // Stops the test if it fails, since the next checks read the first error and would
        // otherwise reach into an empty list.
        ASSERT_EQ(m.errors().size(), 1u) << c.row;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with file name and line.
        EXPECT_EQ(m.errors()[0].rfind("manifest.csv:3: ", 0), 0u) << m.errors()[0];
        EXPECT_NE(m.errors()[0].find(c.expected), std::string::npos) << m.errors()[0];
        ASSERT_EQ(m.sprites().size(), 1u);  // the good row stays
        EXPECT_EQ(m.sprites()[0].name, "ok");
    }
}

TEST(SpriteManifest, DuplicateNamesKeepTheFirstRow) {
    const std::string csv = std::string(kHeader) + "a,art/one.png,icon,,,,16x16,,\na,art/two.png,icon,,,,16x16,,\n";
    SpriteManifest m = SpriteManifest::parse(csv, "manifest.csv");
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_NE(m.errors()[0].find("manifest.csv:3: 'a': the name is already used on line 2"), std::string::npos);
    ASSERT_TRUE(m.find("a"));
    EXPECT_EQ(m.find("a")->file, "art/one.png");
}

TEST(SpriteManifest, HeaderWithoutRequiredColumnsReadsNothing) {
    SpriteManifest m = SpriteManifest::parse("name,file,kind\na,art/a.png,icon\n", "manifest.csv");
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_NE(m.errors()[0].find("manifest.csv:1: the header has no 'cell' column"), std::string::npos);
    EXPECT_TRUE(m.sprites().empty());
    // A file that cannot be opened is reported through the same error list as a parsing fault.
    EXPECT_FALSE(SpriteManifest::load("/nonexistent/manifest.csv").errors().empty());
}

}  // namespace
}  // namespace engine
