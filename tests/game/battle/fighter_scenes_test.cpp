/*
 * Runs the shipped fighter scenes through the scene registry and checks what comes out of it. The
 * tests call FighterScenes::register_all and then build scenes by name, or ask missing_sprite
 * about a single description. The registry is shared by the whole process, so the fixture keeps
 * the names that entered it in two lists and its destructor takes them out again. A test that
 * wants a name occupied has to add it before the catalogues are registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/scene_registry.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/fighter_scenes.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/boss_dragon.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/mobs.hpp"
#include "game/combat/monster.hpp"
#include "game/services.hpp"
#include "game/skills/scene_descriptions.hpp"

namespace game {
namespace {

class FighterScenesTest : public fakes::ServicesTest {
protected:
    ~FighterScenesTest() override {
        for (const std::string& name : added) engine::scenes().remove(name);
        for (const std::string& name : stand_ins) engine::scenes().remove(name);
    }
    // Registers the catalogues, remembering what to take out again: the registry outlives the test.
    void register_all() {
        // The list is replaced, not extended. A second call through this helper would return an
        // empty list and the destructor would then leave the first batch registered, which is why
        // the repeat further down calls FighterScenes directly.
        added = FighterScenes::register_all();
    }
    std::unique_ptr<Character> make(const std::string& scene) {
        return engine::scenes().make_as<Character>(scene);
    }
    // Names from register_all, and names a test added by hand; register_all doesn't report the
    // latter.
    std::vector<std::string> added, stand_ins;
};

TEST_F(FighterScenesTest, EveryCatalogueFighterIsItsShippedSceneWithFramesAndAHitShape) {
    register_all();
    EXPECT_TRUE(log.errors().empty());  // every shipped kind has a description and its art

    std::vector<std::string> scenes;
    for (const Heroes::HeroRow& row : svc().heroes.HEROES) scenes.push_back(row.scene);
    for (const Monsters::Catalogue* cat :
         {&Monsters::MONSTERS(), &Monsters::RARE_MONSTERS(), &Monsters::BOSSES(), &Monsters::RARE_BOSSES()})
        for (const Monsters::Entry& e : *cat) {
            scenes.emplace_back(e.scene);
            for (const Monsters::Skin& skin : e.skins) scenes.emplace_back(skin.scene);
        }
    for (const Mobs::Row& row : Mobs::MOBS()) scenes.emplace_back(row.scene);
    // Guards against a loop that passes because it had nothing to check. Rows without a scene
    // count here too, though the loop skips them.
    ASSERT_GT(scenes.size(), 20u);
    for (const std::string& name : scenes) {
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        std::unique_ptr<Character> c = make(name);
        ASSERT_NE(c, nullptr);
        const auto frames = c->sprite().sprite_frames();
        ASSERT_NE(frames, nullptr);
        EXPECT_NE(frames->find("idle"), nullptr);
        EXPECT_NE(c->hit_range().shape(), nullptr);
    }
    // The classes follow the catalogue: heroes are heroes, the dragon its own boss class.
    EXPECT_NE(dynamic_cast<Hero*>(make(svc().heroes.HEROES.front().scene).get()), nullptr);
    for (const Monsters::Entry& e : Monsters::BOSSES())
        if (e.key == "boss_dragon") {
            EXPECT_NE(dynamic_cast<BossDragon*>(make(std::string(e.scene)).get()), nullptr);
        }
}

TEST_F(FighterScenesTest, ASceneAlreadyRegisteredIsLeftAsItIs) {
    const std::string taken = svc().heroes.HEROES.front().scene;
    // Has to come before register_all, so that the name is already taken when the catalogues reach
    // it.
    ASSERT_TRUE(engine::scenes().add(taken, [] { return std::make_unique<Hero>(); }));
    stand_ins.push_back(taken);
    register_all();
    EXPECT_EQ(std::count(added.begin(), added.end(), taken), 0);
    // A bare Hero has no frames, while a shipped fighter has them, so a null here tells the two
    // apart.
    EXPECT_EQ(make(taken)->sprite().sprite_frames(), nullptr);  // still the stand-in
    EXPECT_TRUE(FighterScenes::register_all().empty());          // a second pass adds nothing
}

TEST_F(FighterScenesTest, ASheetMissingFromTheArtIsNamed) {
    FighterScene scene;
    scene.scene = "GhostScene";
    scene.sprite = "no_such_sheet";
    // The message must carry both names, the sheet that was looked for and the scene that wanted
    // it.
    const std::string problem = FighterScenes::missing_sprite(scene);
    EXPECT_NE(problem.find("no_such_sheet"), std::string::npos);
    EXPECT_NE(problem.find("GhostScene"), std::string::npos);

    const FighterScene* shipped = FighterFrames::descriptions().hero(svc().heroes.HEROES.front().key);
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(FighterScenes::missing_sprite(*shipped), "");
}

}  // namespace
}  // namespace game
