// The shipped scene descriptions against the catalogues: every hero, minion, monster, boss and
// bullet pool key has one, with every animation its fighter or bullet plays and a hit shape.
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "engine/resources/resource_root.hpp"
#include "engine/resources/sprite_manifest.hpp"
#include "game/skills/scene_descriptions.hpp"
#include "game/skills/skill_factory.hpp"

namespace game {
namespace {

// Compares the shipped scene descriptions with the skill recipes and with tables of monster kinds
// and bullet pool keys written out in the tests. The descriptions are loaded once and shared by
// the suite through a static pointer. Most tests work in two steps: they look up each expected key
// and check its animations and shapes, then compare totals so that an extra scene fails too.
// Adding a hero, minion, monster or bullet therefore means updating the matching count or table
// here.
class ShippedScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scenes = new SceneDescriptions(SceneDescriptions::load()); }
    static void TearDownTestSuite() { delete scenes; }
    static SceneDescriptions* scenes;

    // Shared by the hero, minion and monster tests. It uses non-fatal checks, so one call reports
    // all the missing animations of a fighter, and the three shapes are required whatever names
    // are passed.
    static void expect_animations(const FighterScene& f, const std::vector<std::string>& names) {
        for (const auto& n : names) EXPECT_NE(f.animation(n), nullptr) << f.key << " has no \"" << n << "\"";
        EXPECT_FALSE(f.hit.empty()) << f.key;
        EXPECT_FALSE(f.body.empty()) << f.key;
        EXPECT_FALSE(f.seek.empty()) << f.key;
    }
};
SceneDescriptions* ShippedScenes::scenes = nullptr;

TEST_F(ShippedScenes, ReadWithoutProblems) {
    // The other tests do not look at problems(), so a load error may also show up there as a
    // missing scene; the cause is listed here.
    for (const auto& p : scenes->problems()) ADD_FAILURE() << p;
}

TEST_F(ShippedScenes, OneHeroPerHeroSkillWithEveryHeroAnimation) {
    std::set<std::string> hero_skills, described;
    // A recipe counts as a hero skill when it has boosts; the others are left out of the
    // comparison.
    for (const auto& [key, recipe] : SkillFactory::SKILLS())
        if (!recipe.boosts.empty()) hero_skills.insert(key);
    for (const auto& [key, hero] : scenes->heroes()) {
        // insert() reports false for a skill already in the set. Without this check a second hero
        // with the same skill would vanish in the set, and the comparison below would still hold.
        EXPECT_TRUE(described.insert(hero.skill).second) << hero.skill << " is cast by two heroes";
        expect_animations(hero, {"idle", "move", "attack", "super_attack", "holding", "die"});
    }
    // Fails both ways: for a hero skill that no hero casts, and for a hero whose skill is unknown
    // or has no boosts.
    EXPECT_EQ(described, hero_skills);
    EXPECT_EQ(scenes->heroes().size(), 19u);
}

TEST_F(ShippedScenes, EveryMinionTheSummonsCallHasOne) {
    std::set<std::string> kinds;
    // attribute() gives null for a recipe without "mobs", which is skipped. The value must hold a
    // list of strings, since std::get throws on another type. The set merges kinds that several
    // skills summon.
    for (const auto& [key, recipe] : SkillFactory::SKILLS())
        if (const auto* mobs = recipe.attribute("mobs"))
            for (const auto& k : std::get<std::vector<std::string>>(*mobs)) kinds.insert(k);
    // Fatal, so a changed number of summoned kinds stops the test before any scene is looked up.
    ASSERT_EQ(kinds.size(), 8u);
    for (const auto& k : kinds) {
        const FighterScene* m = scenes->minion(k);
        ASSERT_NE(m, nullptr) << k;
        expect_animations(*m, {"idle", "move", "attack", "die"});
    }
    // The kinds are distinct and each was found above, so equal sizes mean there is no minion
    // scene that no skill summons.
    EXPECT_EQ(scenes->minions().size(), kinds.size());
}

