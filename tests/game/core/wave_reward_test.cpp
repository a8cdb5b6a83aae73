/*
 * Checks the wave reward cards from the weight table to the effect on the run. A WaveRewardState
 * decides which rows the table has and how heavy they are, draw picks three keys from it with the
 * global random generator, and cards folds repeated keys into records with a count. The tests then
 * check the card texts, and take, which either asks a RewardTarget for something or changes the
 * wallet. Random tests set the seed first, since every draw moves the shared generator on.
 */
#include <gtest/gtest.h>

#include "engine/resources/texture_table.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/wave_reward.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

// The keys come out in the table's own order, so comparing the vectors checks the order of the
// rows as well as their presence.
std::vector<std::string> keys_of(const Util::WeightedTable& t) {
    std::vector<std::string> out;
    for (const auto& [k, v] : t.items()) out.push_back(k);
    return out;
}

double weight(const Util::WeightedTable& t, const std::string& key) {
    // A missing row gives -1, which no real row is expected to have, so a case that lists -1
    // demands that the row is absent and not merely weightless.
    return t.contains(key) ? t[key]["weight"].get<double>() : -1.0;
}

// Everything allowed: a boss wave mid-run with every research and a hurt castle.
WaveRewardState everything() {
    WaveRewardState s;
    s.big = true;
    s.castle_hurt = true;
    s.repair_scale = 2.0;
    s.boss_wave = true;
    s.level_up_from_wave = true;
    s.touch_research = true;
    s.relics_available = true;
    s.ruby_left = true;
    s.ruby_research = true;
    s.scroll_roll = true;
    return s;
}

TEST(WaveRewardWeights, RowsFollowTheRunState) {
    struct Case {
        const char* name;
        std::function<void(WaveRewardState&)> change;
        std::vector<std::string> keys;  // empty: not checked
        std::map<std::string, double> weights;
    };
    // With every condition met the table must hold the full key list, in the same order.
    const std::vector<std::string> all(WaveReward::KEYS.begin(), WaveReward::KEYS.end());
    // Weights are products of the conditions that apply. Repair is 0.3 x 2.0 = 0.6 on a plain wave
    // and three times that, 1.8, on a boss wave; Low XP takes lv from 0.1 down to 0.02 and lv_big
    // from 0.03 to 0.006.
    const std::vector<Case> cases = {
        {"everything", [](WaveRewardState&) {}, all, {{"exp", 1.0}, {"paper_big", 0.3}, {"relic", 0.05}, {"hero", 20}}},
        {"last wave outside Infinite",
         [](WaveRewardState& s) {
             // Only both fields together leave just the currency rows. With last_wave set alone,
             // as in the Infinite case below, the hero keeps its weight of 20.
             s.last_wave = true;
             s.short_of_last = false;
         },
         {"gold", "gold_big", "paper", "paper_big", "ruby", "hero_coin", "hero_coin_big"},
         {}},
        {"relic wave", [](WaveRewardState& s) { s.relic_wave = true; }, {}, {{"relic", 10.0}}},
        {"relic wave without relics",
         [](WaveRewardState& s) {
             // Availability wins over the relic wave: without it the row is gone, instead of
             // rising to 10.
             s.relic_wave = true;
             s.relics_available = false;
         },
         {}, {{"relic", -1}}},
        {"No Relics", [](WaveRewardState& s) { s.no_relics = true; }, {}, {{"relic", -1}}},
        {"repair on a boss wave", [](WaveRewardState&) {}, {}, {{"repair", 0.3 * 2.0 * 3}}},
        {"repair on a plain wave", [](WaveRewardState& s) { s.boss_wave = false; }, {}, {{"repair", 0.3 * 2.0}}},
        {"full castle", [](WaveRewardState& s) { s.castle_hurt = false; }, {}, {{"repair", -1}}},
        {"Low XP", [](WaveRewardState& s) { s.low_xp = true; }, {}, {{"lv", 0.1 * 0.2}, {"lv_big", 0.3 * 0.1 * 0.2}}},
        {"hero maxed", [](WaveRewardState& s) { s.hero_maxed = true; }, {}, {{"hero", -1}}},
        {"hero off a boss wave", [](WaveRewardState& s) { s.boss_wave = false; }, {},
         {{"hero", -1}, {"ruby", -1}, {"hero_coin", -1}}},
        {"hero on the last wave of Infinite", [](WaveRewardState& s) { s.last_wave = true; }, {}, {{"hero", 20}}},
        {"no coin research alone", [](WaveRewardState& s) { s.no_more_coin_wave = true; }, {}, {{"gold", 1.0}}},
        {"exclude gold alone", [](WaveRewardState& s) { s.exclude_gold = true; }, {}, {{"gold", 1.0}}},
        {"both gold switches",
         [](WaveRewardState& s) {
             // Gold disappears only when both switches are on; the two cases above show that
             // either one alone leaves its weight at 1.0.
             s.no_more_coin_wave = true;
             s.exclude_gold = true;
         },
         {}, {{"gold", -1}, {"gold_big", -1}}},
        {"swipe chosen", [](WaveRewardState& s) { s.swipe_chosen = true; }, {}, {{"touch_damage", -1}}},
        {"touch setting off", [](WaveRewardState& s) { s.touch_setting = false; }, {}, {{"touch_damage", -1}}},
        {"scroll roll failed", [](WaveRewardState& s) { s.scroll_roll = false; }, {},
         {{"hero_coin", -1}, {"hero_coin_big", -1}}},
        {"nothing researched", [](WaveRewardState& s) { s = WaveRewardState{}; }, {"exp", "gold", "paper"}, {}},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh state, so nothing carries over from the case before.
        WaveRewardState s = everything();
        c.change(s);
        const Util::WeightedTable t = WaveReward::weights(s);
        if (!c.keys.empty()) {
            EXPECT_EQ(keys_of(t), c.keys) << c.name;
        }
        for (const auto& [k, w] : c.weights) EXPECT_NEAR(weight(t, k), w, 1e-12) << c.name << " " << k;
    }
}

