// The game as `tolvane --headless` plays it, from the program's own start-up path: which saves
// it plays on from, what it keeps when its frames run out, how a seed replays it, and what the
// spending player buys and picks through the popups a person uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "fakes/scoped_scenes.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "engine/io/crypto.hpp"
#include "engine/os/os.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/currencies.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/records.hpp"
#include "game/core/save_settings.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/devtools/headless_game.hpp"
#include "game/devtools/spending_player.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/shell_screens.hpp"
#include "game/ui/ui.hpp"

namespace game {
namespace {

using Options = HeadlessGame::Options;

// The scene registrations and texts a headless game leaves behind go again afterwards, so that
// suites registering stand-ins of their own still get theirs; log lines of the shipped tables'
// load reports are other suites' work.
class HeadlessGameTest : public ::testing::Test {
protected:

    static Main* main() { return dynamic_cast<Main*>(svc().global.main.get()); }
    static bool in_wave() {
        const Main* m = main();
        return svc().global.in_battle && m && !m->start_choose_hero() && !svc().global.need_block() &&
               !m->blocker().is_visible() && svc().monster_manager.summoned_count() > 0;
    }
    // Steps `game` until `done` holds, at most `seconds` of game time.
    static bool until(HeadlessGame& game, const std::function<bool()>& done, double seconds) {
        for (long i = 0, n = static_cast<long>(seconds * 60.0); i < n; ++i) {
            if (done()) return true;
            game.step();
        }
        return done();
    }
    static void run(HeadlessGame& game, double seconds) { (void)until(game, [] { return false; }, seconds); }
    // The summary's OK, as the player leaves it.
    static void leave_summary() {
        auto* summary = dynamic_cast<GameOver*>(main()->ui().extra_popup(ShellScreens::SUMMARY));
        ASSERT_NE(summary, nullptr);
        ASSERT_TRUE(summary->is_visible());
        summary->on_ok_pressed();
    }

    // The save file's sections as the game reads them.
    static Json read_save(const ::fakes::TempUserDirs& dirs) {
        const SaveFileRead r = Files::read_save_from(dirs.file(std::string(Saves::NAME)), SaveSettings{}.save_key);
        return r.state == SaveFileState::Ok ? r.value : Json();
    }
    // A save file's contents, decrypted. Each write seals them with a fresh random nonce, which
    // must stay random, so the sealed bytes differ from one write to the next.
    static std::string contents(const std::filesystem::path& file) {
        auto text = engine::read_encrypted_text(file, SaveSettings{}.save_key);
        return text ? *text : std::string("(unreadable)");
    }

