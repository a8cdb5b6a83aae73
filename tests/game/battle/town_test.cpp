#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/resources/scene_registry.hpp"
#include "engine/scene/y_sort_node.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/fighter_scenes.hpp"
#include "engine/i18n/translations.hpp"
#include "game/battle/grass_and_sand.hpp"
#include "game/battle/portal.hpp"
#include "game/battle/portal_gate.hpp"
#include "game/battle/oval.hpp"
#include "game/battle/weather.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/constants.hpp"
#include "game/progression/building_node.hpp"
#include "game/wishpool/wish_pool.hpp"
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

TEST_F(TownTest, WanderersWalkAroundTheBuildingsThePoolAndTheCastle) {
    run(0.2);  // the walking area is built a physics frame after the ground enters
    GrassAndSand& ground = castle->ground();
    ASSERT_TRUE(ground.navigation_ready());
    std::vector<engine::Rect2> blocked = ground.obstacles();
    ASSERT_EQ(blocked.size(), castle->building_nodes().size() + 2);  // and the pool and the wall
    for (const engine::Rect2& r : blocked) EXPECT_FALSE(ground.walkable(r.center()));
    // Across the town from the far left to the castle's gate and back: no step of the path
    // crosses a building's picture.
    const std::vector<engine::Vec2> path = ground.create_path({-1000.0f, 330.0f}, {-200.0f, 480.0f});
    ASSERT_GE(path.size(), 2u);
    for (std::size_t i = 1; i < path.size(); ++i)
        for (int k = 0; k <= 20; ++k) {
            const engine::Vec2 p = path[i - 1] + (path[i] - path[i - 1]) * (static_cast<float>(k) / 20.0f);
            for (const engine::Rect2& r : blocked) EXPECT_FALSE(r.has_point(p)) << p.x << "," << p.y;
        }
    // Where new wanderers come in is open ground.
    EXPECT_TRUE(ground.walkable(ground.origin));
}

TEST_F(TownTest, TheTownHoldsItsBuildingsPoolLogoAndPortalRings) {
    std::set<std::string> keys;
    for (BuildingNode* b : castle->building_nodes()) {
        keys.insert(b->building_name);
        EXPECT_TRUE(b->is_in_group(BuildingNode::GROUP));
    }
    EXPECT_EQ(keys.size(), BuildingBoosts::BUILDINGS().size());
    // Every building's press reaches the castle; not while the view moves.
    std::vector<std::string> pressed;
    castle->building_pressed.connect([&](const std::string& k) { pressed.push_back(k); });
    castle->building_node("Tavern")->press();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Tavern"}));
    castle->move_camera(false, 1.0);
    castle->building_node("Well")->press();
    EXPECT_EQ(pressed.size(), 1u);
    run(1.2);
    castle->building_node("Well")->press();
    EXPECT_EQ(pressed.size(), 2u);

    // The pool stands among the first trees: hidden, and deaf to the pointer, until they grow.
    WishPool* pool = castle->wish_pool.get();
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->is_visible_in_tree());
    EXPECT_FALSE(pool->contains_point(pool->global_position()));
    svc().building_boosts.boost_building(BuildingBoosts::CASTLE, 1);
    EXPECT_TRUE(pool->is_visible_in_tree());
    EXPECT_TRUE(pool->contains_point(pool->global_position()));

    for (int i = 0; i < castle->portal_count(); ++i) {
        EXPECT_EQ(castle->portal_gate(i).parent(), castle->portal(i).parent());
        EXPECT_NEAR(castle->portal_gate(i).position().x, castle->portal(i).position().x, 0.01f);
    }
}

TEST_F(TownTest, TownHeroesTalkOfThemselvesTheTimeOfDayAndTheSeasonButNotInBattle) {
    ASSERT_TRUE(engine::translations()
                    .load_csv_text("keys,en\nSMALL_TALK_1,{name}: a fine {time} this {season}!\nMORNING,morning\n"
                                   "EVENING,evening\nSPRING,spring\nSUMMER,summer\nAUTUMN,autumn\nWINTER,winter\n",
                                   "talk.csv")
                    .ok());
    const std::string key = hero(0);
    svc().weather.is_day = true;
    std::string season = svc().all_boosts.season_text();
    for (char& c : season) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(castle->small_talk(key, "SMALL_TALK_1"),
              svc().heroes.show_name(key) + ": a fine morning this " + season + "!");
    svc().weather.is_day = false;
    EXPECT_NE(castle->small_talk(key, "SMALL_TALK_1").find("evening"), std::string::npos);

    own(1);
    castle->refresh_character();
    run(1.0);
    Character* c = castle->wanderer(key)->character();
    ASSERT_NE(c, nullptr);
    // A drag always gives a hint; otherwise the line is a hint or the hero's small talk.
    castle->say(*c, true);
    std::set<std::string> hints;
    for (std::string_view h : C::HINTS) hints.insert(engine::tr(h));
    EXPECT_TRUE(hints.count(c->bubble_text())) << c->bubble_text();
    std::set<std::string> lines;
    for (std::string_view t : Castle::TALK) lines.insert(castle->small_talk(key, t));
    for (const std::string& t : svc().heroes.special_talk(key)) lines.insert(castle->small_talk(key, t));
    for (int i = 0; i < 40; ++i) {
        castle->say(*c, false);
        EXPECT_TRUE(hints.count(c->bubble_text()) || lines.count(c->bubble_text())) << c->bubble_text();
    }
    svc().global.in_battle = true;
    const std::string before = c->bubble_text();
    for (int i = 0; i < 10; ++i) castle->say(*c, true);
    EXPECT_EQ(c->bubble_text(), before);
    svc().global.in_battle = false;

    // A hero away on a task keeps quiet when the speech timer draws it.
    castle->move_wanderers(true, {key});
    const std::string away = c->bubble_text();
    for (int i = 0; i < 200; ++i) castle->on_speech_timer();
    EXPECT_EQ(c->bubble_text(), away);
    engine::translations().clear();
}

TEST_F(TownTest, FightersStandOnTheirShadows) {
    own(1);
    castle->refresh_character();
    run(1.0);
    Character* c = castle->wanderer(hero(0))->character();
    ASSERT_NE(c, nullptr);
    c->init_and_start();
    ASSERT_NE(c->oval(), nullptr);
    EXPECT_EQ(c->oval()->parent(), c);
    // The shadow lies at the figure's feet, below its centre, and as wide as the figure.
    EXPECT_GT(c->oval()->position().y, 0.0f);
    EXPECT_GT(c->oval()->scale().x * Oval::WIDTH, 8.0f);
}

}  // namespace
}  // namespace game
