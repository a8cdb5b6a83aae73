#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/scene_registry.hpp"
#include "engine/scene/node2d.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/fighter_scenes.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "tests/fakes/fake_castle.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A battlefield with the shipped fighters and bullets: a castle with its two seek areas and
// hero row, the battle holder for bullets, and one hero placed as the battle scene places it.
class FieldHeroTest : public fakes::ServicesTest, public ::testing::WithParamInterface<const char*> {
protected:
    FieldHeroTest() {
        svc().heroes.init();
        // The registry outlives the test: what is added here goes again afterwards.
        added = FighterScenes::register_all();
        castle = tree.root()->make_child<fakes::FakeCastle>();
        svc().global.misc_holder = tree.root()->make_child<engine::Node2D>("MiscHolder");
    }
    ~FieldHeroTest() override {
        for (const std::string& name : added) engine::scenes().remove(name);
    }

    Hero* place_hero(const std::string& key) {
        svc().heroes.add(key, 1, false);
        std::unique_ptr<Hero> h = svc().heroes.create_hero(key);
        EXPECT_TRUE(h) << key;
        if (!h) return nullptr;
        Hero* hero = h.get();
        castle->put_hero(std::move(h));
        svc().global.in_battle = true;
        return hero;
    }

    // A slime standing still at `at`, tough enough to outlast the test.
    Monster* monster(engine::Vec2 at) {
        auto m = engine::scenes().make_as<Monster>(std::string(Monsters::MONSTERS().front().scene));
        EXPECT_TRUE(m);
        if (!m) return nullptr;
        Monster* mon = m.get();
        mon->character_key = "slime";
        mon->moveable = false;
        auto s = std::make_unique<Status>(1.0, 1.0e6);
        s->set_type(C::TYPE::MONSTER);
        s->parent_type = "enemy";
        s->character_key = "slime";
        mon->set_status(std::move(s));
        mon->seek_range = castle->seek_range("enemy");
        tree.root()->add_child(std::move(m));
        mon->init_and_start();
        mon->set_global_position(at);
        return mon;
    }

    fakes::FakeCastle* castle = nullptr;
    std::vector<std::string> added;
};

// A field hero walks up to the monster it found and hits it, while the portals keep sending
// more monsters onto the far side of the field. Each newcomer enters the side's shared seek
// area; that must neither take the hero's target away nor cut its swing short.
TEST_P(FieldHeroTest, HitsTheMonsterInReachWhileMoreArrive) {
    Hero* hero = place_hero(GetParam());
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->battle_field);
    Monster* foe = monster(hero->global_position() + engine::Vec2{90.0f, 0.0f});
    ASSERT_NE(foe, nullptr);
    const double full = foe->status->hp();

    std::vector<Monster*> others;
    for (int i = 0; i < 15 * 60; ++i) {
        // One more every second, out at the portals.
        if (i % 60 == 30) others.push_back(monster({880.0f, 100.0f + 25.0f * static_cast<float>(others.size())}));
        tree.step(kFrame);
    }
    EXPECT_LT(foe->status->hp(), full);
    EXPECT_EQ(hero->current_enemy.get(), &foe->hit_range());
    for (const Monster* o : others) EXPECT_DOUBLE_EQ(o->status->hp(), o->status->max_hp_r());
}

INSTANTIATE_TEST_SUITE_P(MeleeHeroes, FieldHeroTest, ::testing::Values("Jester", "Barbarian", "Paladin"));

}  // namespace
}  // namespace game