TEST_F(ShippedScenes, EveryMonsterAndBossWithTheAttacksItsSkillsPlay) {
    // The monster catalogue: kind -> the cast animations its skill rows name ("attack0", the
    // default, picks among those present, so "attack" is always needed).
    const std::vector<std::pair<std::string, std::vector<std::string>>> kinds = {
        {"slime", {}}, {"skeleton", {}}, {"crab", {}}, {"cobra", {}}, {"white_rabbit", {}}, {"black_rabbit", {}},
        {"long_tongue", {}}, {"dino_water", {}}, {"dino_fire", {}}, {"dino_wind", {}}, {"dino_earth", {}},
        {"dino_light", {}}, {"dino_dark", {}}, {"eye_ball", {}}, {"dark_mage", {}}, {"imp", {}}, {"loot_goblin", {}},
        {"boss_slime", {}}, {"boss_golem", {"attack2", "attack3"}}, {"boss_ghoul", {}}, {"boss_soul_slayer", {}},
        {"boss_cyclops", {"attack2"}}, {"boss_goblin_rider", {"attack2"}}, {"boss_greed", {"attack2", "attack3"}},
        {"boss_envy", {"attack2"}}, {"boss_wrath", {"attack2"}}, {"boss_sloth", {"attack2"}},
        {"boss_gluttony", {"attack2", "attack3"}}, {"boss_lust", {"attack2"}}, {"boss_pride", {"attack3"}},
        {"boss_maou", {"attack2"}}, {"boss_dragon", {"attack2", "attack3"}},
    };
    for (const auto& [kind, attacks] : kinds) {
        const FighterScene* m = scenes->monster(kind);
        ASSERT_NE(m, nullptr) << kind;
        std::vector<std::string> needed = {"idle", "move", "attack", "die"};
        // Adds the kind's own casts to the four common animations: boss_golem needs idle, move,
        // attack, die, attack2 and attack3, while slime, with an empty list, needs just the first
        // four.
        needed.insert(needed.end(), attacks.begin(), attacks.end());
        expect_animations(*m, needed);
    }
    // With all 32 listed kinds found, an equal size rules out a monster scene missing from the
    // table.
    EXPECT_EQ(scenes->monsters().size(), kinds.size());
    // The two skins of the catalogue.
    EXPECT_EQ(scenes->monster("skeleton")->skins.count("skeleton warrior"), 1u);
    // Both kinds are in the table, so the fatal check in the loop has already ruled out a null
    // monster here.
    EXPECT_EQ(scenes->monster("boss_slime")->skins.count("skeleton warrior"), 1u);
}

