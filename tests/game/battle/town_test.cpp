#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/resources/scene_registry.hpp"
#include "engine/scene/y_sort_node.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/fighter_scenes.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/battle/trees.hpp"
#include "game/battle/wanderer.hpp"
#include "game/combat/character.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// The castle's town side: its ground, its tree groups and a wanderer for every owned hero, with
// the shipped hero scenes.
class TownTest : public fakes::ServicesTest {
protected:
    TownTest() {
        added = FighterScenes::register_all();
        castle = tree.root()->make_child<Castle>();
        run(0.1);
    }
    ~TownTest() override {
        for (const std::string& name : added) engine::scenes().remove(name);
    }
    void TearDown() override {
        log.warnings();  // the shipped tables' load reports
        fakes::ServicesTest::TearDown();
    }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) tree.step(1.0 / 60.0);
    }
    std::string hero(std::size_t i) const { return svc().heroes.HEROES.at(i).key; }
    void own(int n) {
        for (int i = 0; i < n; ++i) svc().heroes.add(hero(static_cast<std::size_t>(i)), 1, false);
    }
    bool shown(const std::string& key) const {
        const Wanderer* w = castle->wanderer(key);
        return w && w->character() && w->character()->is_visible();
    }

    std::vector<std::string> added;
    Castle* castle = nullptr;
};

TEST_F(TownTest, EveryOwnedHeroWandersOnTheGroundAndSurvivesTheFieldsClear) {
    own(3);
    castle->refresh_character();
    run(2.0);  // they join one after another
    const std::vector<std::string> keys = castle->wanderer_keys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), (std::set<std::string>{hero(0), hero(1), hero(2)}));
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        Character* c = castle->wanderer(key)->character();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->parent(), &castle->ground().layer());
        EXPECT_FALSE(c->is_in_group("character"));  // the battle's clear takes no wanderer
        EXPECT_EQ(dynamic_cast<Hero*>(c)->mode, Hero::WANDERER);
    }

    castle->clear();
    run(0.5);
    EXPECT_EQ(castle->wanderer_keys().size(), 3u);

    // A hero won later gets its wanderer at once; a rebuild makes one per owned hero again.
    svc().heroes.add(hero(3), 1, true);
    EXPECT_NE(castle->wanderer(hero(3)), nullptr);
    castle->refresh_character();
    run(3.0);
    EXPECT_EQ(castle->wanderer_keys().size(), 4u);
}

TEST_F(TownTest, AHeroPlacedForBattleLeavesTownAndComesBackWithTheView) {
    own(2);
    castle->refresh_character();
    run(2.0);
    ASSERT_TRUE(shown(hero(0)));
    castle->put_hero(svc().heroes.create_hero(hero(0)));
    run(1.0);
    EXPECT_FALSE(shown(hero(0)));
    EXPECT_TRUE(shown(hero(1)));
    castle->show_all_wanderers();
    EXPECT_TRUE(shown(hero(0)));
    EXPECT_TRUE(castle->hiding_wanderers.empty());

    castle->move_wanderers(true, {hero(1)});
    EXPECT_TRUE(svc().heroes.is_out(hero(1)));
    EXPECT_TRUE(castle->wanderer(hero(1))->out());
    castle->move_wanderers(false, {hero(1)});
    EXPECT_FALSE(svc().heroes.is_out(hero(1)));
}

TEST_F(TownTest, TheGroundRegrowsFromTheSeedAndTheTreesFollowTheCastleBuilding) {
    castle->change_tile_map(4242);
    EXPECT_EQ(castle->ground().last_seed(), GrassAndSand::noise_seed(4242));
    EXPECT_EQ(castle->tile_seed(), 4242);
    // The battlefield's far side is grass too, past the generated region.
    EXPECT_EQ(castle->ground().tile({GrassAndSand::NOISE_END.x + 5, 10}), GrassAndSand::GRASS_INDEX);

    auto visible_groups = [this] {
        int n = 0;
        for (const auto& child : castle->trees().children())
            n += static_cast<const engine::CanvasItem*>(child.get())->is_visible();
        return n;
    };
    EXPECT_EQ(visible_groups(), svc().building_boosts.level(BuildingBoosts::CASTLE));
    svc().building_boosts.boost_building(BuildingBoosts::CASTLE, 3);
    EXPECT_EQ(visible_groups(), 3);
}

}  // namespace
}  // namespace game
