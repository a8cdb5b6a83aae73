#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "fakes/scoped_scenes.hpp"
#include "fakes/no_missed_texts.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/main_scene.hpp"
#include "game/battle/monster_manager.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/shell_screens.hpp"
#include "game/ui/ui.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The whole game as the program starts it from a new save, with nobody at the keys: the loader
// chain, the real main scene (battle scene, castle, fighters with their art, HUD, run
// controller) and the automatic player standing in for the person at the HUD. The script
// below plays the player's other moves (leave, retreat) through the HUD's own signals.
class HeadlessRunTest : public fakes::ServicesTest {
protected:
    HeadlessRunTest() {
        // The registry outlives the test: what this test adds goes again afterwards, so suites
        // that register stand-in fighters of their own still get theirs.
        register_main_scene();
        MainLoader::register_scenes();
        player = tree.root()->make_child<AutoPlayer>();
        (void)svc().global.back_to_main(false);
    }
    void TearDown() override {
        // The shipped tables' load reports and the HUD's missing pieces are other suites' work;
        // what matters here is that nothing crashed or stopped.
        log.warnings();
        log.errors();
        fakes::ServicesTest::TearDown();
    }
    ~HeadlessRunTest() override {
        links.clear();
    }
    Main* main() const { return dynamic_cast<Main*>(svc().global.main.get()); }
    Castle* castle() const { return svc().global.castle.get(); }
    Difficulty& d() const { return svc().difficulty; }
    // Steps until `done` holds, at most `seconds` of game time; false when it never did.
    bool until(const std::function<bool()>& done, double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            if (done()) return true;
            tree.step(kFrame);
            hook();
        }
        return done();
    }
    void run(double seconds) {
        (void)until([] { return false; }, seconds);
    }
    // The HUD of the current main scene, its summaries and the cards it was answered with.
    void hook() {
        Main* m = main();
        if (!m || m == hooked) return;
        hooked = m;
        links.clear();
        links.emplace_back(m->ui().summary_requested.connect(
            [this](const std::string& title, bool retreat) { summaries.emplace_back(title, retreat); }));
        links.emplace_back(m->ui().wave_reward.connect([this, m](int index, engine::Vec2) {
            taken.push_back(index);
            pre_selected.push_back(m->pre_selected());
            std::vector<std::string> offer;
            for (const ChoiceRecord& card : m->current_wave_reward()) offer.push_back(card.key);
            offers.push_back(offer);
        }));
    }
    bool battle_running() const { return svc().global.in_battle && main() && !main()->start_choose_hero(); }
    // Plays from the start-up until the first run stands in its first wave with its heroes.
    void into_first_wave() {
        ASSERT_TRUE(until([this] { return battle_running() && svc().monster_manager.summoned_count() > 0; }, 60.0));
    }

    fakes::ScopedScenes scenes;
    AutoPlayer* player = nullptr;
    Main* hooked = nullptr;
    std::vector<engine::ScopedConnection> links;
    std::vector<std::pair<std::string, bool>> summaries;
    std::vector<int> taken, pre_selected;
    std::vector<std::vector<std::string>> offers;
};

TEST_F(HeadlessRunTest, ANewSavePlaysWavesAndTakesThePreSelectedCards) {
    into_first_wave();
    ASSERT_NE(castle(), nullptr);
    EXPECT_FALSE(castle()->heroes().empty());
    // The fighters are the shipped scenes with their frames, not bare stand-ins.
    for (Hero* h : castle()->heroes()) EXPECT_NE(h->sprite().sprite_frames(), nullptr) << h->character_key;

    // The gold automation, first in the order.
    Global& hub = svc().global;
    svc().global_tree.set_row("auto_choose_gold", {1.0, 0.0, false});
    hub.auto_choose = true;
    hub.set_setting("auto_choose_gold", true);
    hub.auto_order = std::vector<std::string>{"auto_choose_gold"};
    const double gold = svc().currencies.gold();

    // Three wave ends, in one run or, should the wall fall early, in the next one too.
    ASSERT_TRUE(until([this] { return taken.size() >= 3; }, 300.0));
    EXPECT_EQ(taken, pre_selected);  // each wave's card is the one the automation chose
    int gold_cards = 0;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const std::vector<std::string>& offer = offers[i];
        ASSERT_LT(static_cast<std::size_t>(taken[i]), offer.size());
        const bool had_gold = std::any_of(offer.begin(), offer.end(), [](const std::string& k) { return k.starts_with("gold"); });
        if (had_gold) {
            EXPECT_TRUE(offer[static_cast<std::size_t>(taken[i])].starts_with("gold")) << i;
        }
        gold_cards += had_gold;
    }
    // What the player counts is what battles paid; a run's end may pay more outside the battle.
    if (summaries.empty()) {
        EXPECT_DOUBLE_EQ(player->gold_earned(), svc().currencies.gold() - gold);
    } else {
        EXPECT_LE(player->gold_earned(), svc().currencies.gold() - gold);
    }
    if (gold_cards > 0) {
        EXPECT_GT(player->gold_earned(), 0.0);
    }
    EXPECT_GE(player->best_wave(), 3);
}