// In the table, "FakeBullet", "AreaBullet" and "SingleBullet" stand for families and accept
// several kinds; other names must match exactly. The animations are then chosen by the kind the
// scene really has, not by the one in the table.
TEST_F(ShippedScenes, EveryBulletPoolKeyWithItsKindAndAnimations) {
    // Pool key -> the kind (or the family of kinds) its placing skill relies on.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"Bullet", "NormalBullet"}, {"Ranged Bullet", "SingleBullet"}, {"Normal Aoe Bullet", "NormalBullet"},
        {"Ice Bullet", "IceBullet"}, {"Fire Bullet", "FireBullet"}, {"Bat Bullet", "BatBullet"},
        {"Gun Bullet", "SingleBullet"}, {"Dice Bullet", "DiceBullet"}, {"Dark Explosion", "AreaBullet"},
        {"Explosion", "AreaBullet"}, {"Lighting", "LinkBullet"}, {"Time Bullet", "TimeBullet"},
        {"Black Hole Bullet", "BlackHoleBullet"}, {"Wind Bullet", "WindBullet"}, {"Wind Bullet 2", "SingleBullet"},
        {"Earth Bullet", "EarthBullet"}, {"Water Bullet", "AreaBullet"}, {"Hammer Bullet", "AreaBullet"},
        {"Bell Bullet", "AreaBullet"}, {"Dark Ball Bullet", "SingleBullet"}, {"Dragon Laser Bullet", "LaserBullet"},
        {"Dragon Slash Bullet", "SingleBullet"}, {"Net Bullet", "SingleBullet"}, {"Banana Bullet", "AreaBullet"},
        {"Turtle Strike Bullet", "AreaBullet"}, {"Turtle Slow Bullet", "AreaBullet"},
        {"Beast Fire Bullet", "AreaBullet"}, {"Coin Bag Bullet", "SingleBullet"}, {"Laser Bullet", "LaserBullet"},
        {"Cyclops Stone", "SingleBullet"}, {"Cyclops Laser Bullet", "LaserBullet"}, {"Rabbit Bullet", "SingleBullet"},
        {"Rabbit Laser", "LaserBullet"}, {"Imp Bullet", "SingleBullet"}, {"Fox Bullet", "SingleBullet"},
        {"Car Bullet", "SingleBullet"}, {"Golem Bullet", "SingleBullet"}, {"Boss Area Bullet", "SingleBullet"},
        {"Fake Bullet", "FakeBullet"}, {"Bomb", "FakeBullet"}, {"Gift Box", "FakeBullet"},
        {"Gift Candy", "FakeBullet"}, {"Gift Candy Bar", "FakeBullet"}, {"Spear", "FakeBullet"},
    };
    // What each kind plays, by the class its root carries.
    const std::set<std::string> areas = {"AreaBullet", "EarthBullet", "TimeBullet", "WindBullet"};
    // The two sets share no kind: WindBullet is an area, WindBullet2 flies. They serve twice, to
    // accept a family member and to pick the animations it needs.
    const std::set<std::string> flying = {"SingleBullet", "BatBullet", "FireBullet", "IceBullet", "WindBullet2",
                                          "FakeBullet", "Bomb"};
    for (const auto& [key, kind] : keys) {
        const BulletScene* b = scenes->bullet(key);
        ASSERT_NE(b, nullptr) << key;
        EXPECT_FALSE(b->hit.empty()) << key;
        if (kind == "FakeBullet") {
            // Narrower than the flying family, which also contains these two kinds: a key listed
            // as FakeBullet may not be, say, a SingleBullet.
            EXPECT_TRUE(b->kind == "FakeBullet" || b->kind == "Bomb") << key << ": " << b->kind;
        } else if (kind == "AreaBullet") {
            EXPECT_TRUE(areas.contains(b->kind)) << key << ": " << b->kind;
        } else if (kind == "SingleBullet") {
            EXPECT_TRUE(flying.contains(b->kind)) << key << ": " << b->kind;
        } else if (!kind.empty()) {
            // Exact match, for kinds such as IceBullet, LinkBullet or LaserBullet.
            EXPECT_EQ(b->kind, kind) << key;
        }
        // Records a failure and carries on, so code that reads an animation afterwards has to test
        // the pointer again.
        auto needs = [&](const char* anim) { EXPECT_NE(b->animation(anim), nullptr) << key << " has no " << anim; };
        if (areas.contains(b->kind)) {
            // An area lives for its explosion, unless it drifts (then it holds).
            const bool drifts = b->kind == "WindBullet" || !b->settings.value("free_on_animation_over", true);
            // WindBullet counts as drifting whatever its settings say. Another area drifts only if
            // free_on_animation_over is false; when the setting is absent it reads as true, and
            // "explode" is needed.
            needs(drifts ? "holding" : "explode");
            if (!drifts && b->animation("explode")) {
                // The explosion sets how long the area lives, so a zero length would leave it no
                // time.
                EXPECT_GT(b->animation("explode")->length(), 0.0) << key;
            }
        } else if (b->kind == "LaserBullet") {
            needs("shoot");
            // A missing shoot_time reads as 0.0 and fails like a zero one.
            EXPECT_GT(b->settings.value("shoot_time", 0.0), 0.0) << key;
        } else if (b->kind == "DiceBullet") {
            needs("roll");
            needs("face");
            if (b->animation("face")) {
                EXPECT_EQ(b->animation("face")->frames, 6) << "a die has six faces";
            }
        } else if (b->kind == "BatBullet") {
            // BatBullet is also in the flying set, so its branch has to come before that one;
            // otherwise "attaching" would go unchecked.
            needs("fly");
            needs("attaching");
        } else if (flying.contains(b->kind)) {
            // Kinds that reach no branch, such as NormalBullet, LinkBullet and BlackHoleBullet,
            // are checked for kind and hit shape alone.
            needs("fly");
        }
    }
    // All 44 distinct keys were found above, so an equal size means no bullet scene lacks a row in
    // the table.
    EXPECT_EQ(scenes->bullets().size(), keys.size());
}

TEST_F(ShippedScenes, EverySpriteIsASheetOfTheArtManifest) {
    // This test alone needs the manifest, so it loads its own copy instead of sharing one through
    // the fixture.
    const auto manifest = engine::SpriteManifest::load(engine::resource_path("art/manifest.csv"));
    auto check = [&](const std::string& owner, const std::string& sprite) {
        EXPECT_NE(manifest.find(sprite), nullptr) << owner << ": no sheet \"" << sprite << "\"";
    };
    for (const auto* group : {&scenes->heroes(), &scenes->minions(), &scenes->monsters()})
        for (const auto& [key, f] : *group) {
            check(key, f.sprite);
            // Skins name their own sheets, so the base sprite being present says nothing about
            // them; failures carry the skin's own key.
            for (const auto& [skin, look] : f.skins) check(look.key, look.sprite);
        }
    for (const auto& [key, b] : scenes->bullets()) check(key, b.sprite);
}

}  // namespace
}  // namespace game