class WaveRewardTest : public fakes::ServicesTest {
protected:
    WaveRewardTest() {
        // The tests load their own short English table, so whole card texts can be compared and do
        // not depend on the game's wording.
        EXPECT_TRUE(engine::translations()
                        .load_csv_text("keys,en\n"
                                       "BASE_SWIPE_DAMAGE,Swipe damage\n"
                                       "SCALE_SWIPE_DAMAGE,Swipe scale x%s\n"
                                       "ALL_SKILL_POWER_M,Skill power x%s\n"
                                       "WALL_HP,Wall\n"
                                       "HERO_SCROLL,Scroll\n"
                                       "GOLD,Gold\n"
                                       "ALL_HERO,Heroes\n",
                                       "test")
                        .ok());
    }
    // The translations are shared by the whole process, so they are emptied here to keep them out
    // of later tests.
    ~WaveRewardTest() override { engine::translations().clear(); }
    void research(std::string_view key, double v) { svc().global_tree.set_row(key, {v, 0.0, false}); }
    static std::string info(std::string_view key) { return WaveReward::card(key).info; }
    static std::string bold(std::string_view n) { return Util::add_color_and_bold(n); }
};

TEST_F(WaveRewardTest, RepairWeighsByTheRunsRepairScale) {
    svc().difficulty.set_difficulty(0);
    svc().difficulty.set_wave(5);
    WaveRewardState s = everything();
    // The scale here is the square root of 50, about 7.07, so the boss wave weight is 0.3 x 7.07 x
    // 3 = 6.36. The second check pins that number apart from the formula.
    s.repair_scale = svc().difficulty.wave_repair_scale();
    EXPECT_NEAR(weight(WaveReward::weights(s), "repair"), 0.3 * std::sqrt(50.0) * 3, 1e-9);
    EXPECT_NEAR(weight(WaveReward::weights(s), "repair"), 6.36, 0.005);
}