    fakes::LogCapture log;

private:
    fakes::ScopedScenes scenes_;
};

// ---- Plays on from any save ----------------------------------------------------------------------------

TEST_F(HeadlessGameTest, PlaysOnFromANewSaveATownSaveAndARunLeftInTheTown) {
    enum class Save { New, Town, RunLeft };
    struct Case {
        const char* name;
        Save save;
    };
    for (const Case c : {Case{"new save", Save::New}, Case{"in the town", Save::Town},
                         Case{"a run left in the town", Save::RunLeft}}) {
        SCOPED_TRACE(c.name);
        const ::fakes::TempUserDirs dirs;
        int saved_wave = 0;
        if (c.save != Save::New) {
            HeadlessGame first(Options{3, false});
            ASSERT_TRUE(until(first, [] { return in_wave() && svc().difficulty.wave() >= 2; }, 240.0));
            // The player's own moves through the HUD's signals: a retreat, its summary's OK; or
            // leaving the battle with the run kept.
            UI& ui = main()->ui();
            if (c.save == Save::Town) {
                ui.give_up.emit(true);
                run(first, 1.0);
                leave_summary();
            } else {
                ui.give_up.emit(false);
            }
            run(first, 0.5);
            ASSERT_FALSE(svc().global.in_battle);
            ASSERT_EQ(svc().difficulty.has_game(), c.save == Save::RunLeft);
            saved_wave = svc().difficulty.wave();
            first.finish();
        }
        HeadlessGame game(Options{4, false});
        ASSERT_TRUE(until(game, [] { return in_wave(); }, 60.0));
        EXPECT_EQ(game.player().runs_started(), 1);
        // A new save's first run starts by itself; later ones wait for the battle button.
        EXPECT_EQ(game.player().battle_presses(), c.save == Save::New ? 0 : 1);
        if (c.save == Save::RunLeft) {
            EXPECT_EQ(svc().difficulty.wave(), saved_wave);  // resumed, not begun anew
        }
        if (c.save == Save::Town) {
            EXPECT_EQ(svc().difficulty.wave(), svc().difficulty.start_wave());
        }
        const int wave = svc().difficulty.wave();
        EXPECT_TRUE(until(game, [wave] { return svc().difficulty.wave() > wave; }, 120.0));
        log.warnings();
        log.errors();
    }
}

TEST_F(HeadlessGameTest, TwelveStartsInARowOnOneFolderEachPlay) {
    const ::fakes::TempUserDirs dirs;
    double games_played = 0.0;
    for (int start = 0; start < 12; ++start) {
        SCOPED_TRACE(start);
        HeadlessGame game(Options{static_cast<std::uint64_t>(100 + start), true});
        ASSERT_TRUE(until(game, [] { return in_wave(); }, 90.0));
        EXPECT_EQ(game.player().runs_started(), 1);
        // The save it began from is the last start's.
        if (start > 0) {
            EXPECT_GE(svc().records.value(Records::MISCS::GAME_PLAYED), games_played);
        }
        run(game, 5.0);
        games_played = svc().records.value(Records::MISCS::GAME_PLAYED);
        game.finish();
        log.warnings();
        log.errors();
    }
}

// ---- Nothing lost at the end -----------------------------------------------------------------------------

TEST_F(HeadlessGameTest, OutOfFramesItSavesAsQuittingSoTwoHalvesPlayAsMuchAsOneWhole) {
    constexpr long kHalf = 150 * 60;  // two and a half game minutes
    struct Totals {
        double waves = 0.0;  // lifetime reward cards taken
        double games = 0.0;
        double best = 0.0;
    };
    auto totals_on_disk = [](const ::fakes::TempUserDirs& dirs) {
        const Json save = read_save(dirs);
        Totals t;
        const Json records = save.value("Records", Json::object()).value("misc", Json::object());
        t.waves = records.value("WAVE", 0.0);
        t.games = records.value("GAME_PLAYED", 0.0);
        t.best = save.value("Difficulty", Json::object()).value("max_reached_wave", 0.0);
        return t;
    };
    auto play = [](long frames, std::uint64_t seed) {
        HeadlessGame game(Options{seed, true});
        for (long f = 0; f < frames; ++f) game.step();
        game.finish();
    };

    const ::fakes::TempUserDirs halves;
    play(kHalf, 11);
    const Totals first = totals_on_disk(halves);
    play(kHalf, 12);
    const Totals both = totals_on_disk(halves);

    const ::fakes::TempUserDirs whole;
    play(2 * kHalf, 11);
    const Totals one = totals_on_disk(whole);

    // The first half's end was saved and the second half went on from it.
    EXPECT_GT(first.waves, 0.0);
    EXPECT_GT(both.waves, first.waves);
    EXPECT_GE(both.games, first.games);
    EXPECT_GE(both.best, first.best);
    // Two halves lose no more than what a quit in the middle of a battle leaves out (the waves
    // since the last save) and a second title: most of the whole.
    EXPECT_GE(both.waves, 0.7 * one.waves) << both.waves << " against " << one.waves;
    log.warnings();
    log.errors();
}

// ---- Replays ---------------------------------------------------------------------------------------------

TEST_F(HeadlessGameTest, ASeedReplaysTheSameGameAndTheSameSaveBitForBit) {
    constexpr long kFrames = 90 * 60;
    struct Played {
        std::string summary;
        std::map<std::string, std::string> files;
        Json save;
    };
    auto play = [](std::uint64_t seed) {
        const ::fakes::TempUserDirs dirs;
        Played p;
        {
            HeadlessGame game(Options{seed, true});
            for (long f = 0; f < kFrames; ++f) game.step();
            game.finish();
            p.summary = game.summary(kFrames, 1.0);
        }
        for (const auto& e : std::filesystem::directory_iterator(dirs.data()))
            if (e.is_regular_file()) {
                const auto raw = engine::read_bytes(e.path());
                EXPECT_TRUE(raw) << e.path();
                if (!raw) continue;
                p.files[e.path().filename().string()] =
                    engine::looks_encrypted(*raw) ? contents(e.path()) : std::string(raw->begin(), raw->end());
            }
        p.save = read_save(dirs);
        return p;
    };
    const Played a = play(2024);
    const Played b = play(2024);
    EXPECT_EQ(a.summary, b.summary);
    ASSERT_TRUE(a.files.count(std::string(Saves::NAME)));
    EXPECT_EQ(a.files.size(), b.files.size());
    for (const auto& [name, content] : a.files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(b.files.count(name));
        EXPECT_TRUE(content == b.files.at(name)) << "the two saves differ";
    }
    if (a.save != b.save) {
        for (const auto& [section, value] : a.save.items())
            if (value != b.save.value(section, Json())) ADD_FAILURE() << "section " << section << " differs";
    }
    // The save's times are the seeded game's clock: its date, within the minute and a half played.
    const double last_save = a.save.value("times", Json::object()).value("last_save", 0.0);
    EXPECT_GE(last_save, HeadlessGame::start_time(2024));
    EXPECT_LE(last_save, HeadlessGame::start_time(2024) + kFrames / 60.0 + 5.0);

    // Another seed plays another game.
    const Played c = play(2025);
    EXPECT_NE(a.save.value("Difficulty", Json::object()).value("wave_seed", Json()),
              c.save.value("Difficulty", Json::object()).value("wave_seed", Json()));
    log.warnings();
    log.errors();
}

TEST_F(HeadlessGameTest, WithoutASeedTheGameStaysRandomAndOnTheSystemClock) {
    auto first_draws = [] {
        const ::fakes::TempUserDirs dirs;
        HeadlessGame game(Options{std::nullopt, false});
        return std::pair{svc().difficulty.wave_seed, svc().times.now()};
    };
    const auto [seed_a, time_a] = first_draws();
    const auto [seed_b, time_b] = first_draws();
    EXPECT_NE(seed_a, seed_b);
    const double wall = engine::Os().unix_time();
    EXPECT_NEAR(time_a, wall, 60.0);
    EXPECT_NEAR(time_b, wall, 60.0);
    log.warnings();
    log.errors();
}

TEST_F(HeadlessGameTest, TheSeedFixesTheDateWithinItsYear) {
    for (const std::uint64_t seed : {0ull, 1ull, 77ull, 18446744073709551615ull}) {
        const double t = HeadlessGame::start_time(seed);
        EXPECT_GE(t, HeadlessGame::SEEDED_YEAR);
        EXPECT_LT(t, HeadlessGame::SEEDED_YEAR + 365.0 * 86400.0);
        EXPECT_EQ(t, HeadlessGame::start_time(seed));
    }
    EXPECT_NE(HeadlessGame::start_time(1), HeadlessGame::start_time(2));
}

// ---- The spending player ------------------------------------------------------------------------------

TEST_F(HeadlessGameTest, TheSpendingPlayerBuysInTheTownThroughThePopupsAndTheSwitchKeepsTheOldWay) {
    for (const bool spend : {true, false}) {
        SCOPED_TRACE(spend);
        const ::fakes::TempUserDirs dirs;
        {
            // A save in the town with money to spend.
            HeadlessGame first(Options{5, false});
            ASSERT_TRUE(until(first, [] { return in_wave(); }, 60.0));
            main()->ui().give_up.emit(true);
            run(first, 1.0);
            leave_summary();
            run(first, 0.5);
            Currencies& wallet = svc().currencies;
            wallet.modify("gold", 2000.0);
            wallet.modify("paper", 300.0);
            wallet.modify("hero_coin", 3.0);
            first.finish();
        }
        HeadlessGame game(Options{6, spend});
        // Before the title ends: the balances the town will see.
        run(game, 0.5);
        const double gold = svc().currencies.gold(), paper = svc().currencies.paper();
        const double scrolls = svc().currencies.hero_coin();
        ASSERT_GE(gold, 2000.0);
        const bool played = until(game, [] { return in_wave(); }, 120.0);
        if (!played) {
            for (engine::Node* n : svc().tree().nodes_in_group(UI::POP_GROUP))
                if (auto* c = dynamic_cast<engine::CanvasItem*>(n); c && c->is_visible()) ADD_FAILURE() << "open: " << n->name();
            ADD_FAILURE() << "shopping " << (game.spender() && game.spender()->shopping()) << " battle "
                          << svc().global.in_battle << " presses " << game.player().battle_presses() << " "
                          << game.spender()->bought_text();
        }
        ASSERT_TRUE(played);
        const SpendingPlayer* buyer = game.spender();
        if (!spend) {
            EXPECT_EQ(buyer, nullptr);
            EXPECT_EQ(svc().currencies.gold(), gold);
            EXPECT_EQ(svc().currencies.paper(), paper);
            EXPECT_EQ(svc().currencies.hero_coin(), scrolls);
            EXPECT_EQ(game.summary(1, 1.0).find("bought"), std::string::npos);
            continue;
        }
        ASSERT_NE(buyer, nullptr);
        const BuildingBoosts& b = svc().building_boosts;
        int levels = 0;
        for (const BuildingBoosts::Building& row : BuildingBoosts::BUILDINGS()) {
            levels += b.level(row.key);
            // It stopped when no building popup would sell a level for the gold left.
            const bool open = b.unlocked(row.key) && !b.maxed(row.key) && !b.castle_can_not_ungrade(row.key) &&
                              !b.reach_castle_level(row.key);
            if (open) {
                EXPECT_GT(BuildingBoosts::cost(row.key, b.level(row.key) + 1), svc().currencies.gold()) << row.key;
            }
        }
        EXPECT_GE(buyer->building_levels(), 2);
        EXPECT_EQ(levels, buyer->building_levels());
        EXPECT_GE(b.level("Well"), 1);  // the shop's door
        // Spent at least what the balance lost (the daily reward may have paid in gold).
        EXPECT_GE(buyer->gold_spent(), gold - svc().currencies.gold());
        // The daily reward through the well's shop, research with the paper, every scroll summoned.
        EXPECT_EQ(buyer->daily_rewards(), 1);
        EXPECT_TRUE(svc().currencies.daily_claimed());
        EXPECT_GE(buyer->research_learned(), 1);
        EXPECT_GT(buyer->paper_spent(), 0.0);
        EXPECT_EQ(buyer->heroes_summoned(), static_cast<int>(scrolls));
        EXPECT_EQ(svc().currencies.hero_coin(), 0.0);
        EXPECT_NE(game.summary(1, 1.0).find(buyer->bought_text()), std::string::npos);
        log.warnings();
        log.errors();
    }
    log.warnings();
    log.errors();
}

TEST_F(HeadlessGameTest, TheSpendingPlayerSpendsEachHerosTraitPointsOnTheOfferedCards) {
    const ::fakes::TempUserDirs dirs;
    HeadlessGame game(Options{8, true});
    ASSERT_TRUE(until(game, [] { return in_wave(); }, 60.0));
    Castle* castle = svc().global.castle.get();
    ASSERT_NE(castle, nullptr);
    ASSERT_FALSE(castle->heroes().empty());
    Hero* hero = castle->heroes().front();
    const int picked = game.spender()->traits_picked();
    hero->status.get()->unused_point += 3;
    ASSERT_TRUE(until(game, [hero] { return !hero->status.get()->has_point(); }, 30.0));
    EXPECT_EQ(game.spender()->traits_picked(), picked + 3);
    int chosen = 0;
    for (const auto& [key, count] : hero->chose_boosts) chosen += count;
    EXPECT_GE(chosen, 3);
    log.warnings();
    log.errors();
}

}  // namespace
}  // namespace game
