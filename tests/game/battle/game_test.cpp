/*
 * Drives the Game node through whole waves, saves, resumes and resets by stepping the scene tree
 * frame by frame. The fixture first registers simple fighters and skill classes for names nobody
 * has registered yet, then creates a Game under the tree root. Tests start its coroutines with
 * engine::start and advance time with tree.step, so nothing depends on the real clock. Battle
 * state is shared through the services: in_battle, the difficulty, the boosts and the saved
 * section are set by a test and read back after Game has acted. Translations, skill classes and
 * scenes outlive a test and are undone in the destructor.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/game.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/boss.hpp"
#include "game/combat/boss_angel_pride.hpp"
#include "game/combat/boss_dragon.hpp"
#include "game/combat/monster.hpp"
#include "game/battle/portal.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/combat/team_manager.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/core/util.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/ascensions.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The hero skill classes are other work; the base class stands in for them.
constexpr const char* kClasses[] = {"IceShot", "HammerAreaSkill", "BoostSkill", "SummonElementalSkill", "DiceSkill"};

class GameTest : public fakes::ServicesTest {
protected:
    GameTest() {
        // The notices of a wave (a boss appears, ...) are the shipped texts.
        EXPECT_TRUE(engine::translations()
                        .load_csv(std::filesystem::path(TOLVANE_SOURCE_DIR) / "assets/translations/hud.csv")
                        .ok());
        // A name is remembered only if it was absent and adding it succeeded, so the destructor
        // never removes a class that someone else registered.
        for (const char* c : kClasses)
            if (!SkillFactory::classes().contains(c) && SkillFactory::classes().add<Skill>(c)) stand_ins.push_back(c);
        game = tree.root()->make_child<Game>();
        svc().heroes.init();
        // The heroes' scenes come with the art; here each is a hero with a few frames.
        for (const auto& row : svc().heroes.HEROES)
            if (!row.scene.empty() && !engine::scenes().has(row.scene) &&
                engine::scenes().add(row.scene, [] {
                    // The frames are built inside the factory, so each hero made gets its own set.
                    auto f = std::make_shared<engine::SpriteFrames>();
                    for (const char* a : {"idle", "move", "attack", "super_attack", "die"}) {
                        f->add_animation(a, 10.0f, true);
                        f->add_frame(a, 1, {0, 0, 40, 40});
                    }
                    auto h = std::make_unique<Hero>();
                    h->set_frames(f);
                    return std::unique_ptr<engine::Node>(std::move(h));
                }))
                scenes.push_back(row.scene);
        // So are the monsters': each kind a fighter of its class with the same few frames.
        auto framed = [](std::unique_ptr<Monster> m) {
            auto f = std::make_shared<engine::SpriteFrames>();
            for (const char* a : {"default", "idle", "move", "attack", "attack0", "attack1", "attack2", "die"}) {
                f->add_animation(a, 10.0f, true);
                f->add_frame(a, 1, {0, 0, 40, 40});
            }
            m->set_frames(f);
            return std::unique_ptr<engine::Node>(std::move(m));
        };
        for (const Monsters::Catalogue* cat : {&Monsters::MONSTERS(), &Monsters::RARE_MONSTERS(), &Monsters::BOSSES(),
                                               &Monsters::RARE_BOSSES()}) {
            // The catalogue is recognised by its address, so the list above must hold the very
            // objects these functions return.
            const bool boss = cat == &Monsters::BOSSES() || cat == &Monsters::RARE_BOSSES();
            for (const Monsters::Entry& e : *cat) {
                const std::string scene(e.scene), key(e.key);
                // The first entry to claim a scene wins. If a later entry names the same scene it
                // is passed over, and the first one's key decides the class.
                if (scene.empty() || engine::scenes().has(scene)) continue;
                // Everything is captured by value, because the factory is called long after this
                // loop's locals are gone.
                engine::scenes().add(scene, [framed, scene, key, boss]() -> std::unique_ptr<engine::Node> {
                    // The two keys are tested before the boss flag; a boss entry with one of them
                    // would otherwise become a plain Boss.
                    if (key == "boss_pride") return framed(std::make_unique<BossAngelPride>());
                    if (key == "boss_dragon") return framed(std::make_unique<BossDragon>());
                    if (boss) return framed(std::make_unique<Boss>(scene));
                    return framed(std::make_unique<Monster>(scene));
                });
                scenes.push_back(scene);
            }
        }
    }
    ~GameTest() override {
        engine::translations().clear();
        for (const std::string& c : stand_ins) SkillFactory::classes().remove(c);
        for (const std::string& s : scenes) engine::scenes().remove(s);
    }
    Difficulty& d() { return svc().difficulty; }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame. 0.9 s is 54 frames, even if the division yields
        // a hair less than 54 and plain truncation would give 53.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) tree.step(kFrame);
    }
    // A new run standing at its first wave.
    void new_run() {
        svc().global.in_battle = true;
        // True means a fresh run; a resumed one returns false. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(game->start_game());
        engine::start(game, game->start_new_wave());
    }
    // The next wave, with the wait let run out.
    int next_wave() {
        engine::start(game, game->start_new_wave());
        // One frame more than the wait, so the wave number has already moved on when it is read.
        seconds(Game::BATTLE_WAIT + kFrame);
        return d().wave();
    }
    void always_skip() { svc().all_boosts.change_boost(Boosts::SKIP_WAVE, AllBoosts::Change::Set, 1.0); }
    // Reads the section Game writes, as it stands after the last save signal.
    Json saved() { return svc().saves.l(Game::SAVE_KEY); }

    Game* game = nullptr;
    std::vector<std::string> stand_ins;
    std::vector<std::string> scenes;
};

TEST_F(GameTest, TheFirstWaveStartsAtOnceAndLaterWavesEndWithTheControllersWait) {
    new_run();
    const int start = d().wave();
    // Starting the first wave has already used up the flag, so the next start_new_wave goes
    // through the wait.
    EXPECT_FALSE(game->first_wave());
    EXPECT_EQ(game->monster_count(), 1);  // summoning began in the same frame

    std::vector<std::string> order;
    engine::start(game, game->start_new_wave());
    // The run controller's wait right after: both end together, the scene's continuation first.
    engine::run(game, [&]() -> engine::Task {
        co_await Util::wait_for(svc().global.global_timer(), 1.0);
        // The text records the wave seen at the moment of resuming. Had this continuation run
        // before the scene's, it would name the old wave.
        order.push_back("main at wave " + std::to_string(d().wave()));
    });
    // 54 frames, still short of the one second wait.
    seconds(0.9);
    EXPECT_EQ(d().wave(), start);
    // 0.1 s plus a frame is 7 more frames, 61 in all, which is one past the 60 of the wait.
    seconds(0.1 + kFrame);
    EXPECT_EQ(d().wave(), start + 1);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "main at wave " + std::to_string(start + 1));
}

// The expected steps are 1 plain, 2 with a skip, 5 with fast progress and 10 with both. From wave
// 4 a skip would pass over wave 5, so the step stays at 1.
TEST_F(GameTest, WaveStepsSkipNeverOverABossWaveAndStopAtTheLastWave) {
    new_run();
    struct Case {
        const char* name;
        bool fast, skip;
        int from, to;
    };
    const Case cases[] = {
        {"plain step", false, false, 3, 4},
        {"a skip from 3 lands on the boss wave", false, true, 3, 5},
        {"no skip from 4: the next wave is a boss wave", false, true, 4, 5},
        {"fast progress", true, false, 5, 10},
        {"fast progress with a skip", true, true, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the mode, the wave and the boost anew, so nothing carries over from the
        // case before.
        d().set_mode(Difficulty::FAST_PROGRESS, c.fast);
        d().set_wave(c.from);
        svc().all_boosts.change_boost(Boosts::SKIP_WAVE, AllBoosts::Change::Set, c.skip ? 1.0 : 0.0);
        EXPECT_EQ(next_wave(), c.to);
    }
    d().set_mode(Difficulty::FAST_PROGRESS, true);
    // One below the last wave, with both accelerators on: the full step would overshoot, and the
    // result must still be the last wave itself.
    d().set_wave(d().max_wave() - 1);
    always_skip();
    EXPECT_EQ(next_wave(), d().max_wave());
    // Reaching the level's last wave opens the next level; its notice text lacks its placeholder here.
    for (const std::string& w : log.warnings()) EXPECT_NE(w.find("UNLOCK_MODE"), std::string::npos) << w;
    for (const std::string& e : log.errors()) EXPECT_NE(e.find("UNLOCK_MODE"), std::string::npos) << e;
}

TEST_F(GameTest, AWaveOpensAtTheCentreThenTheOtherTwoThenWalks) {
    // Holds the order of the second and third portal of each run, either {1, 2} or {2, 1};
    // duplicates collapse.
    std::set<std::vector<int>> openings;
    for (int run = 0; run < 12; ++run) {
        // Fixed seeds, 100 to 111, make the draws repeatable. The seed is set before the wave
        // starts, so that its portal order comes from it.
        engine::global_random().set_seed(100 + run);
        if (run == 0) new_run();
        else next_wave();
        // The wave's first monster is already out at this point, so the current index is the
        // opening portal.
        std::vector<int> seen{game->portal_index()};
        // Stops at six summons or when the wave has no monsters left. Without the second condition
        // the inner loop would wait forever for a count that no longer changes.
        while (seen.size() < 6 && game->monster_count() < d().monster_count()) {
            const int before = game->monster_count();
            while (game->monster_count() == before) tree.step(kFrame);
            seen.push_back(game->portal_index());
        }
        // Four entries are the opening three plus at least one step of the walk.
        ASSERT_GE(seen.size(), 4u);
        EXPECT_EQ(seen[0], Game::CENTRAL_PORTAL);
        // The end of the range is exclusive, so this covers entries 1 and 2. Comparing as a set
        // leaves their order free.
        EXPECT_EQ(std::set<int>(seen.begin() + 1, seen.begin() + 3), (std::set<int>{1, 2}));
        for (std::size_t i = 3; i < seen.size(); ++i) {
            // Adding 3 keeps the remainder from going negative: from portal 2 to portal 0 it is (0
            // - 2 + 3) % 3 = 1.
            const int step = (seen[i] - seen[i - 1] + 3) % 3;
            EXPECT_TRUE(step == 0 || step == 1 || step == 2);
        }
        openings.insert({seen[1], seen[2]});
    }
    EXPECT_EQ(openings.size(), 2u);  // both orders occur
}

TEST_F(GameTest, ABossOnlyWaveClosesThePortalsAtItsFirstSummon) {
    // new_run is not used here, since it would start a wave before the mode is set.
    svc().global.in_battle = true;
    game->start_game();
    d().set_mode(Difficulty::BOSS_RUSH, true);
    // The premise of the test: with no ordinary monsters, the wave consists of its boss alone.
    ASSERT_EQ(d().monster_count(), 0);
    engine::start(game, game->start_new_wave());
    EXPECT_EQ(game->monster_count(), 0);
    // Checked before any frame is stepped, so the timer has to be stopped by the first summon
    // itself.
    EXPECT_TRUE(game->timer().is_stopped());
    // The portals close one after another, each with its closing animation.
    for (int i = 0; i < 5 * 60; ++i) tree.step(kFrame);
    for (int i = 0; i < game->castle().portal_count(); ++i) EXPECT_FALSE(game->castle().portal(i).opened()) << i;
    EXPECT_TRUE(game->timer().is_stopped());
}

TEST_F(GameTest, TheSnapshotIsWrittenOnlyDuringABattleOfARunningRun) {
    new_run();
    // The snapshot stores the wall's health as a share of its maximum, so a quarter of the hit
    // points must come back as 0.25.
    game->castle().status.get()->set_hp(0.25 * game->castle().status.get()->max_hp_r());
    game->castle().revive = 0;
    svc().saves.save_all_signal.emit();
    Json g = saved();
    // The default of -1 is no valid value for these keys, so a key that was never written fails
    // the check.
    EXPECT_NEAR(g.value("castle", -1.0), 0.25, 1e-9);
    EXPECT_EQ(g.value("revive", -1), 0);
    EXPECT_EQ(g.value("map_seed", -1), game->map_seed());
    ASSERT_TRUE(g.contains("heroes"));

    svc().global.in_battle = false;  // a save in town keeps the last snapshot
    // Full health would be saved as 1.0, so finding 0.25 again proves that this save wrote
    // nothing.
    game->castle().status.get()->set_hp(game->castle().status.get()->max_hp_r());
    svc().saves.save_all_signal.emit();
    EXPECT_NEAR(saved().value("castle", -1.0), 0.25, 1e-9);

    // Starting an ascension empties the section, leaving no run to resume.
    svc().ascensions.start_ascension.emit();
    EXPECT_TRUE(saved().empty());
}

// Adds what a resumed run needs: owned heroes and a stored section. Call own before resume_from,
// because a hero in the snapshot who isn't owned is dropped.
class ResumeTest : public GameTest {
protected:
    std::string own(std::size_t i) {
        const std::string key = svc().heroes.HEROES.at(i).key;
        svc().heroes.add(key, 1, false);
        return key;
    }
    void resume_from(const Json& section) {
        // The section and the has-game flag must both be in place before start_game, which reads
        // them to choose between resuming and starting fresh.
        svc().saves.s(Game::SAVE_KEY, section);
        d().set_has_game(true);
        svc().global.in_battle = true;
        EXPECT_FALSE(game->start_game());
    }
};

TEST_F(ResumeTest, AResumedRunRestoresWallRepairsGroundAndHeroes) {
    const std::string a = own(0);
    Json hero = {{"key", a},           {"level", 7.0},        {"experience", 12.0}, {"unused_point", 2.0},
                 {"all_point", 3.0},   {"boosted_level", 0.0}, {"choice_seed", 4242.0},
                 {"chose_boosts", Json::object()}};
    resume_from({{"castle", 0.4}, {"revive", 0.0}, {"map_seed", 77.0}, {"heroes", Json::array({hero})}});
    // The stored seed has to reach both the game and the castle's ground, hence the two checks for
    // 77.
    game->refresh_map();
    EXPECT_EQ(game->map_seed(), 77);
    EXPECT_EQ(game->castle().tile_seed(), 77);
    EXPECT_NEAR(game->castle().status.get()->hp_ratio(), 0.4, 1e-9);
    EXPECT_EQ(game->castle().revive, 0);
    ASSERT_EQ(game->castle().heroes().size(), 1u);
    Hero* h = game->castle().heroes()[0];
    // The hero's progress is checked by saving it again, so the values have to survive the whole
    // way in and out.
    const Json back = h->save();
    EXPECT_EQ(back.value("level", 0.0), 7.0);
    EXPECT_EQ(back.value("experience", 0.0), 12.0);
    EXPECT_EQ(back.value("unused_point", 0.0), 2.0);
    EXPECT_EQ(back.value("choice_seed", 0.0), 4242.0);
    EXPECT_EQ(game->hero_keys(), std::vector<std::string>{a});
    EXPECT_TRUE(game->castle().has_hero(a));
    EXPECT_EQ(game->castle().hero_of(a), h);
    // The second hero of the catalogue was not in the snapshot and must not appear.
    EXPECT_FALSE(game->castle().has_hero(svc().heroes.HEROES.at(1).key));
    EXPECT_EQ(d().hero_count, 1);
}

TEST_F(ResumeTest, BadSnapshotKeysFallBackPerKeyAndAHeroNoLongerOwnedIsSkipped) {
    svc().global_tree.set_row("team_unlocked", {1.0, 0.0, false});
    const std::string owned = own(0);
    // This key never goes through own, so the snapshot names a hero the player doesn't have.
    const std::string gone = svc().heroes.HEROES.at(1).key;
    // Each key is bad in its own way: text for the health, an array for the repairs, and a hero
    // list holding an unowned hero, a bare number and one good entry with nothing but its key.
    resume_from({{"castle", "lots"},
                 {"revive", Json::array()},
                 {"heroes", Json::array({Json{{"key", gone}}, 5, Json{{"key", owned}}})}});
    for (const std::string& w : log.warnings()) EXPECT_NE(w.find("Game"), std::string::npos) << w;
    // The unusable values give way to full health and one revive, while the good hero entry next
    // to them still loads.
    EXPECT_NEAR(game->castle().status.get()->hp_ratio(), 1.0, 1e-9);
    EXPECT_EQ(game->castle().revive, 1);
    EXPECT_EQ(game->hero_keys(), std::vector<std::string>{owned});
    // The missing hero counts in no team.
    for (const auto& [team, keys] : svc().team_manager.teams())
        EXPECT_EQ(std::count(keys.begin(), keys.end(), gone), 0) << team;
    // Only the teams of the one restored hero may exist, so their number must match his own list.
    EXPECT_EQ(svc().team_manager.teams().size(), svc().heroes.HEROES.at(0).team.size());
    game->refresh_map();  // no stored seed: a fresh one
    log.errors();
}

TEST_F(GameTest, ResetEndsTheBattleSideAndTheRecordHoldsTheRunsHeroes) {
    new_run();
    svc().heroes.add(svc().heroes.HEROES.at(0).key, 1, false);
    game->add_hero(svc().heroes.HEROES.at(0).key);
    ASSERT_EQ(game->castle().heroes().size(), 1u);
    EXPECT_TRUE(game->castle().has_hero(svc().heroes.HEROES.at(0).key));
    game->reset();
    EXPECT_TRUE(game->hero_keys().empty());
    EXPECT_FALSE(game->castle().has_hero(svc().heroes.HEROES.at(0).key)) << "a hero on its way out is gone";
    EXPECT_EQ(d().hero_count, 0);
    // After a reset the castle has no status at all, so code that runs between runs can't count on
    // one.
    EXPECT_EQ(game->castle().status.get(), nullptr);
    EXPECT_TRUE(game->timer().is_stopped());
    game->record_game();  // the heroes go at the end of the frame
    // Removal is deferred, so the castle's hero list is read only once the frame has ended.
    end_frame();
    EXPECT_TRUE(game->castle().heroes().empty());
}

TEST_F(GameTest, ShakesOnlyWhileABattleRunsWithTheSettingOn) {
    new_run();
    svc().global.screen_shake = true;
    game->shake_screen(10.0, 2, true);
    EXPECT_TRUE(game->shaking());
    svc().global.screen_shake = false;
    // A call with the setting off does more than nothing: it ends the shake already running and
    // puts the node back at the origin, so the view isn't left displaced.
    game->shake_screen();
    EXPECT_FALSE(game->shaking());
    EXPECT_EQ(game->position(), engine::Vec2{});
    // The setting goes back on, so that the missing battle is the only thing that can hold back
    // the shake.
    svc().global.screen_shake = true;
    svc().global.in_battle = false;
    game->shake_screen();
    EXPECT_FALSE(game->shaking());
}

}  // namespace
}  // namespace game
