/*
 * Runs the relic system on a small world of three monsters, three materials and three relics:
 * drops from kills, crafting, paid charge slots, card choices, boosts, texts, saves and the
 * carry-over of an ascension. The fixture fills the monsters, then the tables, then emits the load
 * signal, and the tests reach the shared services from there. Many tests write public state such
 * as relics and materials directly, which sets a level or a stock without crafting or killing.
 * Research rows and the ascension number act as switches for gated behaviour, and random drops are
 * measured over thousands of kills.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/util/random.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/achievements.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/relics.hpp"

namespace {

using game::Json;
using game::Relics;
using game::svc;

// drop_material takes the kind of target as a plain int, so the enum values are cast once here.
constexpr int kMonster = static_cast<int>(game::C::TYPE::MONSTER);
constexpr int kBoss = static_cast<int>(game::C::TYPE::BOSS);

// Expected numbers in the tests are worked out from the three tables in the constructor, so
// changing a weight, scale, price or index there shifts results far below.
class RelicsTest : public game::fakes::ServicesTest {
protected:
    RelicsTest() {
        // The monsters are in place before set_tables runs, because a material's list of sources
        // (goo from slime, shard from king) joins these rows with the material table. The ghost
        // names no material of its own and is marked for random ones instead.
        svc().monster_manager.monster_configs = Json{
            {"slime", {{"materials", {"goo", "bone"}}, {"boss", false}, {"difficulty", 0.0}}},
            {"king", {{"materials", {"shard"}}, {"boss", true}, {"difficulty", 2.0}}},
            {"ghost", {{"materials", Json::array()}, {"boss", false}, {"random_material", true}}},
        };
        // The rows differ on purpose: ring has a boost of 0.0 that must still be listed, amulet
        // names a picture that does not exist and is kept over an ascension, and cup is gated by
        // difficulty, wave and timeline together.
        const Json relics{
            {"ring", {{"tier", "RARE"}, {"index", 2.0}, {"icon", "relic_ring"}, {"show_name", "RING"},
                      {"scale", 1.5}, {"max", 5.0}, {"fire", 0.1}, {"gold_gain", 0.0}}},
            {"amulet", {{"tier", "EPIC"}, {"index", 1.0}, {"icon", "no_such_picture"}, {"scale", 2.0},
                        {"max", 3.0}, {"keep", true}, {"fire", 0.05}}},
            {"cup", {{"tier", "LEGENDARY"}, {"scale", 1.0}, {"max", 1.0}, {"difficulty", 3.0}, {"wave", 50.0},
                     {"timeline", 1.0}}},
        };
        // Bone has weight 0, which keeps it out of random draws in timeline 0 but not out of the
        // slime's own drops. Shard has timeline 1, yet the king drops it in timeline 0 as well.
        const Json materials{
            {"goo", {{"tier", "NORMAL"}, {"index", 2.0}, {"weight", 1.0}, {"show_name", "GOO"}}},
            {"bone", {{"tier", "RARE"}, {"index", 1.0}, {"weight", 0.0}, {"keep", true}, {"show_name", "BONE"}}},
            {"shard", {{"tier", "EPIC"}, {"index", 3.0}, {"weight", 1.0}, {"timeline", 1.0}}},
        };
        // The 0.0 for bone in the amulet recipe covers a need that must vanish from the list
        // instead of showing up as zero.
        const Json recipes{
            {"ring", {{"goo", 3.0}, {"bone", 1.0}}},
            {"amulet", {{"goo", 1.0}, {"bone", 0.0}}},
            {"cup", {{"bone", 2.0}}},
        };
        // set_tables returns the problems it found, so an empty result shows that the rows above
        // are well formed.
        EXPECT_TRUE(r().set_tables(relics, materials, recipes).empty());
        // Loading comes after the tables, since a loaded section is matched against the keys they
        // define.
        svc().saves.load_all_signal.emit();
    }
    Relics& r() { return svc().relics; }
    // Writes the value straight into the research row, so no tree node has to be bought first.
    void research(const char* key, double value) { svc().global_tree.set_row(key, {value, 0.0, false}); }
    // modify takes a difference, so the wanted balance is turned into one: with 1000 held,
    // ruby(40) books -960.
    void ruby(double amount) { svc().currencies.modify("ruby", amount - svc().currencies.ruby(), false, {}, false); }
};

TEST_F(RelicsTest, TablesFillTheStateAndTheLootLists) {
    EXPECT_EQ(r().relics, (std::map<std::string, int, std::less<>>{{"amulet", 0}, {"cup", 0}, {"ring", 0}}));
    EXPECT_EQ(r().materials.size(), 3u);
    // The sources are found by looking from the monsters to their materials; the material rows
    // name no monster.
    EXPECT_EQ(r().material_row("goo")->from, std::vector<std::string>{"slime"});
    EXPECT_EQ(r().material_row("shard")->from, std::vector<std::string>{"king"});
    ASSERT_EQ(r().relic_row("ring")->boosts.size(), 2u);  // fire and gold_gain; other columns are no boosts
    // Unknown keys answer with -1 and an empty tier instead of failing, so callers can ask about
    // any key.
    EXPECT_EQ(r().index("nothing"), -1.0);
    EXPECT_EQ(r().tier("nothing"), "");
    // Three faults are planted here: max as text, keep as text, and a recipe that asks for gold
    // while the material table is empty. The three reported problems show that checking goes on
    // after the first.
    const auto problems = r().set_tables(Json{{"bad", {{"max", "many"}, {"keep", "yes"}}}}, Json::object(),
                                         Json{{"bad", {{"gold", 2.0}}}});
    EXPECT_EQ(problems.size(), 3u);
}

// The bonus rises in steps with the kill count, and current_upper gives the count at which the
// next step begins. A step is reached at its exact number: 49 kills give 0 with 50 as the goal, 50
// kills give 0.02 with 250 as the goal. Bosses use shorter steps, starting at 10.
TEST_F(RelicsTest, KillCountBonusAndItsSteps) {
    struct Case {
        int kills;
        bool boss;
        double bonus;
        int upper;
    };
    // Past the last step both results stay put: 5000 boss kills still give 0.10 and the goal
    // remains 2000.
    const Case cases[] = {{0, false, 0.0, 50},      {49, false, 0.0, 50},    {50, false, 0.02, 250},
                          {10000, false, 0.10, 10000}, {9, true, 0.0, 10},   {10, true, 0.02, 50},
                          {2000, true, 0.10, 2000},  {5000, true, 0.10, 2000}};
    game::MagicDictionary& codex = svc().magic_dictionary;
    for (const Case& c : cases) {
        // Count and kind go into the key, so that no case adds to the kills of another. The check
        // after the loop reuses "m50" from here.
        const std::string key = "m" + std::to_string(c.kills) + (c.boss ? "b" : "");
        for (int i = 0; i < c.kills; ++i) codex.count(game::MagicDictionary::ENEMIES, key);
        EXPECT_NEAR(r().additional_chance(key, c.boss), c.bonus, 1e-12) << key;
        EXPECT_EQ(Relics::current_upper(c.kills, c.boss), c.upper) << key;
    }
    // The 50 kills counted in the loop add their 0.02 to the base chance of 0.05.
    EXPECT_NEAR(r().drop_chance("m50", false), 0.05 + 0.02, 1e-12);
}

TEST_F(RelicsTest, DropsNeedTheResearchAndFollowTheChance) {
    // 0.05 + 2.0 is above 1, so whether something drops no longer depends on the draw and the
    // counts below are exact.
    research("more_material_chance", 2.0);  // the chance is certain
    r().drop_material("slime", kMonster);
    EXPECT_EQ(r().material_count, 0);  // no "relics" research
    research("relics", 1.0);
    std::vector<std::pair<std::string, int>> heard;
    // Connected after the first, fruitless kill; the signal carries the material and the number of
    // pieces gained.
    r().add_material_signal.connect([&](std::string k, int n) { heard.emplace_back(k, n); });
    r().drop_material("slime", kMonster);
    ASSERT_EQ(heard.size(), 1u);  // one of the two, picked at random
    EXPECT_EQ(heard[0].second, 1);
    EXPECT_EQ(r().material_count, 1);
    // A first drop also opens the material's entry in the dictionary, in the same section that
    // relics use.
    EXPECT_TRUE(svc().magic_dictionary.unlocked(game::MagicDictionary::RELICS, heard[0].first));
    heard.clear();
    // With this research the slime's materials are rolled one by one, so goo and bone both come
    // instead of one of them. The other row adds 2 pieces to the usual 1, which gives 3 of each
    // and a run count of 1 + 3 + 3 = 7.
    research("material_calculate_separately", 1.0);
    research("more_material", 2.0);
    r().drop_material("slime", kMonster);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"goo", 3}, {"bone", 3}}));
    EXPECT_EQ(r().material_count, 7);
    // A monster without a config drops nothing and leaves the run count alone.
    r().drop_material("nobody", kMonster);
    EXPECT_EQ(r().material_count, 7);
}

// The king has a single material, so the share of kills that give a shard is the drop chance
// itself, undiluted by a pick between materials.
TEST_F(RelicsTest, BossAndEliteChances) {
    research("relics", 1.0);
    game::Difficulty& d = svc().difficulty;
    d.boss_drop = 2.0;
    // 0.05 base x 2 for a boss: a draw of 0.1 or below gives the shard. Run many kills and
    // compare the rate with the chance (the engine's generator is seeded by the fixture).
    const auto rate = [&](int type, bool elite) {
        // Cleared on each call, so the rates do not add up from one check to the next.
        r().materials["shard"] = 0;
        // At a chance of 0.1 the rate over 20000 kills scatters by about 0.002, and at 0.2 by
        // about 0.003, so a tolerance of 0.01 leaves room for chance but still tells 0.10 from
        // 0.20.
        constexpr int kKills = 20000;
        for (int i = 0; i < kKills; ++i) r().drop_material("king", type, elite);
        return r().materials["shard"] / double(kKills);
    };
    EXPECT_NEAR(rate(kBoss, false), 0.10, 0.01);
    EXPECT_NEAR(rate(kBoss, true), 0.20, 0.01);   // (0.05 + 0.05) x 2
    EXPECT_NEAR(rate(kMonster, true), 0.10, 0.01);  // no boss factor for a plain hit-target kind
    // The middle or last wave of the mode: an elite boss gets + 1 after the factor.
    d.set_wave(d.middle_wave());
    ASSERT_TRUE(d.elite_boss_wave());
    // (0.05 + 0.05) x 2 + 1 = 1.2, so a shard is certain. The rate is exactly 1 and not 1.2,
    // because without the more_material_100 research a kill gives one step at most.
    EXPECT_DOUBLE_EQ(rate(kBoss, true), 1.0);
}

TEST_F(RelicsTest, ChancesAboveOneGiveSureStepsOnlyWithTheResearch) {
    research("relics", 1.0);
    // The base 0.05 is taken off so that base and research together make 2.3.
    research("more_material_chance", 2.3 - 0.05);  // drop chance 2.3
    const auto drops = [&](int kills) {
        r().materials["shard"] = 0;
        for (int i = 0; i < kills; ++i) r().drop_material("king", kMonster);
        return r().materials["shard"];
    };
    EXPECT_EQ(drops(100), 100);  // exactly one step however far the chance exceeds 1
    research("more_material_100", 1.0);
    // 2.3 means two sure steps and a 0.3 chance of a third, so about 23000 shards for 10000 kills.
    const int n = drops(10000);
    EXPECT_GE(n, 2 * 10000);
    EXPECT_NEAR((n - 20000) / 10000.0, 0.3, 0.02);  // two sure steps and a 30 % third
}

// Weights and timeline are looked up when a random material is drawn, not when the tables load, so
// a change of timeline takes effect at once in both directions.
TEST_F(RelicsTest, RandomMaterialsFollowTheTimelineAtDrawTime) {
    research("relics", 1.0);
    int refreshed = 0;
    r().refresh_materials.connect([&] { ++refreshed; });
    r().drop_material("ghost", kMonster, true, true);  // (0 + 1) x 2 for an elite
    // Goo and shard both have weight 1, so which of them comes is open and only the sum is fixed.
    EXPECT_EQ(r().materials["goo"] + r().materials["shard"], 2);
    EXPECT_EQ(r().material_count, 0);  // random materials are not counted in the run
    // The two pieces are announced by one refresh, not by one each.
    EXPECT_EQ(refreshed, 1);
    r().add_random(500);
    EXPECT_EQ(r().materials["bone"], 0);  // weight 0 stays out in timeline 0
    svc().ascensions.ascension = 1;
    // 3000 draws make it practically impossible that bone, now in the draw, stays away by chance.
    r().add_random(3000);
    EXPECT_GT(r().materials["bone"], 0);
    // A new world brings the timeline back to 0 in the same program: out of the draw again, and
    // the table itself was never changed.
    svc().ascensions.ascension = 0;
    svc().ascensions.new_world = 1;
    // Bone keeps what it gained in timeline 1, so the check compares with this number instead of
    // 0.
    const int bones = r().materials["bone"];
    r().add_random(3000);
    EXPECT_EQ(r().materials["bone"], bones);
    // The row still holds the 0 it was loaded with, which is what lets bone leave the draw again.
    EXPECT_DOUBLE_EQ(r().material_row("bone")->weight, 0.0);
}

// A need is the recipe amount times scale to the power of the level, rounded down. For ring with
// scale 1.5, goo costs 3 at level 0, 4 at level 1 (4.5) and 6 at level 2 (3 x 2.25 = 6.75).
TEST_F(RelicsTest, CraftNeedsAndLevels) {
    r().materials["goo"] = 100;
    r().materials["bone"] = 100;
    EXPECT_EQ(r().craft_materials("ring"), (Relics::Recipe{{"goo", 3.0}, {"bone", 1.0}}));
    EXPECT_EQ(r().craft_materials("amulet"), (Relics::Recipe{{"goo", 1.0}}));  // base 0: no need
    ASSERT_TRUE(r().craft("ring"));
    EXPECT_EQ(r().materials["goo"], 97);
    EXPECT_TRUE(r().maxed("ring"));  // below timeline 2 one craft maxes it
    EXPECT_FALSE(r().can_craft("ring"));
    EXPECT_FALSE(r().craft("ring"));
    // From timeline 2 the table's max of 5 counts instead of the single craft, so ring at level 1
    // can go on.
    svc().ascensions.ascension = 2;
    EXPECT_FALSE(r().maxed("ring"));
    ASSERT_TRUE(r().craft("ring"));  // level 1: 3 x 1.5 = 4.5 -> 4, 1 x 1.5 -> 1
    // 97 goo were left and the second craft took 4. Rounding starts from the recipe each time, not
    // from the last rounded need: bone at level 2 is 2.25 -> 2, where 1 x 1.5 from the rounded 1
    // would stay at 1.
    EXPECT_EQ(r().materials["goo"], 93);
    EXPECT_EQ(r().craft_materials("ring"), (Relics::Recipe{{"goo", 6.0}, {"bone", 2.0}}));  // 6.75 -> 6
    // With the flag set the level is ignored and the plain recipe comes back, although ring is at
    // level 2.
    EXPECT_EQ(r().craft_materials("ring", true), (Relics::Recipe{{"goo", 3.0}, {"bone", 1.0}}));
    r().relics["ring"] = 5;
    EXPECT_TRUE(r().maxed("ring"));
    // Recipe base 1 with scale 0.5 at level 1: 0.5 is left out of the need.
    r().set_tables(Json{{"half", {{"scale", 0.5}, {"max", 9.0}}}}, Json{{"goo", {{"weight", 1.0}}}},
                   Json{{"half", {{"goo", 1.0}}}});
    r().relics["half"] = 1;
    // 0.5 rounds down to 0, and a need of 0 is dropped from the list as in the amulet recipe.
    EXPECT_TRUE(r().craft_materials("half").empty());
}

// There is enough bone but one goo too few for ring, so a craft that paid as it went through the
// recipe would be caught having taken bone. The whole need has to be checked before anything is
// spent.
TEST_F(RelicsTest, CraftWithoutEnoughMaterialsChangesNothing) {
    r().materials["goo"] = 2;
    r().materials["bone"] = 5;
    int unlocked_before = 0;
    // Summing the flags over all relic entries notices any entry that a refused craft opened, not
    // just that of ring.
    for (const auto& [k, e] : svc().magic_dictionary.relics()) unlocked_before += e.unlocked;
    EXPECT_FALSE(r().craft("ring"));
    EXPECT_EQ(r().materials["goo"], 2);
    EXPECT_EQ(r().materials["bone"], 5);
    EXPECT_EQ(r().level("ring"), 0);
    int unlocked_after = 0;
    for (const auto& [k, e] : svc().magic_dictionary.relics()) unlocked_after += e.unlocked;
    EXPECT_EQ(unlocked_after, unlocked_before);
    // An unknown relic is refused as well, although no recipe exists that could fall short.
    EXPECT_FALSE(r().craft("no_such_relic"));
}

// The price grows by 50 with each slot bought, and a purchase that fails neither takes ruby nor
// emits the change signal.
TEST_F(RelicsTest, ChargeSlotsArePaidAndCapped) {
    int changed = 0;
    r().relic_charge_max_changed.connect([&] { ++changed; });
    ruby(40);
    EXPECT_FALSE(r().buy_slot());  // short
    EXPECT_EQ(changed, 0);
    ruby(1000);
    for (int price : {50, 100, 150}) {
        EXPECT_EQ(r().cost_ruby(), price);
        EXPECT_TRUE(r().buy_slot());
    }
    EXPECT_TRUE(r().ruby_count_update_maxed());
    EXPECT_FALSE(r().buy_slot());  // at the cap nothing is paid
    // 1000 - (50 + 100 + 150) = 700, so the refused fourth try cost nothing.
    EXPECT_DOUBLE_EQ(svc().currencies.ruby(), 700.0);
    EXPECT_EQ(changed, 3);
    // One slot is there from the start and the three bought ones come on top.
    EXPECT_EQ(r().max_pinned(), 4);
    svc().ascensions.new_world = 1;  // five more slots after a new world
    // The cap is worked out from new_world when asked, so the same three purchases stop being the
    // maximum without any reset.
    EXPECT_FALSE(r().ruby_count_update_maxed());
}

TEST_F(RelicsTest, PinningDropsTheOldestAndRepinningMakesNewest) {
    // A relic at level 0 is not offered, so each one gets a level before the lists are checked.
    for (auto& [k, lv] : r().relics) lv = 1;
    r().ruby_count_update = 1;  // two slots
    r().pin_relic("ring");
    r().pin_relic("amulet");
    // Ring is already pinned, so it moves to the end of the list instead of taking a second slot.
    // That makes amulet the oldest, and it is the one that cup pushes out next.
    r().pin_relic("ring");
    EXPECT_EQ(r().pinned_relics, (std::vector<std::string>{"amulet", "ring"}));
    r().pin_relic("cup");
    EXPECT_EQ(r().pinned_relics, (std::vector<std::string>{"ring", "cup"}));
    // Pinned relics are left out of the offer, so only the one that was pushed out is back.
    EXPECT_EQ(r().available_relics(), std::vector<std::string>{"amulet"});
    r().banned_relics = {"amulet"};
    EXPECT_TRUE(r().available_relics().empty());
    // With the rest pinned and amulet banned nothing can be drawn, and the choice is empty instead
    // of being filled up with repeats.
    EXPECT_TRUE(r().create_choices().empty());
}

// Three cards are dealt even when fewer relics are owned, so keys repeat. With two relics neither
// may fill all three cards, which leaves a split of 2 and 1.
TEST_F(RelicsTest, RelicCardsRepeatAndFollowTheWaveSeed) {
    r().relics["ring"] = 1;
    svc().difficulty.wave_seed = 77;
    // Deals anew on each call, so equal results mean that the same state gives the same cards.
    auto keys = [&] {
        std::vector<std::string> k;
        for (const Json& card : r().create_choices()) k.push_back(card["key"]);
        return k;
    };
    EXPECT_EQ(keys(), (std::vector<std::string>{"ring", "ring", "ring"}));
    r().relics["amulet"] = 2;
    const auto two = keys();
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(std::count(two.begin(), two.end(), "ring") + std::count(two.begin(), two.end(), "amulet"), 3);
    EXPECT_NE(std::count(two.begin(), two.end(), "ring"), 3);
    EXPECT_NE(std::count(two.begin(), two.end(), "amulet"), 3);
    r().relics["cup"] = 1;
    const auto first = keys();
    // The same wave after a reload offers the same cards.
    svc().saves.save_all_signal.emit();
    // Moves the global generator to another state before the second deal; cards drawn from it
    // would then be likely to differ.
    engine::global_random().set_seed(999);
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(keys(), first);
    const auto cards = r().create_choices();
    // A position of 0 means that the path begins with the folder, not merely contains it.
    EXPECT_EQ(cards[0]["image"].get<std::string>().find("art/relics/"), 0u);
    EXPECT_FALSE(cards[0]["info"].get<std::string>().empty());
}

// A charged relic gives its boost times its level: ring at level 2 adds 0.1 x 2 = 0.2 fire, amulet
// at level 1 adds 0.05.
TEST_F(RelicsTest, ChargedRelicsApplyTheirBoostsByLevel) {
    r().relics["ring"] = 2;
    r().relics["amulet"] = 1;
    const double fire = svc().all_boosts.value(game::Boosts::FIRE);
    // Writing the pinned list gives no boost by itself, so the first fire check sees ring alone.
    r().pinned_relics = {"amulet"};
    r().add_relic("ring");
    r().add_relic("ring");  // taken once
    EXPECT_EQ(r().current_relics, std::vector<std::string>{"ring"});
    EXPECT_NEAR(svc().all_boosts.value(game::Boosts::FIRE), fire + 0.2, 1e-12);
    r().apply_relics();
    // apply_relics adds on top of what is there and resets nothing: the 0.2 from add_relic stays,
    // then amulet brings 0.05 and ring 0.2 once more.
    EXPECT_NEAR(svc().all_boosts.value(game::Boosts::FIRE), fire + 0.2 + 0.05 + 0.2, 1e-12);
    // The relics taken in the run come first, the pinned ones after them.
    EXPECT_EQ(r().charged_relics(), (std::vector<std::string>{"ring", "amulet"}));
    r().clear_current();
    EXPECT_TRUE(r().current_relics.empty());
}

// A material needs its own timeline and also a source the player can meet, while a relic is held
// back by its own difficulty, wave and timeline. Ring has none of these columns and shows at once,
// even at level 0.
TEST_F(RelicsTest, WhatThePlayerCanSee) {
    using T = Relics::TYPE;
    EXPECT_TRUE(r().unlocked(T::MATERIAL, "goo"));    // slime takes part from difficulty 0
    EXPECT_FALSE(r().unlocked(T::MATERIAL, "shard"));  // timeline 1 needed
    svc().ascensions.ascension = 1;
    EXPECT_FALSE(r().unlocked(T::MATERIAL, "shard"));  // and the king needs difficulty 2
    svc().difficulty.set_max_available_difficulty(2);
    EXPECT_TRUE(r().unlocked(T::MATERIAL, "shard"));
    EXPECT_TRUE(r().unlocked(T::RELIC, "ring"));
    EXPECT_FALSE(r().unlocked(T::RELIC, "cup"));
    svc().difficulty.set_max_available_difficulty(3);
    svc().difficulty.max_reached_wave = 50;
    // Difficulty 3, wave 50 and the timeline of 1 set earlier now meet the three gates of cup.
    EXPECT_TRUE(r().unlocked(T::RELIC, "cup"));
    svc().ascensions.ascension = 0;
    // Back in timeline 0 the dictionary hides cup because of its timeline. Goo has no such column,
    // and slime is neither a relic nor a material, so neither is hidden.
    EXPECT_TRUE(r().hide_in_dict("cup"));
    EXPECT_FALSE(r().hide_in_dict("goo"));
    EXPECT_FALSE(r().hide_in_dict("slime"));
}

TEST_F(RelicsTest, ImagesAndTexts) {
    // icon joins the folder with the name from the table, while icon_texture falls back to the bag
    // picture if that file does not exist. A key without a row gets the bag from icon too.
    EXPECT_EQ(r().icon("ring"), "art/relics/relic_ring.png");
    EXPECT_EQ(r().icon_texture("ring"), "art/relics/relic_ring.png");
    EXPECT_EQ(r().icon_texture("amulet"), "art/relics/relic_bag.png");  // the file is missing
    EXPECT_EQ(r().icon("nothing"), "art/relics/relic_bag.png");
    r().relics["amulet"] = 1;
    r().pinned_relics = {"amulet"};
    // Only these two texts are translated, so others appear as their bare keys; that is why
    // WONT_RESET and WORKSHOP can be searched for below.
    ASSERT_TRUE(engine::translations().load_csv_text("keys,en\nRELIC_STATUS,Status: %s\nCHARGED,charged in %s\n", "t"));
    const std::string info = r().relic_info("amulet", true, true);
    // The table of texts is shared by the whole program, so it is emptied as soon as the info text
    // is built.
    engine::translations().clear();
    EXPECT_NE(info.find("WONT_RESET"), std::string::npos);
    EXPECT_NE(info.find("Status: "), std::string::npos);
    EXPECT_NE(info.find("charged in WORKSHOP"), std::string::npos) << info;
    EXPECT_EQ(info.find("Lv."), std::string::npos);  // levels show from timeline 2
    svc().ascensions.ascension = 2;
    EXPECT_NE(r().relic_info("amulet", false).find("Lv.1/3"), std::string::npos);
    r().materials["goo"] = 12;
    EXPECT_NE(r().material_info("goo", true, "m:").find("(12)"), std::string::npos);
    EXPECT_NE(r().material_info("goo", true, "m:").find("m:slime"), std::string::npos);
    const std::string needs = r().craft_materials_info("ring");
    // Asserted first, because a failed search returns the largest possible position, which would
    // make the order check below misleading.
    ASSERT_NE(needs.find("BONE"), std::string::npos);
    EXPECT_LT(needs.find("BONE"), needs.find("GOO"));  // by the materials' index
    EXPECT_EQ(r().show_name("ring"), "RING");
    // A key without a name in the tables is shown as it is.
    EXPECT_EQ(r().show_name("slime"), "slime");
}

TEST_F(RelicsTest, SaveRoundTripAndDamagedSection) {
    r().relics["ring"] = 1;
    r().materials["goo"] = 4;
    r().current_relics = {"ring"};
    r().ruby_count_update = 2;
    r().intro_read = true;
    svc().saves.save_all_signal.emit();
    const Json saved = svc().saves.l(Relics::SAVE_KEY);
    EXPECT_EQ(saved.size(), 8u);
    // Changed after saving, so the 4 that comes back can only be from the saved section.
    r().materials["goo"] = 0;
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(r().materials["goo"], 4);
    EXPECT_EQ(r().current_relics, std::vector<std::string>{"ring"});
    // Ring got its level by direct assignment and never went through craft, so its open dictionary
    // entry comes from the save and load.
    EXPECT_TRUE(svc().magic_dictionary.unlocked(game::MagicDictionary::RELICS, "ring"));

    // Each field is damaged in its own way. Negative numbers and text become 0, 3.9 is cut to 3,
    // the number and the duplicate leave the pinned list, and text in place of a bool reads as
    // false.
    svc().saves.s(Relics::SAVE_KEY, Json{{"relics", {{"ring", -2}, {"amulet", "x"}}},
                                         {"materials", {{"goo", 3.9}, {"gone", 8}}},
                                         {"pinned_relics", {"ring", 5, "ring"}},
                                         {"ruby_count_update", -1},
                                         {"intro_read", "yes"}});
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(r().relics["ring"], 0);
    EXPECT_EQ(r().relics["amulet"], 0);
    EXPECT_EQ(r().materials["goo"], 3);
    EXPECT_FALSE(r().materials.contains("gone"));  // dropped: the table no longer has it
    EXPECT_EQ(r().pinned_relics, std::vector<std::string>{"ring"});
    EXPECT_EQ(r().ruby_count_update, 0);
    EXPECT_FALSE(r().intro_read);
    // A section of the wrong shape altogether must still leave a row for each relic in the table.
    svc().saves.s(Relics::SAVE_KEY, Json::array());
    svc().saves.load_all_signal.emit();
    EXPECT_EQ(r().relics.size(), 3u);
}

TEST_F(RelicsTest, AscensionCarryOver) {
    for (int timeline : {1, 2}) {
        // The state is written afresh for both timelines, as the first ascension has already used
        // it up.
        r().relics = {{"ring", 3}, {"amulet", 2}, {"cup", 0}};
        r().materials = {{"goo", 5}, {"bone", 6}, {"shard", 0}};
        r().pinned_relics = {"ring", "amulet"};
        r().current_relics = {"ring"};
        r().banned_relics = {"cup"};
        r().ruby_count_update = 2;
        // The number is raised before the signal, because the reset reads the new timeline to
        // decide how much to keep.
        svc().ascensions.ascension = timeline;
        svc().ascensions.start_ascension.emit();
        EXPECT_EQ(r().relics["amulet"], 2) << timeline;  // "keep" keeps its level
        // Ring has no "keep": it falls from 3 to 0 on the way to timeline 1, but to 1 on the way
        // to timeline 2.
        EXPECT_EQ(r().relics["ring"], timeline >= 2 ? 1 : 0) << timeline;
        EXPECT_EQ(r().materials["goo"], 0);
        EXPECT_EQ(r().materials["bone"], 6);
        // A pin survives only with a relic that still has a level, so ring stays pinned in
        // timeline 2 and drops out in timeline 1.
        EXPECT_EQ(r().pinned_relics,
                  timeline >= 2 ? (std::vector<std::string>{"ring", "amulet"}) : std::vector<std::string>{"amulet"});
        EXPECT_TRUE(r().current_relics.empty());
        EXPECT_TRUE(r().banned_relics.empty());
        // Slots were paid for in ruby and are not taken back.
        EXPECT_EQ(r().ruby_count_update, 2);
    }
}

TEST_F(RelicsTest, AchievementsCountCraftedAndChargedRelics) {
    r().materials["goo"] = 10;
    r().materials["bone"] = 10;
    // A reference to the live service, so the later checks see what craft and add_relic unlock in
    // between.
    const game::Achievements& a = svc().achievements;
    EXPECT_FALSE(a.unlocked("CRAFT_1_RELIC_N"));
    ASSERT_TRUE(r().craft("amulet"));
    EXPECT_TRUE(a.unlocked("CRAFT_1_RELIC_N"));
    EXPECT_FALSE(a.unlocked("CRAFT_10_RELIC_N"));
    EXPECT_FALSE(a.unlocked("CHARGE_1_RELIC"));
    r().add_relic("amulet");
    EXPECT_TRUE(a.unlocked("CHARGE_1_RELIC"));
    EXPECT_FALSE(a.unlocked("CHARGE_10_RELIC"));
}

}  // namespace
