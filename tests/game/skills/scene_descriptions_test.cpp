/*
 * Feeds JSON text to SceneDescriptions and checks both the scenes it keeps and the problems it
 * reports. Each read call takes the text and a file name, and that name is used just to label
 * problems. Reading does not stop at a bad entry: the entry is left out, one line is added to
 * problems(), and its neighbours are still stored. The lookups by key then return a pointer, or
 * nullptr when no such scene was kept.
 */
#include <gtest/gtest.h>

#include "game/skills/scene_descriptions.hpp"

namespace game {
namespace {

// One entry without the outer braces, so that a test can wrap it alone or join it with a bad entry
// by a comma.
constexpr const char* kGoodFighter = R"("ok": {"scene": "HeroOk", "sprite": "hero_ok", "skill": "ice_bolt",
    "animations": {"idle": {"frames": 4, "fps": 8}, "attack": {"frames": 5, "fps": 10, "loop": false}},
    "body": {"shape": "circle", "radius": 10}, "seek": {"shape": "circle", "radius": 600},
    "hit": {"shape": "capsule", "radius": 12, "height": 20},
    "skins": {"gold": {"scene": "HeroOkGold", "sprite": "hero_ok_gold"}}})";

TEST(SceneDescriptions, ReadsFightersWithShapesAnimationsAndSkins) {
    SceneDescriptions d;
    d.read_heroes(std::string("{") + kGoodFighter + "}", "heroes.json");
    ASSERT_TRUE(d.problems().empty()) << d.problems().front();
    const FighterScene* ok = d.hero("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->skill, "ice_bolt");
    EXPECT_EQ(ok->hit.kind, SceneShape::Kind::Capsule);
    EXPECT_EQ(ok->hit.height, 20.0);
    ASSERT_NE(ok->animation("attack"), nullptr);
    // "attack" turns looping off itself; "idle" has no "loop" key and so shows that the default is
    // true.
    EXPECT_FALSE(ok->animation("attack")->loop);
    EXPECT_TRUE(ok->animation("idle")->loop);
    // 5 frames at 10 frames per second last 0.5 s.
    EXPECT_DOUBLE_EQ(ok->animation("attack")->length(), 0.5);
    EXPECT_EQ(ok->animation("die"), nullptr);
    ASSERT_EQ(ok->skins.count("gold"), 1u);
    EXPECT_EQ(ok->skins.at("gold").sprite, "hero_ok_gold");
    EXPECT_EQ(ok->skins.at("gold").hit.radius, 12.0);  // a skin is a new look, not a new body
    EXPECT_EQ(d.monster("ok"), nullptr);                  // each file fills its own kind
}

TEST(SceneDescriptions, BadEntryIsSkippedWithItsFileAndName) {
    struct Case {
        const char* entry;
        const char* problem;
    };
    // Each entry spoils one thing, in the order: not an object, a missing shape, a fractional
    // frame count, a zero radius, an unknown shape and an empty animation list. The "blob" body
    // has no radius either, yet the unknown shape is the one problem reported, so reading an entry
    // ends at its first fault.
    const Case cases[] = {
        {R"("bad": 3)", "not an object"},
        {R"("bad": {"scene": "S", "sprite": "s", "animations": {"idle": {"frames": 1, "fps": 1}},
            "body": {"shape": "circle", "radius": 1}, "seek": {"shape": "circle", "radius": 1}})", "no \"hit\""},
        {R"("bad": {"scene": "S", "sprite": "s", "animations": {"idle": {"frames": 2.5, "fps": 1}},
            "body": {"shape": "circle", "radius": 1}, "seek": {"shape": "circle", "radius": 1},
            "hit": {"shape": "circle", "radius": 1}})", "animation \"idle\": \"frames\" is not a whole number"},
        {R"("bad": {"scene": "S", "sprite": "s", "animations": {"idle": {"frames": 1, "fps": 1}},
            "body": {"shape": "circle", "radius": 1}, "seek": {"shape": "circle", "radius": 1},
            "hit": {"shape": "circle", "radius": 0}})", "\"hit\": the shape has no size"},
        {R"("bad": {"scene": "S", "sprite": "s", "animations": {"idle": {"frames": 1, "fps": 1}},
            "body": {"shape": "blob"}, "seek": {"shape": "circle", "radius": 1},
            "hit": {"shape": "circle", "radius": 1}})", "\"body\": unknown shape \"blob\""},
        {R"("bad": {"scene": "S", "sprite": "s", "animations": {},
            "body": {"shape": "circle", "radius": 1}, "seek": {"shape": "circle", "radius": 1},
            "hit": {"shape": "circle", "radius": 1}})", "\"animations\" lists none"},
    };
    for (const Case& c : cases) {
        // A new object for each case, because problems() keeps growing over several reads.
        SceneDescriptions d;
        d.read_monsters(std::string("{") + kGoodFighter + ", " + c.entry + "}", "scenes/monsters.json");
        ASSERT_EQ(d.problems().size(), 1u) << c.entry;
        EXPECT_EQ(d.problems()[0], std::string("scenes/monsters.json: entry \"bad\": ") + c.problem);
        EXPECT_EQ(d.monster("bad"), nullptr);
        EXPECT_NE(d.monster("ok"), nullptr) << "a bad neighbour cost the good entry";
    }
}

TEST(SceneDescriptions, ReadsBulletsAndRefusesFilesThatAreNoObject) {
    SceneDescriptions d;
    // The laser's "free_time" of -1 is accepted, while leaving the key out is a problem. "No
    // Timer" has no "settings" either and is not blamed for that, so those are optional.
    d.read_bullets(R"({"Laser Bullet": {"scene": "LaserBullet", "sprite": "laser", "kind": "LaserBullet",
        "hit": {"shape": "rectangle", "size": [1000, 16]}, "animations": {"shoot": {"frames": 4, "fps": 4}},
        "free_time": -1, "settings": {"shoot_time": 1.0}},
        "No Timer": {"scene": "S", "sprite": "s", "kind": "AreaBullet", "hit": {"shape": "circle", "radius": 9},
        "animations": {"explode": {"frames": 8, "fps": 16}}}})",
                   "bullets.json");
    ASSERT_EQ(d.problems().size(), 1u);
    EXPECT_EQ(d.problems()[0], "bullets.json: entry \"No Timer\": no \"free_time\"");
    const BulletScene* laser = d.bullet("Laser Bullet");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->hit.kind, SceneShape::Kind::Rectangle);
    // "size" is a pair, and its first number is the width along x.
    EXPECT_EQ(laser->hit.size_x, 1000.0);
    // The fallback of 0.0 differs from the 1.0 in the text, so a lost setting would fail here.
    EXPECT_EQ(laser->settings.value("shoot_time", 0.0), 1.0);

    SceneDescriptions broken;
    // Valid JSON of the wrong kind and text that does not parse end in the same message. Neither
    // read throws, and the problems stand in the order of the reads.
    broken.read_bullets("[1, 2]", "bullets.json");
    broken.read_heroes("{not json", "heroes.json");
    EXPECT_EQ(broken.problems(), (std::vector<std::string>{"bullets.json: not a JSON object of entries",
                                                           "heroes.json: not a JSON object of entries"}));
}

}  // namespace
}  // namespace game