TEST_F(WaveRewardTest, DrawCountsRepeatsAndAddsUpToThree) {
    const auto table = [](std::vector<std::pair<std::string, double>> rows) {
        Util::WeightedTable t = Util::WeightedTable::object();
        for (auto& [k, w] : rows) t[k] = {{"weight", w}};
        return t;
    };
    const auto counts = [](const std::vector<ChoiceRecord>& cards) {
        std::map<std::string, int> out;
        for (const ChoiceRecord& c : cards) out[c.key] = c.count;
        return out;
    };
    // A single row has to fill all three places, which gives one card with a count of 3.
    EXPECT_EQ(counts(WaveReward::cards(WaveReward::draw(table({{"paper", 1}})))), (std::map<std::string, int>{{"paper", 3}}));
    for (int seed = 0; seed < 50; ++seed) {
        engine::global_random().set_seed(seed);
        // Each row is used once before one repeats, so two rows split the three places 2 and 1,
        // whatever the seed.
        const auto two = counts(WaveReward::cards(WaveReward::draw(table({{"gold", 1}, {"paper", 1}}))));
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two.at("gold") + two.at("paper"), 3);
        EXPECT_EQ(std::max(two.at("gold"), two.at("paper")), 2);
        // With at least three rows nothing repeats, even though e weighs 200 times as much as c.
        const auto many = WaveReward::draw(table({{"a", 1}, {"b", 5}, {"c", 0.1}, {"d", 2}, {"e", 20}}));
        EXPECT_EQ(std::set<std::string>(many.begin(), many.end()).size(), 3u) << "seed " << seed;
    }
    // Once no weight is left, the rows come in reverse table order, so only then does the
    // order decide; the three stay different.
    const auto zero_tail = [&](std::vector<std::pair<std::string, double>> rows) {
        const auto k = WaveReward::draw(table(std::move(rows)));
        return std::set<std::string>(k.begin(), k.end());
    };
    // d is the only row with weight and comes first; the other two places are filled from the end
    // of the table, c and then b, so a is left out.
    EXPECT_EQ(zero_tail({{"a", 0}, {"b", 0}, {"c", 0}, {"d", 3}}), (std::set<std::string>{"b", "c", "d"}));
    // The same weights in another order leave out c, because a and b now stand nearer the end.
    EXPECT_EQ(zero_tail({{"c", 0}, {"b", 0}, {"a", 0}, {"d", 3}}), (std::set<std::string>{"a", "b", "d"}));
}

TEST_F(WaveRewardTest, ASeededDrawRepeats) {
    const Util::WeightedTable t = WaveReward::weights(everything());
    engine::global_random().set_seed(99);
    const auto first = WaveReward::draw(t);
    // The first draw has used up random numbers, so the seed must be set again for the second to
    // match.
    engine::global_random().set_seed(99);
    EXPECT_EQ(WaveReward::draw(t), first);
    ASSERT_EQ(first.size(), 3u);
}

TEST_F(WaveRewardTest, WeightCheckDrawsAsTheOfferDoes) {
    // The research row is set before the state is read, so that the table built here and the one
    // behind weight_check see the same services.
    svc().global_tree.set_row("big_wave_reward", {1.0, 0.0, false});
    const Util::WeightedTable t = WaveReward::weights(WaveRewardState::from_services());
    for (int seed = 0; seed < 40; ++seed) {
        engine::global_random().set_seed(seed);
        std::set<std::string> checked;
        for (const auto& [key, n] : WaveReward::weight_check(1)) {
            ASSERT_LE(n, 1) << key;
            if (n == 1) checked.insert(key);
        }
        // Both ways of drawing must start from the same generator state; otherwise a difference
        // would say nothing about the drawing itself.
        engine::global_random().set_seed(seed);
        const auto drawn = WaveReward::draw(t);
        EXPECT_EQ(checked, std::set<std::string>(drawn.begin(), drawn.end())) << "seed " << seed;
    }
    int total = 0;
    // A thousand offers of three cards make 3000, so no card is lost in the count.
    for (const auto& [key, n] : WaveReward::weight_check(1000)) total += n;
    EXPECT_EQ(total, 3000);
}

TEST_F(WaveRewardTest, CardTexts) {
    EXPECT_EQ(info("touch_damage"), "Swipe damage +" + bold("2") + "\nSwipe scale x" + bold("1.10"));
    // The skill power line appears only with this research, and 0.5 is shown as the factor 1 + 0.5
    // = 1.50.
    research("swipe_power", 0.5);
    EXPECT_EQ(info("touch_damage"),
              "Swipe damage +" + bold("2") + "\nSwipe scale x" + bold("1.10") + "\nSkill power x" + bold("1.50"));
    EXPECT_EQ(info("repair"), "Wall +" + bold("20") + "%");
    EXPECT_EQ(info("lv"), "Heroes Lv.+" + bold("1"));

    const Global& hub = svc().global;
    const double gold = svc().currencies.wave_gold();
    // With zero gold the x2 and x3 texts below would be the same, and the checks would prove
    // nothing about the scale.
    ASSERT_GT(gold, 0.0);
    EXPECT_EQ(hub.big_scale(), 2);
    EXPECT_EQ(info("gold_big"), "Gold +" + bold(hub.number(gold * 2, false)));
    EXPECT_EQ(info("lv_big"), "Heroes Lv.+" + bold("2"));
    EXPECT_EQ(info("hero_coin_big"), "Scroll +" + bold("2"));
    research("bigger_big_wave_reward", 1);
    // The extra scroll is added after the big scale. Scaled along with the rest, the big card
    // would read (1 + 1) x 3 = 6 instead of 4.
    research("one_more_scoll", 1);
    EXPECT_EQ(hub.big_scale(), 3);
    EXPECT_EQ(info("gold_big"), "Gold +" + bold(hub.number(gold * 3, false)));
    EXPECT_EQ(info("hero_coin"), "Scroll +" + bold("2"));      // 1 + more_scoll
    EXPECT_EQ(info("hero_coin_big"), "Scroll +" + bold("4"));  // 1 x 3 + more_scoll
    EXPECT_EQ(WaveReward::card("paper").key, "paper");
}