TEST_F(HeadlessRunTest, LeavingKeepsTheRunAndStartingAgainResumesItsWave) {
    into_first_wave();
    ASSERT_TRUE(until([this] { return d().wave() >= 2 && battle_running(); }, 90.0));
    const int wave = d().wave();
    const std::size_t heroes = castle()->heroes().size();
    ASSERT_TRUE(until([this] { return !svc().global.need_block() && !main()->blocker().is_visible(); }, 5.0));

    main()->ui().give_up.emit(false);
    run(1.0);
    EXPECT_FALSE(svc().global.in_battle);
    EXPECT_TRUE(d().has_game());
    EXPECT_TRUE(summaries.empty());

    main()->ui().start_game.emit();
    ASSERT_TRUE(until([this] { return svc().global.in_battle; }, 5.0));
    run(2.0);
    EXPECT_FALSE(main()->start_choose_hero());  // a resumed run offers no heroes
    EXPECT_FALSE(main()->ui().hero_choices()->is_visible());
    EXPECT_EQ(d().wave(), wave);
    EXPECT_EQ(castle()->heroes().size(), heroes);
    ASSERT_TRUE(until([this, wave] { return d().wave() > wave; }, 90.0));
}

TEST_F(HeadlessRunTest, ARetreatShowsTheSummaryAndStaysThere) {
    into_first_wave();
    ASSERT_TRUE(until([this] { return !svc().global.need_block() && !main()->blocker().is_visible(); }, 5.0));
    main()->ui().give_up.emit(true);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], (std::pair<std::string, bool>{"lose", true}));
    run(5.0);
    EXPECT_FALSE(svc().global.in_battle);  // no automatic restart after a retreat
    EXPECT_EQ(player->runs_started(), 1);

    main()->ui().go_back.emit(false, true, false);
    run(0.5);
    EXPECT_FALSE(d().has_game());
    EXPECT_EQ(d().wave(), d().start_wave());
}

TEST_F(HeadlessRunTest, AFallenWallEndsTheRunAndTheNextOneStarts) {
    into_first_wave();
    Castle* wall = castle();
    wall->revive = 0;  // no emergency repair
    wall->status.get()->set_hp(1.0);
    ASSERT_TRUE(until([this] { return !summaries.empty(); }, 60.0));
    EXPECT_EQ(summaries[0], (std::pair<std::string, bool>{"lose", false}));
    EXPECT_FALSE(main()->won());
    ASSERT_TRUE(until([this] { return player->runs_started() == 2 && battle_running(); }, 30.0));
    EXPECT_EQ(d().wave(), d().start_wave());
    // The summary's own Restart was pressed: the screen is closed, not left over the new run.
    EXPECT_FALSE(main()->ui().extra_popup(ShellScreens::SUMMARY)->is_visible());
}

// Several runs in each shipped language, from the title through the heroes' choice, reward cards,
// fallen walls and the summaries to the next run: no text on the way is a raw key or another
// language's.
class HeadlessRunTextsTest : public HeadlessRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeadlessRunTextsTest, SeveralRunsShowEveryTextInTheirLanguage) {
    struct Unpin {
        ~Unpin() {
            engine::translations().pin_locale("");
            engine::translations().set_locale("en");
        }
    } unpin;
    engine::translations().pin_locale(GetParam());
    const fakes::NoMissedTexts guard;
    into_first_wave();
    ASSERT_TRUE(until([this] { return !taken.empty(); }, 120.0));  // a wave's reward cards
    for (int ended = 1; ended <= 2; ++ended) {
        ASSERT_TRUE(until([this] { return castle() && castle()->status.get(); }, 10.0));
        castle()->revive = 0;  // no emergency repair
        castle()->status.get()->set_hp(1.0);
        ASSERT_TRUE(until([this, ended] { return player->runs_started() == ended + 1 && battle_running(); }, 90.0));
    }
    EXPECT_EQ(summaries.size(), 2u);
    EXPECT_EQ(engine::translations().locale(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, HeadlessRunTextsTest, ::testing::Values("en", "zh"));

TEST_F(HeadlessRunTest, TheRunIsWonAtItsLastWaveAndInfiniteAtTenThousand) {
    struct Case {
        bool infinite;
        int wave;  // where the counter stands when the current wave ends
    };
    for (const Case c : {Case{false, -1}, Case{true, Difficulty::INFINITE_LAST_WAVE}}) {
        SCOPED_TRACE(c.infinite);
        if (c.infinite) {
            // The next run, in the endless mode.
            ASSERT_TRUE(until([this] { return !svc().global.in_battle; }, 10.0));
            d().set_mode(Difficulty::INFINITE, true);
            ASSERT_TRUE(d().infinite());
            summaries.clear();
            ASSERT_TRUE(until([this] { return player->runs_started() == 2 && battle_running(); }, 30.0));
        } else {
            into_first_wave();
        }
        // Every monster of this wave is out already; only the counter jumps to the end.
        ASSERT_TRUE(until(
            [this] {
                const MonsterManager& mm = svc().monster_manager;
                return castle()->status.get() && mm.left() > 0 && mm.summoned_count() >= mm.wave_count();
            },
            60.0));
        // Monsters hit as hard as the wave counter says: the wall holds out for the test.
        castle()->status.get()->invincible = true;
        d().set_wave(c.wave < 0 ? d().max_wave() : c.wave);
        const int at = d().wave();
        ASSERT_TRUE(until([this] { return !summaries.empty(); }, 180.0));
        EXPECT_EQ(summaries[0].first, "win");
        EXPECT_FALSE(summaries[0].second);
        EXPECT_TRUE(main()->won());
        EXPECT_EQ(d().wave(), at);  // won, not played on
    }
}

}  // namespace
}  // namespace game
