/*
 * Exercises the currency wallet against live services with a settable clock: paying, gaining,
 * drops, ruby allowances, saving and daily gifts. A gain changes the balance and records at once,
 * while its signal and sound wait for a burst of flying icons, unless effects are reduced or no
 * burst can run. The fixture therefore counts signals, collects sound keys and finds bursts under
 * a holder node. Most tests put balances or research values in place first, act, and then step the
 * tree if a burst has to finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "fakes/fake_clock.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/currency_icon_burst.hpp"

namespace {

using game::Currencies;
using game::CurrencyIconBurst;
using game::Records;
using game::svc;

// A HUD counter at a fixed point.
class Counter : public engine::Node, public game::CurrencyTarget {
public:
    engine::Vec2 target() const override { return {900, 20}; }
};

// Binds the wallet to a holder node for bursts, a recorder for sounds, a counter for signals and a
// fixed time, so that results don't depend on the day of the run.
class Wallet : public game::fakes::ServicesTest {
protected:
    Wallet() {
        holder = tree.root()->make_child<engine::Node>("MiscHolder");
        svc().global.misc_holder = holder;
        // Sounds are noted here instead of reaching the audio service. A test that replaces the
        // peers has to put this back.
        wallet().peers.play_sfx = [this](std::string_view key) { sounds.emplace_back(key); };
        changes_ = wallet().number_changed.connect([this] { ++changes; });
        svc().times.set_clock(clock.source());
        clock.set(2025, 3, 10, 12);
        // The wallet reads the live boost registry, whose income factors start from the research
        // tree's currency value: a factor of 1 keeps the amounts below plain.
        research("currency", 1);
    }

    static Currencies& wallet() { return svc().currencies; }
    static void research(std::string_view key, double value) { svc().global_tree.set_row(key, {value, 0.0, false}); }
    // Puts a balance in place without effects, then forgets what that emitted.
    void give(std::string_view key, double value) {
        // Reduced effects make the signal and sound fire inside modify(), so the reset below
        // catches them. Afterwards the flag is false, whatever it was before, so a test that wants
        // it on must set it after this call.
        svc().global.less_effect = true;
        // Adds to the balance instead of setting it: giving 99 and then 1 makes 100.
        wallet().modify(key, value);
        svc().global.less_effect = false;
        reset_watch();
    }
    // Captured log lines are not cleared here, so warnings add up over a whole test.
    void reset_watch() {
        sounds.clear();
        changes = 0;
    }
    // Lists the live bursts in the order they were added to the holder. The pointers are borrowed
    // and must not be kept across frames, since finished bursts leave the holder.
    std::vector<CurrencyIconBurst*> bursts() const {
        std::vector<CurrencyIconBurst*> out;
        for (const auto& child : holder->children())
            if (auto* b = dynamic_cast<CurrencyIconBurst*>(child.get())) out.push_back(b);
        return out;
    }

    engine::Node* holder = nullptr;
    std::vector<std::string> sounds;
    int changes = 0;
    game::fakes::FakeClock clock;

private:
    // Declared last and so destroyed first, ahead of the counter that its handler increments.
    engine::ScopedConnection changes_;
};

// Prices are passed as negative numbers. A balance of 99 against 100 is refused with no signal,
// while exactly 100 is enough and emits once, without sound or icons.
TEST_F(Wallet, CostPaysOnlyWhatTheBalanceCovers) {
    give("gold", 99);
    EXPECT_FALSE(wallet().cost("gold", -100));
    EXPECT_EQ(wallet().gold(), 99);
    EXPECT_EQ(changes, 0);

    give("gold", 1);
    EXPECT_TRUE(wallet().cost("gold", -100));
    EXPECT_EQ(wallet().gold(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(bursts().empty());

    give("ruby", 500);
    EXPECT_FALSE(wallet().cost("ruby", 10));  // a positive price is refused whatever the balance
    EXPECT_TRUE(wallet().cost("ruby", 0));
    EXPECT_EQ(wallet().ruby(), 500);
}

TEST_F(Wallet, BadKeysAndAmountsAreRefusedWithAWarning) {
    give("gold", 10);
    EXPECT_FALSE(wallet().cost("diamonds", -1));
    wallet().modify("diamonds", 5);
    EXPECT_FALSE(wallet().cost("gold", std::nan("")));
    wallet().modify("gold", std::nan(""));
    wallet().modify("gold", INFINITY);
    EXPECT_EQ(wallet().gold(), 10);
    EXPECT_EQ(wallet().balance("diamonds"), 0);
    // One warning for each of the five refused calls. The count is read after balance("diamonds"),
    // so asking for an unknown key gives 0 without a warning.
    EXPECT_EQ(log.warnings().size(), 5u);
    EXPECT_EQ(changes, 0);
}

// modify() does not clamp: the balance really goes to -30, with a warning and a signal. Since
// nothing was gained, there is no sound and the record stays at 0. Code that must not overdraw
// goes through cost().
TEST_F(Wallet, NegativeChangeKeepsTheBalanceAndWarns) {
    wallet().modify("paper", -30);
    EXPECT_EQ(wallet().paper(), -30);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"paper should not be smaller than 0"});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(svc().records.value(Records::MISCS::PAPER), 0);
}

TEST_F(Wallet, GainFliesIconsAndTheSoundFollowsTheBurst) {
    auto* counter = tree.root()->make_child<Counter>();
    // The first reward row is gold, so this gives the gold icons a place to fly to.
    wallet().REWARDS[0].target = counter;
    wallet().modify("gold", 1000, true, {100, 200});

    // Balance and records at once; signal and sound wait for the icons.
    EXPECT_EQ(wallet().gold(), 1000);
    EXPECT_EQ(svc().records.value(Records::MISCS::GOLD), 1000);
    EXPECT_EQ(svc().difficulty.currency_record["gold"], 1000);
    ASSERT_EQ(bursts().size(), 1u);
    // log5 of 1000 is about 4.29, plus 1 is 5.29, which rounds to 5.
    EXPECT_EQ(bursts()[0]->icon_count(), 5);  // round(log5 1000 + 1)
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(sounds.empty());

    tree.run_for(0.5);
    EXPECT_TRUE(sounds.empty());
    tree.run_for(0.2);
    EXPECT_EQ(sounds, std::vector<std::string>{"gain_currency"});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(bursts().empty());
    // One idle entry after five icons: the pool counts whole bursts, not single icons.
    EXPECT_EQ(svc().pool.idle_count(game::Pool::CURRENCY_ICON), 1);
    EXPECT_EQ(wallet().pending_bursts(), 0u);
}

// Gold and paper grow by logarithm, one more icon for each factor of 5, so 1, 5, 25 and 125 give 1
// to 4. Three scrolls fly three icons, and 50 rubies fly 20.
TEST_F(Wallet, IconCountsAndSounds) {
    struct Case {
        const char* key;
        double value;
        int icons;
        const char* sound;
        Records::MISCS record;
    };
    const Case cases[] = {
        {"gold", 1, 1, "gain_currency", Records::MISCS::GOLD},    {"gold", 5, 2, "gain_currency", Records::MISCS::GOLD},
        {"paper", 25, 3, "use_paper", Records::MISCS::PAPER},     {"paper", 125, 4, "use_paper", Records::MISCS::PAPER},
        {"hero_coin", 3, 3, "use_paper", Records::MISCS::SCROLL}, {"ruby", 50, 20, "pick_up", Records::MISCS::RUBY},
    };
    for (const Case& c : cases) {
        reset_watch();
        // Rows with the same currency add to the same record, so the gain is checked as a
        // difference.
        const double before = svc().records.value(c.record);
        wallet().modify(c.key, c.value);
        ASSERT_EQ(bursts().size(), 1u) << c.key;
        EXPECT_EQ(bursts()[0]->icon_count(), c.icons) << c.key << " " << c.value;
        EXPECT_EQ(bursts()[0]->start_scale(), std::string(c.key) == "ruby" ? 5.0f : 2.5f);
        // Lets the burst end, so that its sound arrives and the next row finds an empty holder.
        tree.run_for(0.7);
        EXPECT_EQ(sounds, std::vector<std::string>{c.sound}) << c.key;
        EXPECT_EQ(svc().records.value(c.record) - before, c.value);
    }
}

// Either condition alone is enough. Mode 0 reduces effects but asks for the tail, and mode 1 does
// the reverse; both give the signal and sound at once. Two gains of 40 make the final 80.
TEST_F(Wallet, NoBurstWithLessEffectOrWithoutTail) {
    for (int mode = 0; mode < 2; ++mode) {
        reset_watch();
        svc().global.less_effect = mode == 0;
        wallet().modify("gold", 40, false, {}, mode == 0);
        EXPECT_TRUE(bursts().empty());
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(sounds, std::vector<std::string>{"gain_currency"});
    }
    EXPECT_EQ(wallet().gold(), 80);
}

// Without a play_sfx peer the wallet falls back to the sound player. Reduced effects make the
// sound due at once, so no frame has to run before the queue is compared.
TEST_F(Wallet, SoundsGoToTheAudioService) {
    wallet().peers.play_sfx = nullptr;
    svc().global.less_effect = true;
    const auto waiting = svc().sound_player.waiting_sfx();
    wallet().modify("ruby", 2);
    EXPECT_EQ(svc().sound_player.waiting_sfx(), waiting + 1);
}

// Bursts cut short in two ways must still report, once each. The ruby burst came first but is
// freed at the end of the frame, while the gold one is removed at once, so the gold sound leads.
TEST_F(Wallet, BurstLeavingEarlyStillDeliversSignalAndSound) {
    wallet().modify("ruby", 3, true);
    wallet().modify("gold", 30, true);
    ASSERT_EQ(bursts().size(), 2u);
    tree.run_for(0.1);
    bursts()[0]->queue_free();  // a scene change frees the holder's children
    holder->remove_child(bursts()[1]);
    end_frame();
    EXPECT_EQ(sounds, (std::vector<std::string>{"gain_currency", "pick_up"}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(svc().records.value(Records::MISCS::RUBY), 3);
    EXPECT_EQ(svc().records.value(Records::MISCS::GOLD), 30);
    // Runs well past the normal length of a burst, to catch a second delivery.
    tree.run_for(1.0);
    EXPECT_EQ(sounds.size(), 2u);  // nothing twice
    EXPECT_EQ(wallet().pending_bursts(), 0u);
}

// With no holder to attach to, the gain must not lose its signal or sound: both come inside
// modify(), and the burst goes straight back to the pool.
TEST_F(Wallet, WithoutAHolderTheBurstWarnsAndFinishesAtOnce) {
    svc().global.misc_holder.reset();
    wallet().modify("gold", 10);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{std::string(CurrencyIconBurst::NOT_IN_TREE)});
    EXPECT_EQ(sounds, std::vector<std::string>{"gain_currency"});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(svc().pool.idle_count(game::Pool::CURRENCY_ICON), 1);
}

TEST_F(Wallet, FormulasTable) {
    game::Difficulty& d = svc().difficulty;
    struct WaveCase {
        int wave;
        double gold_scale, paper_scale;
        double gold, paper;
    };
    // floor(wave^1.1 x 2 x gold scale), floor(wave^0.5 x 2 x paper scale)
    const WaveCase waves[] = {{1, 1, 1, 2, 2}, {10, 1, 1, 25, 6}, {100, 1, 1, 316, 20}, {10, 1.5, 2, 37, 12}};
    d.set_mode(game::Difficulty::INFINITE, true);  // wave 100 is past the normal last wave
    for (const auto& c : waves) {
        d.set_wave(c.wave);
        // Both lambdas hold a reference to the loop's row. They are good while the loop runs,
        // which is why the peers are reset right after it.
        wallet().peers.gold_scale = [&c] { return c.gold_scale; };
        wallet().peers.paper_scale = [&c] { return c.paper_scale; };
        EXPECT_EQ(wallet().wave_gold(), c.gold) << c.wave;
        EXPECT_EQ(wallet().wave_paper(), c.paper) << c.wave;
    }
    wallet().peers = {};
    // The reset above also dropped the sound recorder, so it is installed again.
    wallet().peers.play_sfx = [this](std::string_view key) { sounds.emplace_back(key); };

    struct AmountCase {
        const char* key;
        double amount;
        int difficulty;
        double scale;
        double mission, shop;
    };
    // Missions: gold/paper x (d+1)^1.3 up to the next 100; scrolls/rubies x (1 + d/10) rounded.
    // Shop: gold/paper x (d/3 + 1) up to the next 100; rubies unchanged.
    const AmountCase amounts[] = {
        {"gold", 1000, 0, 1, 1000, 1000},   {"gold", 1000, 2, 1, 4200, 1700},  {"paper", 250, 2, 2, 2100, 500},
        {"ruby", 4, 5, 1, 6, 4},            {"hero_coin", 3, 2, 1, 4, 3},      {"exp", 7, 3, 1, 7, 7},
    };
    for (const auto& c : amounts) {
        // This is the d of the formulas. Gold 1000 at d = 2 gives 1000 x 3^1.3 = 4171, so 4200 for
        // a mission, and 1000 x 5/3 = 1667, so 1700 in the shop. The scale applies before rounding
        // up: paper 250 x 4.171 x 2 = 2086 becomes 2100, where rounding first would give 2200.
        d.set_max_available_difficulty(c.difficulty);
        EXPECT_DOUBLE_EQ(wallet().mission_amount(c.key, c.amount, c.scale), c.mission) << c.key << c.difficulty;
        EXPECT_DOUBLE_EQ(wallet().shop_amount(c.key, c.amount), c.shop) << c.key << c.difficulty;
    }
    research("one_more_scoll", 1);
    // At d = 2 the scroll amount has no difficulty factor in the shop, so the step from 20 to 40
    // comes from the research.
    EXPECT_EQ(wallet().shop_amount("hero_coin", 20), 40);
    wallet().peers.non_battle_scale = [] { return 2.0; };
    d.set_max_available_difficulty(0);
    EXPECT_EQ(wallet().shop_amount("ruby", 50), 100);
    EXPECT_EQ(wallet().mission_amount("gold", 1000), 2000);

    // Wish-pool maxima: gold 100 x (d+1)^1.3, rubies 4 x (1 + d/10).
    d.set_max_available_difficulty(3);
    // Unlike the mission and shop amounts, these are not rounded, hence the comparison with a
    // tolerance.
    EXPECT_NEAR(wallet().difficulty_scaled("gold", 100), 100 * std::pow(4.0, 1.3), 1e-9);
    EXPECT_NEAR(wallet().difficulty_scaled("ruby", 4), 5.2, 1e-9);
}

// Wave 10 gives a drop scale of about 1.995, so gold is 10 x 1.995 x 1.5 = 29.9, rounded to 30,
// and paper half of that, rounded to 15. Later checks compare differences, since drops pile up in
// one wallet.
TEST_F(Wallet, BossAndMonsterDrops) {
    game::Difficulty& d = svc().difficulty;
    d.set_wave(10);  // drop scale 10^0.3
    d.boss_drop = 1.5;
    wallet().drop_currency(game::C::TYPE::BOSS, {300, 300});
    EXPECT_EQ(wallet().gold(), std::round(10 * std::pow(10.0, 0.3) * 1.5));  // 30
    EXPECT_EQ(wallet().paper(), std::round(5 * std::pow(10.0, 0.3) * 1.5));  // 15
    EXPECT_EQ(svc().difficulty.currency_record["gold"], 30);

    // An elite boss on the mode's middle wave gives its scrolls for sure.
    const double scrolls = wallet().hero_coin();
    d.set_wave(d.middle_wave());
    wallet().drop_currency(game::C::TYPE::BOSS, {}, true);
    EXPECT_EQ(wallet().hero_coin() - scrolls, 1);

    // A plain monster without the coin research drops nothing; an elite gold and one paper.
    const double gold = wallet().gold(), paper = wallet().paper();
    d.set_wave(1);
    wallet().drop_currency(game::C::TYPE::MONSTER, {});
    EXPECT_EQ(wallet().gold(), gold);
    wallet().drop_currency(game::C::TYPE::MONSTER, {}, true);
    EXPECT_EQ(wallet().gold() - gold, 2);  // round(1.5)
    EXPECT_EQ(wallet().paper() - paper, 1);
    // Heroes and castles give no gold, even with both flags set.
    wallet().drop_currency(game::C::TYPE::HERO, {}, true, true);
    wallet().drop_currency(game::C::TYPE::CASTLE, {}, true, true);
    EXPECT_EQ(wallet().gold() - gold, 2);
}

// Rubies at waves 10, 20 and 30 use up the allowance of 3. Counting for the slow rubies starts
// there, which puts them at 80 and 130. Those two raise the balance to 5 but are not booked
// against the allowance, so ruby_from_wave stays at 3.
TEST_F(Wallet, WaveRubiesUnderTheDailyAllowanceThenSlowButSteady) {
    research("max_ruby_from_wave", 3);
    research("ruby_from_wave", 1);
    research("slow_but_steady", 1);
    std::vector<int> ruby_waves;
    for (int wave = 1; wave <= 130; ++wave) {
        const double before = wallet().ruby();
        wallet().gain_wave_ruby();
        if (wallet().ruby() > before) ruby_waves.push_back(wave);
    }
    // 1 ruby per 10 waves until 3 are won, then one per 50 waves.
    EXPECT_EQ(ruby_waves, (std::vector<int>{10, 20, 30, 80, 130}));
    EXPECT_EQ(wallet().ruby_from_wave(), 3);
    EXPECT_EQ(wallet().ruby(), 5);
    EXPECT_EQ(bursts().size(), 2u);  // only the slow-but-steady rubies fly icons

    svc().difficulty.set_mode("Boss Rush", true);
    int gained = 0;
    for (int wave = 1; wave <= 250; ++wave) {
        const double before = wallet().ruby();
        wallet().gain_wave_ruby();
        // Adds 1 for a wave that paid at all, whatever the amount.
        gained += wallet().ruby() > before;
    }
    // One award in 250 waves, with the counter back at 0, puts that award on the last wave.
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(wallet().boss_rush_waves(), 0);
}

// A save can hold more rubies won than the limit allows: 5 against 3 leaves -2. An award must then
// be 0, not negative, or the wallet would lose rubies.
TEST_F(Wallet, OverdrawnAllowanceNeverTakesRubies) {
    research("max_ruby_from_wave", 3);
    research("ruby_from_wave", 1);
    // One wave short of an award, so the very first call below already meets the overdrawn
    // allowance.
    svc().saves.s("Currencies", {{"ruby", 20}, {"ruby_from_wave", 5}, {"wave_accumulated", 9}});
    svc().saves.load_all();
    EXPECT_EQ(wallet().wave_ruby_left(), -2);
    EXPECT_EQ(wallet().award_ruby_amount(1), 0);
    for (int i = 0; i < 40; ++i) wallet().gain_wave_ruby();
    wallet().add_battle_ruby(1);
    EXPECT_EQ(wallet().ruby(), 20);
    EXPECT_EQ(wallet().ruby_from_wave(), 5);

    // A carried allowance is never a debt either.
    research("stackable_daily_ruby", 1);
    // The leftover of -2 is carried over as 0, so the new day does not start with a debt.
    wallet().daily_reset();
    EXPECT_EQ(wallet().daily_ruby_left(), 0);
    EXPECT_EQ(wallet().ruby_from_wave(), 0);
}

TEST_F(Wallet, EnjoyTheRubyAndStackedAllowance) {
    research("max_ruby_from_wave", 4);
    research("enjoy_the_ruby", 0.3);
    EXPECT_EQ(wallet().award_ruby_amount(1), 3);  // min(1 + ceil(4 x 0.3), 4)
    research("stackable_daily_ruby", 1);
    // The single ruby grows to 3 as computed above, and all 3 count against the allowance of 4.
    // The 1 left over is carried into the next day, which then offers 4 + 1 = 5.
    wallet().add_battle_ruby(1, false);
    EXPECT_EQ(wallet().ruby_from_wave(), 3);
    wallet().daily_reset();
    EXPECT_EQ(wallet().daily_ruby_left(), 1);
    EXPECT_EQ(wallet().wave_ruby_left(), 5);
}

// Every field starts with a value other than its default, so a kept field and a reset one can't be
// confused. Loading the section is what puts these values into the wallet.
TEST_F(Wallet, AscensionKeepsRubiesScrollsAndTheShopCount) {
    svc().saves.s("Currencies", {{"gold", 5000}, {"paper", 300}, {"ruby", 42}, {"hero_coin", 7},
                                 {"ruby_spent_in_shop", 90}, {"daily_ruby_left", 2}, {"ruby_from_wave", 3},
                                 {"wave_accumulated", 4}, {"normal_waves", 11}, {"boss_rush_waves", 12},
                                 {"daily_claimed", true}});
    svc().saves.load_all();
    svc().ascensions.start_ascension.emit();
    EXPECT_EQ(wallet().gold(), 0);
    EXPECT_EQ(wallet().paper(), 0);
    EXPECT_EQ(wallet().ruby(), 42);
    EXPECT_EQ(wallet().hero_coin(), 7);
    EXPECT_EQ(wallet().ruby_spent_in_shop(), 90);
    EXPECT_EQ(wallet().daily_ruby_left(), 2);
    EXPECT_EQ(wallet().ruby_from_wave(), 0);
    EXPECT_EQ(wallet().wave_accumulated(), 0);
    EXPECT_EQ(wallet().normal_waves(), 0);
    EXPECT_EQ(wallet().boss_rush_waves(), 0);
    EXPECT_FALSE(wallet().daily_claimed());
}

TEST_F(Wallet, SectionRoundTripAndWrongTypes) {
    give("gold", 12.5);
    give("hero_coin", 3);
    research("max_ruby_from_wave", 3);
    // The first wave is too early for a ruby, so it just moves the saved wave counter to 1.
    wallet().gain_wave_ruby();
    svc().saves.save_all_signal.emit();
    const game::Json saved = svc().saves.l("Currencies");
    EXPECT_EQ(saved["gold"], 12.5);
    EXPECT_EQ(saved["hero_coin"], 3);
    EXPECT_EQ(saved["wave_accumulated"], 1);
    EXPECT_EQ(saved.size(), 11u);

    // Three values have the wrong type: text and null for numbers, and a number for a flag. Each
    // gives a warning and the default, so gold ends at 0 and not at its earlier 12.5. Keys that
    // are absent cause no warning.
    svc().saves.s("Currencies", {{"gold", "lots"}, {"ruby", 8}, {"daily_claimed", 1}, {"normal_waves", nullptr}});
    reset_watch();
    svc().saves.load_all();
    EXPECT_EQ(log.warnings().size(), 3u);
    EXPECT_EQ(wallet().gold(), 0);
    EXPECT_EQ(wallet().ruby(), 8);
    EXPECT_FALSE(wallet().daily_claimed());
    EXPECT_EQ(changes, 1);  // reading the section emits once
}

TEST_F(Wallet, SmallOperations) {
    give("gold", 50);
    // Takes a positive amount and stops at zero instead of refusing: a hit for 80 on a balance of
    // 50 leaves 0.
    wallet().cost_gold_on_hit(80);
    EXPECT_EQ(wallet().gold(), 0);
    EXPECT_EQ(changes, 1);

    wallet().modify_as_test("paper", -10);  // never below 0
    EXPECT_EQ(wallet().paper(), 0);
    svc().global.less_effect = true;
    wallet().modify_as_test("paper", 25);
    EXPECT_EQ(wallet().paper(), 25);

    give("ruby", 30);
    EXPECT_TRUE(wallet().can_afford_purchase(30));
    EXPECT_FALSE(wallet().can_afford_purchase(31));
    wallet().clear_currency();
    EXPECT_EQ(wallet().ruby() + wallet().paper() + wallet().gold() + wallet().hero_coin(), 0);
    // Four balances are cleared with a single signal.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(wallet().wave_left_for_ruby(), 10);
    research("less_wave_for_ruby", 12);
    // The wave count has a floor of 1: taking 12 from the usual 10 would make it negative.
    EXPECT_EQ(wallet().ruby_wave(), 1);
}

TEST_F(Wallet, DailyRewardIsTheSameAllDayAndClaimedOnce) {
    // The comma sets the clock first and then reads the reward, so both readings fall on the same
    // date at its two ends.
    const std::string morning = (clock.set(2025, 6, 1, 0, 0, 1), wallet().daily());
    const std::string night = (clock.set(2025, 6, 1, 23, 59, 59), wallet().daily());
    EXPECT_EQ(morning, night);
    EXPECT_TRUE(Currencies::is_currency(morning));
    // Days differ: over a month more than one key comes up.
    std::set<std::string> keys;
    for (unsigned day = 1; day <= 30; ++day) keys.insert((clock.set(2025, 6, day), wallet().daily()));
    EXPECT_GT(keys.size(), 1u);

    svc().global.less_effect = true;
    // Goes back to the first day after the month's loop, so that the claim pays the key held in
    // morning.
    clock.set(2025, 6, 1, 9);
    const double before = wallet().balance(morning);
    EXPECT_TRUE(wallet().claim_daily());
    EXPECT_FALSE(wallet().claim_daily());
    EXPECT_TRUE(wallet().daily_claimed());
    const auto& row = *std::find_if(wallet().REWARDS.begin(), wallet().REWARDS.end(),
                                    [&](const auto& r) { return r.key == morning; });
    EXPECT_EQ(wallet().balance(morning) - before, wallet().shop_amount(morning, row.shop_amount));
    wallet().daily_reset();
    EXPECT_FALSE(wallet().daily_claimed());
}

// The gift depends on the index and the date, not on balances or earlier gifts, so a repeated call
// must pay the same again. The fixture's clock stands still, which keeps the day fixed.
TEST_F(Wallet, WishPoolGiftRepeatsForTheSameIndexAndDay) {
    svc().global.less_effect = true;
    svc().difficulty.set_max_available_difficulty(3);
    auto gift = [&](int index) {
        // The order must match the reward rows, because the loop below uses the same index for
        // both.
        std::array<double, 4> before{wallet().gold(), wallet().paper(), wallet().hero_coin(), wallet().ruby()};
        wallet().add_from_wish_pool({}, index);
        std::array<double, 4> after{wallet().gold(), wallet().paper(), wallet().hero_coin(), wallet().ruby()};
        for (int i = 0; i < 4; ++i) after[i] -= before[i];
        return after;
    };
    for (int index = 0; index < 12; ++index) {
        const auto first = gift(index);
        EXPECT_EQ(gift(index), first) << index;
        for (std::size_t i = 0; i < 4; ++i) {
            // A zero means the gift did not include this currency, so the limits don't apply.
            if (first[i] == 0) continue;
            const auto& row = wallet().REWARDS[i];
            const double max = wallet().difficulty_scaled(row.key, row.wish_pool);
            // A row without its own minimum uses half of its scaled maximum.
            EXPECT_GE(first[i], std::round(row.wish_pool_min.value_or(max / 2))) << row.key;
            EXPECT_LE(first[i], std::round(max)) << row.key;
        }
    }
    research("no_more_coin", 1);
    // With this research no index may yield gold, the first entry of the gift.
    for (int index = 0; index < 30; ++index) EXPECT_EQ(gift(index)[0], 0) << index;
}

}  // namespace