// Records what the cards ask of the run.
struct RecordingRun : RewardTarget {
    std::vector<std::string> calls;
    void add_exp(double v) override { calls.push_back("exp " + std::to_string(static_cast<int>(v))); }
    void gain_level(int n) override { calls.push_back("lv " + std::to_string(n)); }
    // The share is logged in whole percent, so restoring 0.2 reads "restore 20".
    void restore(double r) override { calls.push_back("restore " + std::to_string(static_cast<int>(r * 100))); }
    void offer_hero() override { calls.push_back("hero"); }
    void offer_relic() override { calls.push_back("relic"); }
};

TEST_F(WaveRewardTest, EveryCardHasItsPictureTextAndEffectInOneRow) {
    for (std::string_view key : WaveReward::KEYS) {
        const WaveReward::Row* row = WaveReward::row(key);
        // Stops the test on a missing row, because the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(WaveReward::card(key).texture, engine::textures().load(row->picture)) << key;
        EXPECT_FALSE(WaveReward::card(key).info.empty()) << key;
    }
    // The relic card is no fox, and experience and levels are no clock.
    for (std::string_view key : {"relic", "exp", "exp_big", "lv", "lv_big"}) {
        const std::string_view picture = WaveReward::row(key)->picture;
        EXPECT_EQ(picture.find("fox"), std::string_view::npos) << key;
        EXPECT_EQ(picture.find("time"), std::string_view::npos) << key;
    }
    EXPECT_EQ(WaveReward::row("nothing"), nullptr);

    RecordingRun run;
    // The paper card asks nothing of the run, so its effect can only be seen as a higher balance
    // afterwards.
    const double before = svc().currencies.balance("paper");
    struct Case {
        const char* key;
        double scale;
        const char* call;  // what the run was asked, or "" for a wallet card
    };
    for (const Case c : {Case{"lv_big", 2, "lv 2"}, Case{"lv", 1, "lv 1"}, Case{"repair", 1, "restore 20"},
                         Case{"hero", 1, "hero"}, Case{"relic", 1, "relic"}, Case{"paper", 1, ""}}) {
        // One run serves all the cases, so its list is emptied to show only the calls of the
        // current card.
        run.calls.clear();
        EXPECT_TRUE(WaveReward::take(c.key, run, c.scale, {}));
        EXPECT_EQ(run.calls, std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.key;
    }
    EXPECT_GT(svc().currencies.balance("paper"), before);
    log.warnings();  // no HUD here for the paper's flying icons
    // These are the two cards that make the run offer something further, a hero or a relic.
    EXPECT_EQ(WaveReward::row("hero")->leads_to_pick && WaveReward::row("relic")->leads_to_pick, true);
    EXPECT_FALSE(WaveReward::row("gold")->leads_to_pick);
    EXPECT_FALSE(WaveReward::take("nothing", run, 1, {}));
}

TEST_F(WaveRewardTest, TheHubsOfferComesFromTheRunState) {
    svc().difficulty.set_wave(svc().difficulty.max_wave());  // the last wave: exp and the hero go
    std::set<std::string> seen;
    // One offer may miss paper by chance, so the keys are gathered over thirty seeds. For exp the
    // same set shows that none of these offers had it.
    for (int seed = 0; seed < 30; ++seed) {
        engine::global_random().set_seed(seed);
        const std::vector<ChoiceRecord> cards = svc().global.create_wave_reward();
        int total = 0;
        for (const ChoiceRecord& c : cards) {
            total += c.count;
            seen.insert(c.key);
        }
        EXPECT_EQ(total, 3);
    }
    EXPECT_FALSE(seen.contains("exp"));
    EXPECT_TRUE(seen.contains("paper"));
}

}  // namespace
}  // namespace game
