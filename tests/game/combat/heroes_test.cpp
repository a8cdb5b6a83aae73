/*
 * Exercises the hero collection service through real game services: what a save section loads
 * into, how ranks, tree points, summon odds, the daily hero and recycling are worked out, and
 * which heroes a run offers. A test usually sets research levels or ascension, loads a small JSON
 * section, then calls the service and checks records, signals or log lines. Records are shared and
 * mutable, so many tests write ranks or copies straight into them instead of playing up to that
 * state. Where a test counts signals, its listener must be connected before the call that emits
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/util/random.hpp"
#include "fakes/fake_castle.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/wishpool/wish_pool.hpp"

namespace {

using game::Heroes;
using game::Json;
using game::svc;

// What the save store hands back: every number a real.
Json as_reals(Json j) {
    if (j.is_number()) return j.get<double>();
    // Objects and arrays are walked alike, since iterating either yields its values; strings,
    // booleans and null come back unchanged.
    if (j.is_structured())
        for (auto& v : j) v = as_reals(v);
    return j;
}

class HeroesTest : public game::fakes::ServicesTest {
protected:
    Heroes& heroes() { return svc().heroes; }
    // Reads the given section as the load broadcast would.
    void load(const Json& section) {
        // The section must be in the store before init(), which reads it from there. Calling
        // load() again within a test replaces the collection, so table-driven tests can reuse one
        // fixture.
        svc().saves.s(Heroes::SAVE_KEY, as_reals(section));
        heroes().init();
    }
    // Sets a research level directly, bypassing costs and prerequisites; the checks below see it
    // on the next call, with no reload.
    void research(std::string_view key, double value) { svc().global_tree.set_row(key, {value, 0.0, false}); }
    // Dereferences the lookup without a check, so the hero must already have a record. The
    // reference is to the live record, and writing through it changes what the service sees.
    Heroes::Record& rec(std::string_view key) { return *heroes().record(key); }
    // Keeps the collection's own iteration order, because several tests compare that order as well
    // as the contents.
    std::vector<std::string> owned() {
        std::vector<std::string> keys;
        for (const auto& [k, _] : heroes().all_heroes()) keys.push_back(k);
        return keys;
    }
};

TEST_F(HeroesTest, CatalogueHoldsTheNineteenHeroesInOrder) {
    const auto& rows = heroes().HEROES;
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows.front().key, "Ice Rat");
    EXPECT_EQ(rows.back().key, "Cheer Leader");
    // insert() reports false for a key already present, so this catches duplicate catalogue keys
    // while the same loop checks that each row has a skill and a team.
    std::set<std::string> keys;
    for (const Heroes::HeroRow& r : rows) {
        EXPECT_TRUE(keys.insert(r.key).second);
        EXPECT_NE(heroes().skill(r.key), nullptr) << r.key;
        EXPECT_FALSE(r.team.empty()) << r.key;
    }
    EXPECT_EQ(heroes().tier_boost("Time Mage"), 5);
    EXPECT_EQ(heroes().weight_origin("Axe Rat"), 10);
    EXPECT_EQ(heroes().skill_name("Leaf Elf"), "LYRA_SKILL");
    EXPECT_EQ(heroes().row("Researcher")->job, "RESEARCHER_JOB");
    EXPECT_EQ(heroes().row("Ice Rat")->description, "ICY_DESCRIPTION");
    EXPECT_NEAR(heroes().row("Axe Rat")->mp_reg, 2.64, 1e-12);
    EXPECT_EQ(heroes().special_talk("Jester").size(), 1u);
    EXPECT_NE(heroes().special_talk("Jester").front(), "Bazinga");
    EXPECT_TRUE(heroes().special_talk("Paladin").empty());
}

TEST_F(HeroesTest, FirstStartGivesTheStartingHeroesOneCopyEach) {
    std::vector<std::string> unlocked;
    int inits = 0;
    // Both listeners are attached before load(), since the unlock and init signals fire while the
    // section is being read.
    heroes().unlock_hero.connect([&](const std::string& k) { unlocked.push_back(k); });
    heroes().init_heroes.connect([&] { ++inits; });
    load(Json::object());
    EXPECT_EQ(owned(), (std::vector<std::string>{"Ice Rat", "Fire Master"}));
    EXPECT_EQ(rec("Ice Rat").copy, 1);
    EXPECT_EQ(rec("Fire Master").copy, 1);
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Ice Rat", "Fire Master"}));
    EXPECT_EQ(inits, 1);
    // A saved starting hero with no copy gets its one copy back; others keep theirs.
    load({{"all_heroes", {{"Fire Master", {{"copy", 0}}}, {"Ice Rat", {{"copy", 7}}}}}});
    EXPECT_EQ(rec("Fire Master").copy, 1);
    EXPECT_EQ(rec("Ice Rat").copy, 7);
    // The order now has Fire Master first: existing records keep the order they were loaded in,
    // and the starting heroes are not moved to the front.
    EXPECT_EQ(owned(), (std::vector<std::string>{"Fire Master", "Ice Rat"}));
    EXPECT_EQ(heroes().unlocked_count(), 2);
}

TEST_F(HeroesTest, AddCreatesRecordsAndMakesHeroesSummonable) {
    load(Json::object());
    // A new record takes its starting experience from rank_exp, which is why the Researcher is
    // later expected to hold 30.
    heroes().rank_exp = 30;
    std::vector<std::string> notes;
    svc().notifications.notify.connect([&](const std::string& t, bool) { notes.push_back(t); });
    EXPECT_FALSE(heroes().available_heroes().contains("Researcher"));
    EXPECT_TRUE(heroes().locked("Researcher"));
    // Adding zero copies must not create a record, or the hero would count as unlocked without
    // ever being obtained.
    heroes().add("Witch", 0);
    EXPECT_FALSE(heroes().unlocked("Witch"));
    heroes().unlock_researcher();
    EXPECT_TRUE(heroes().has_researcher());
    EXPECT_FALSE(heroes().locked("Researcher"));
    EXPECT_TRUE(heroes().available_heroes().contains("Researcher"));
    EXPECT_DOUBLE_EQ(rec("Researcher").exp, 30.0);
    EXPECT_EQ(notes.size(), 1u);
    // The first Witch copies arrive with the notice switched off, and the next 2 are not a first
    // copy, so the total becomes 3 + 2 = 5 with no further notice.
    heroes().add("Witch", 3, false);
    heroes().add("Witch", 2);
    EXPECT_EQ(rec("Witch").copy, 5);
    EXPECT_EQ(notes.size(), 1u);  // only a first copy is news, and only when asked
    // A key outside the catalogue is refused with one warning and leaves no record behind.
    heroes().add("Nobody", 1);
    EXPECT_FALSE(heroes().unlocked("Nobody"));
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(HeroesTest, RanksNeedCopiesAndExperienceAndStopAtTheStarLimit) {
    // No rank_point is given, so the record starts with the default of 1; the rank-up below adds
    // one to make 2. It takes the experience to 0 but leaves the 2 copies in place.
    load({{"all_heroes", {{"Witch", {{"copy", 2}, {"exp", 25}}}}}});
    std::vector<double> boosts;
    // Reads the boost from inside the signal, so the test also proves that the rank sum is updated
    // before listeners are told: one rank worth 2 gives 1 + 2/100 = 1.02.
    heroes().refresh_boost.connect([&] { boosts.push_back(heroes().all_heroes_boost()); });
    ASSERT_TRUE(heroes().can_rank_up("Witch"));
    heroes().rank_up("Witch");
    EXPECT_EQ(rec("Witch").rank, 1);
    EXPECT_EQ(rec("Witch").rank_point, 2);
    EXPECT_EQ(rec("Witch").copy, 2);
    EXPECT_DOUBLE_EQ(rec("Witch").exp, 0.0);
    EXPECT_EQ(heroes().rank_boost_sum(), 2);  // a rare hero's rank adds 2 %
    EXPECT_EQ(boosts, (std::vector<double>{1.02}));
    heroes().rank_up("Witch");  // short of copies now: nothing
    EXPECT_EQ(rec("Witch").rank, 1);

    struct Case {
        int ascension, new_world, highest;
    };
    // The highest rank is 10 at ascension 0, 15 at ascension 1 and 20 at ascension 5; new_world
    // set to 1 gives 20 even at ascension 0.
    for (const Case c : {Case{0, 0, 10}, Case{1, 0, 15}, Case{5, 0, 20}, Case{0, 1, 20}}) {
        svc().ascensions.ascension = c.ascension;
        svc().ascensions.new_world = c.new_world;
        // Copies and experience are far beyond any need, so the rank limit alone decides: at the
        // limit a rank-up is refused, one below it is allowed.
        rec("Witch").copy = 100000;
        rec("Witch").rank = c.highest;
        rec("Witch").exp = 1e9;
        EXPECT_TRUE(heroes().max_rank("Witch"));
        EXPECT_FALSE(heroes().can_rank_up("Witch")) << c.highest;
        rec("Witch").rank = c.highest - 1;
        EXPECT_TRUE(heroes().can_rank_up("Witch")) << c.highest;
    }
    // A hero without a record is not at its highest rank, and giving it experience must not create
    // a record.
    EXPECT_FALSE(heroes().max_rank("Paladin"));
    heroes().gain_exp("Paladin", 10);
    EXPECT_FALSE(heroes().unlocked("Paladin"));
}

TEST_F(HeroesTest, TreeSlotsCostRankPointsAndAResetGivesThemBack) {
    // One point is enough for n01 at price 1 but not for n03 at price 2. The refused purchase must
    // leave the point unspent.
    load({{"all_heroes", {{"Witch", {{"rank", 4}, {"rank_point", 1}}}}}});
    const auto& tree = *heroes().row("Witch")->tree_resource;
    const auto slots = tree.active_slots();
    const auto n01 = *tree.slot("n01");  // price 1
    const auto n03 = *tree.slot("n03");  // price 2
    EXPECT_EQ(heroes().not_learned("Witch").size(), slots.size());
    EXPECT_DOUBLE_EQ(heroes().cheapest_price("Witch"), 1.0);
    EXPECT_TRUE(heroes().can_learn_node("Witch"));
    EXPECT_FALSE(heroes().use_rank_point("Witch", n03));
    EXPECT_EQ(rec("Witch").rank_point, 1);
    ASSERT_TRUE(heroes().use_rank_point("Witch", n01));
    // use_rank_point() only pays. The caller records the slot as learned and then refreshes the
    // list of open slots, which would otherwise still contain n01.
    rec("Witch").learned.push_back("n01");
    heroes().refresh_not_learned("Witch");
    EXPECT_EQ(heroes().not_learned("Witch").size(), slots.size() - 1);
    EXPECT_FALSE(heroes().can_learn_node("Witch"));  // 0 points, cheapest left costs 1
    EXPECT_FALSE(heroes().can_reset("Witch", static_cast<int>(slots.size())));
    // Written in without paying, to reach the state the next checks need: one learned slot does
    // not allow a reset here, two do.
    rec("Witch").learned.push_back("n03");
    EXPECT_TRUE(heroes().can_reset("Witch", static_cast<int>(slots.size())));

    // The learned "additional_boosts" slot joins the trait pool; all of them are tree offers.
    const auto pool = heroes().all_boosts("Witch");
    EXPECT_EQ(pool.back(), "ultrasound");
    // Counting guards against the learned trait being added to the pool a second time when it is
    // already there.
    EXPECT_EQ(std::count(pool.begin(), pool.end(), "ultrasound"), 1);
    const auto extra = heroes().additional_boosts("Witch");
    EXPECT_EQ(extra.front(), "ultrasound");
    EXPECT_GT(extra.size(), 1u);
    // Learned slots are picked by the kind asked for, so of the two learned here this kind yields
    // a single name and level pair.
    EXPECT_EQ(heroes().learned_boosts("Witch", "init_boosts"), (std::vector<std::pair<std::string, int>>{{"start_points", 1}}));

    heroes().reset_skill_tree("Witch");
    // The points are rebuilt from the rank, not summed from prices: rank 4 plus the starting 1
    // gives 5, while adding up 0 points left and prices 1 and 2 would give 3.
    EXPECT_EQ(rec("Witch").rank_point, 5);
    EXPECT_TRUE(rec("Witch").learned.empty());
    EXPECT_EQ(heroes().not_learned("Witch").size(), slots.size());
}

TEST_F(HeroesTest, SummonsSkipMaxedHeroesAndFavourTheDailyHero) {
    load(Json::object());
    // With the rate-up off, the daily hero has no multiplier and the plain tier weights can be
    // checked.
    heroes().use_rate_up = false;
    auto summon = heroes().summon_weights();
    EXPECT_EQ(summon.size(), 18u);  // all but the locked Researcher
    EXPECT_DOUBLE_EQ(summon["Ice Rat"]["weight"].get<double>(), 20);

    heroes().use_rate_up = true;
    research("your_daily_hero_rate", 3);
    const std::string daily = heroes().daily_hero();
    summon = heroes().summon_weights();
    // Research level 3 makes the multiplier 15, and level 0 below gives 5. summon_weights() and
    // weight() must agree on it, since one feeds the draw and the other answers for a single hero.
    EXPECT_DOUBLE_EQ(summon[daily]["weight"].get<double>(), heroes().weight_origin(daily) * 15);
    EXPECT_DOUBLE_EQ(heroes().weight(daily), heroes().weight_origin(daily) * 15);
    research("your_daily_hero_rate", 0);
    EXPECT_EQ(heroes().rate_up(), 5);

    // The shown chance is over what summons draw: it sums to 1, and a maxed hero has none.
    heroes().use_rate_up = false;
    // Rank 10 is the highest at ascension 0, so Ice Rat leaves the draw and its weight of 20
    // leaves the total.
    rec("Ice Rat").rank = 10;
    EXPECT_FALSE(heroes().summon_weights().contains("Ice Rat"));
    EXPECT_DOUBLE_EQ(heroes().gain_chance("Ice Rat"), 0.0);
    EXPECT_DOUBLE_EQ(heroes().gain_chance("Researcher"), 0.0);
    double total = 0.0;
    // Runs over the whole catalogue, including the maxed Ice Rat and the locked Researcher, whose
    // zero chances must not disturb the sum.
    for (const auto& r : heroes().HEROES) total += heroes().gain_chance(r.key);
    EXPECT_NEAR(total, 1.0, 1e-12);
    // 18 summonable heroes weigh 234 by tier; without the maxed Ice Rat, 214.
    EXPECT_NEAR(heroes().gain_chance("Fire Master"), 20.0 / 214.0, 1e-12);

    // Everyone summonable maxed: summons draw from all of them again.
    for (const auto& r : heroes().HEROES) {
        if (r.key == "Researcher") continue;
        // rec() needs a record to exist, so each hero gets a copy before its rank is set. The
        // Researcher is skipped and stays locked, which keeps the expected count at 18.
        heroes().add(r.key, 1, false);
        rec(r.key).rank = 10;
    }
    EXPECT_EQ(heroes().summon_weights().size(), 18u);
}

TEST_F(HeroesTest, DailyHeroStepsThroughOneFixedOrder) {
    load(Json::object());
    std::vector<std::string> days;
    for (int d = 0; d < 18; ++d) {
        // The day must be set before new_daily_hero(), which works out its pick from it. Eighteen
        // consecutive days cover one full cycle, so day 20018 lands on the same hero as day 20000.
        svc().times.last_refresh_time = (20000 + d) * game::Times::A_DAY;
        heroes().new_daily_hero();
        days.push_back(heroes().daily_hero());
    }
    EXPECT_EQ(std::set<std::string>(days.begin(), days.end()).size(), 18u);  // each hero once in 18 days
    svc().times.last_refresh_time = (20000 + 18) * game::Times::A_DAY;
    heroes().new_daily_hero();
    EXPECT_EQ(heroes().daily_hero(), days[0]);
    // The shared generator is not the one behind it.
    engine::global_random().set_seed(1);
    // Notes the first number after seeding with 1. After reseeding and choosing a daily hero, the
    // same number must still come next, which fails if the choice draws from or reseeds the shared
    // generator.
    const auto next = engine::global_random().next_u32();
    engine::global_random().set_seed(1);
    heroes().new_daily_hero();
    EXPECT_EQ(engine::global_random().next_u32(), next);

    // The selection is stored at once but ignored until the research level is set, so the
    // rotation's hero still shows on the next line.
    heroes().selected_daily_hero = "Paladin";
    EXPECT_EQ(heroes().daily_hero(), days[0]);  // the choice needs its research
    research("your_daily_hero", 1);
    EXPECT_EQ(heroes().daily_hero(), "Paladin");
}

TEST_F(HeroesTest, RecyclingTurnsSurplusIntoPower) {
    struct Case {
        double copies, xp, copy_factor, xp_factor;
    };
    // Surplus gives a factor that never falls below 1 in these cases: 500 copies or 2500
    // experience still yield exactly 1, while 9000 copies or 12500 experience double it.
    for (const Case c : {Case{9000, 0, 2.0, 1.0}, Case{0, 12500, 1.0, 2.0}, Case{0, 2500, 1.0, 1.0},
                         Case{500, 100, 1.0, 1.0}}) {
        heroes().excess_copy = c.copies;
        heroes().excess_xp = c.xp;
        EXPECT_NEAR(heroes().excess_copy_boost(), c.copy_factor, 1e-12) << c.copies;
        EXPECT_NEAR(heroes().excess_xp_boost(), c.xp_factor, 1e-12) << c.xp;
    }
    // Ascension 5 raises the highest rank to 20, so Paladin at 20 has surplus to recycle while
    // Witch at 19 has not.
    svc().ascensions.ascension = 5;
    load({{"all_heroes",
           {{"Paladin", {{"rank", 20}, {"copy", 29000}, {"exp", 12500}}}, {"Witch", {{"rank", 19}, {"copy", 25000}, {"exp", 40}}}}}});
    // A Paladin rank counts 5 and a Witch rank 2, so the sum is 100 + 38 = 138, which is the 2.38
    // in the final product.
    EXPECT_EQ(heroes().rank_boost_sum(), 20 * 5 + 19 * 2);
    int refreshed = 0;
    heroes().refresh_boost.connect([&] { ++refreshed; });
    heroes().recycle();
    EXPECT_EQ(refreshed, 1);
    // Copies above 20000 are taken: 29000 - 20000 = 9000. Experience is taken whole, as a maxed
    // hero has no rank left to spend it on.
    EXPECT_EQ(rec("Paladin").copy, 20000);
    EXPECT_DOUBLE_EQ(rec("Paladin").exp, 0.0);
    EXPECT_EQ(rec("Witch").copy, 25000);  // not at its highest rank: untouched
    // Exactly 9000, although the loop above left 500 in this field: loading a section without the
    // surplus values must reset them first.
    EXPECT_DOUBLE_EQ(heroes().excess_copy, 9000);
    EXPECT_DOUBLE_EQ(heroes().excess_xp, 12500);
    // The three factors multiply: ranks 2.38, surplus copies 2 and surplus experience 2, giving
    // 9.52.
    EXPECT_NEAR(heroes().all_heroes_boost(), 2.38 * 2.0 * 2.0, 1e-12);
}

TEST_F(HeroesTest, BansPinsAndTheScreenOrder) {
    load({{"all_heroes", {{"Witch", {{"copy", 1}}}, {"Paladin", {{"copy", 1}}}}}});
    heroes().ban_hero("Witch", false);
    EXPECT_EQ(rec("Witch").weight, 1);  // without the research every candidate weighs the same
    research("ban_hero", 1);
    heroes().ban_hero("Witch", false);
    heroes().ban_hero("Paladin", true);
    // With the research, an unbanned hero weighs 20 against 1 for a banned one, so a ban makes a
    // hero rare in the draw without removing it.
    EXPECT_EQ(rec("Witch").weight, 20);
    EXPECT_EQ(rec("Paladin").weight, 1);
    EXPECT_TRUE(heroes().banned("Paladin"));
    EXPECT_FALSE(heroes().banned("Jester"));

    heroes().ban_boost("Witch", "aiming", true);
    EXPECT_TRUE(heroes().banned_traits("Witch").empty());  // no trait bans without their research
    research("ban_traits", 1);
    // Banning the same trait twice must store it once; otherwise the single unban below would
    // leave a copy of "aiming" behind.
    heroes().ban_boost("Witch", "aiming", true);
    heroes().ban_boost("Witch", "aiming", true);
    heroes().ban_boost("Witch", "homing", true);
    heroes().ban_boost("Witch", "aiming", false);
    EXPECT_EQ(rec("Witch").banned_traits, (std::vector<std::string>{"homing"}));
    // Asking about a hero without a record returns an empty list and must not create the record as
    // a side effect.
    EXPECT_TRUE(heroes().banned_traits("Jester").empty());
    EXPECT_FALSE(heroes().unlocked("Jester"));

    research("max_pinned_hero", 5);
    // Six pins against a limit of 5: the sixth pushes out the oldest, "a". Pinning does not check
    // keys against the catalogue, so plain letters work here.
    for (const char* k : {"a", "b", "c", "d", "e", "f"}) heroes().set_default(k, true);
    EXPECT_EQ(heroes().pinned_heroes(), (std::vector<std::string>{"b", "c", "d", "e", "f"}));
    // Pinning a hero again moves it to the newest place, giving b, d, e, f, c; removing "e" then
    // leaves b, d, f, c.
    heroes().set_default("c", true);
    heroes().set_default("e", false);
    EXPECT_EQ(heroes().pinned_heroes(), (std::vector<std::string>{"b", "d", "f", "c"}));

    // Steps wrap around in both directions: one past Ice Rat is index 3, back to 0; one before
    // Paladin is the last entry; five past Witch is 1 + 5 = 6, again index 0.
    heroes().sorted_keys = {"Paladin", "Witch", "Ice Rat"};
    EXPECT_EQ(heroes().find_key("Ice Rat", 1), "Paladin");
    EXPECT_EQ(heroes().find_key("Paladin", -1), "Ice Rat");
    EXPECT_EQ(heroes().find_key("Witch", 5), "Paladin");
    heroes().sorted_keys.clear();
    // With nothing on the screen there is no neighbour, and the wrap must not divide by a zero
    // size.
    EXPECT_EQ(heroes().find_key("Witch", 1), "");

    std::vector<std::string> keys = {"Paladin", "Witch", "Ice Rat", "Jester", "Axe Rat"};
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) { return heroes().compare(a, b); });
    // Owning a hero does not decide its place: Jester has no record and comes first, while Paladin
    // has one and comes last.
    EXPECT_EQ(keys, (std::vector<std::string>{"Jester", "Ice Rat", "Witch", "Axe Rat", "Paladin"}));
}

TEST_F(HeroesTest, TheSectionRoundTripsThroughTheSave) {
    research("max_pinned_hero", 5);
    // Fills all nine fields of a record with values that differ from their defaults, so a field
    // dropped on load or save would show up below.
    load({{"all_heroes", {{"Witch", {{"copy", 12}, {"rank", 3}, {"rank_point", 2}, {"exp", 7.5}, {"out", true},
                                    {"learned", {"n01"}}, {"banned_traits", {"aiming"}}, {"weight", 1}, {"banned", true}}}}},
          {"rank_exp", 4},
          {"pinned_heroes", {"Witch"}},
          {"all_out", true},
          {"selected_daily_hero", "Witch"},
          {"excess_copy", 3000},
          {"excess_xp", 2500}});
    heroes().on_save_all();
    const Json first = svc().saves.l(Heroes::SAVE_KEY);
    // Fixed counts make a new saved field fail here until this test's section includes it.
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(first["all_heroes"]["Witch"].size(), 9u);
    EXPECT_EQ(first["all_heroes"]["Witch"]["learned"], Json::array({"n01"}));
    EXPECT_EQ(first["all_heroes"]["Witch"]["rank"], 3);
    EXPECT_TRUE(heroes().is_out("Witch"));
    // Rank 3 at 2 per rank gives 6; the two starting heroes are at rank 0 and add nothing.
    EXPECT_EQ(heroes().rank_boost_sum(), 6);
    // The saved section goes back in with its numbers turned into reals, and saving again must
    // give an equal section, so nothing drifts from one save to the next.
    load(first);
    heroes().on_save_all();
    EXPECT_EQ(svc().saves.l(Heroes::SAVE_KEY), first);
}

TEST_F(HeroesTest, BadSavedValuesAreRepairedWithoutLosingTheRest) {
    // Not a dictionary at all: a fresh collection, logged.
    svc().saves.s(Heroes::SAVE_KEY, "garbled");
    heroes().init();
    EXPECT_EQ(owned(), (std::vector<std::string>{"Ice Rat", "Fire Master"}));
    // Reading the warnings also empties them, which lets the cases below count their own warnings
    // from zero.
    EXPECT_EQ(log.warnings().size(), 1u);

    struct Case {
        Json saved;
        int rank;
        std::int64_t copy, points;
        double exp;
        int warnings;
    };
    // Each row is a damaged Witch record, the values expected after repair and the number of
    // warnings. Fractions are cut down (2.7 to 2), ranks are held within 0 to 20, negative amounts
    // and text become 0, and a missing rank_point is 1. Rank 99 becomes 20 although ascension 0
    // allows only 10: loading applies the absolute limit, not the current one.
    const Case cases[] = {
        {{{"rank", 2.7}}, 2, 0, 1, 0.0, 1},
        {{{"rank", 99}}, 20, 0, 1, 0.0, 1},
        {{{"rank", -4}}, 0, 0, 1, 0.0, 1},
        {{{"rank", "ten"}}, 0, 0, 1, 0.0, 1},
        {{{"copy", -5}, {"rank_point", 3.5}}, 0, 0, 3, 0.0, 2},
        {{{"exp", -1}, {"learned", {"n01", 5}}}, 0, 0, 1, 0.0, 2},
        {{{"copy", 40}, {"rank", 3}, {"exp", 12.5}}, 3, 40, 1, 12.5, 0},
    };
    for (const Case& c : cases) {
        load({{"all_heroes", {{"Witch", c.saved}, {"Someone Else", {{"rank", 10}, {"copy", 3}}}}},
              {"rank_exp", "lots"},
              {"pinned_heroes", 3}});
        EXPECT_EQ(rec("Witch").rank, c.rank) << c.saved.dump();
        EXPECT_EQ(rec("Witch").copy, c.copy) << c.saved.dump();
        EXPECT_EQ(rec("Witch").rank_point, c.points) << c.saved.dump();
        EXPECT_DOUBLE_EQ(rec("Witch").exp, c.exp) << c.saved.dump();
        // The extra 2 are the unreadable rank_exp and pinned_heroes, which are broken in every
        // case; the last row is sound and adds none of its own.
        EXPECT_EQ(log.warnings().size(), static_cast<std::size_t>(c.warnings + 2)) << c.saved.dump();
        // A key the catalogue lacks keeps its record but counts for nothing.
        EXPECT_TRUE(heroes().unlocked("Someone Else"));
        // Witch and the two starting heroes make 3. The unknown key is left out here, and its rank
        // 10 is also absent from the boost sum below.
        EXPECT_EQ(heroes().unlocked_count(), 3);
        EXPECT_EQ(heroes().rank_boost_sum(), c.rank * 2);
        EXPECT_DOUBLE_EQ(heroes().rank_exp, 0.0);
        EXPECT_TRUE(heroes().pinned_heroes().empty());
    }
    // The rank is always a valid index for what a rank-up needs.
    rec("Witch").rank = 20;
    // Rank 20 has no next rank, yet the lookup must still answer with a valid entry instead of
    // running past its data.
    EXPECT_EQ(heroes().copy_required("Witch"), 20000);
    EXPECT_FALSE(heroes().can_rank_up("Witch"));
    heroes().on_save_all();
    // An unknown key is written back too, so loading and saving does not destroy a record the
    // catalogue cannot place.
    EXPECT_TRUE(svc().saves.l(Heroes::SAVE_KEY)["all_heroes"].contains("Someone Else"));
}

// ---- Hero creation values and the run's hero offer ----------------------------------------------

TEST_F(HeroesTest, BaseValuesFollowTheRank) {
    load({{"all_heroes", {{"Leaf Elf", {{"copy", 1}}}, {"Jester", {{"rank", 5}}}}}});
    EXPECT_DOUBLE_EQ(heroes().base_damage("Leaf Elf"), 60.0);
    rec("Leaf Elf").rank = 10;
    // Damage grows by a factor of 1.2 per rank, compounding: ten ranks give about 6.19 times the
    // base of 60.
    EXPECT_NEAR(heroes().base_damage("Leaf Elf") / 60.0, std::pow(1.2, 10), 1e-9);
    EXPECT_NEAR(std::pow(1.2, 10), 6.19, 0.005);
    // Set after the load on purpose: the building bonuses are read when a value is asked for, not
    // stored with the record.
    svc().building_boosts.set_value("hero_hp", 7.5);
    svc().building_boosts.set_value("max_mp", 3);
    svc().building_boosts.set_value("mana_regeneration", 0.5);
    EXPECT_EQ(heroes().base_hp("Jester"), 107);  // floor(50 * 2 + 7.5)
    EXPECT_EQ(heroes().max_mp("Jester"), 28);    // floor(20 * 1.25) + 3
    EXPECT_DOUBLE_EQ(heroes().mp_reg("Jester"), 2.7);
}

TEST_F(HeroesTest, StartLevelGrowsWithTheWave) {
    // Waves up to 8 start at level 0 and wave 9 jumps straight to 2; the later points pin growth
    // that slows down, from 8 at wave 20 to 20 at wave 100.
    const std::map<int, int> expected = {{1, 0}, {7, 0}, {8, 0}, {9, 2}, {12, 5}, {20, 8}, {100, 20}, {200, 30}};
    for (const auto& [wave, level] : expected) EXPECT_EQ(Heroes::start_level(wave), level) << wave;
}

// Adds the run's side of an offer: which heroes already stand in the field. Candidates are owned
// heroes that are not in that list.
class HeroOfferTest : public HeroesTest {
protected:
    // Owns exactly these heroes as far as offers are concerned. Loading adds both starting heroes
    // regardless, so a missing one is listed as taken. That list is not cleared between calls, so
    // a second call in one test must not bring back a starter the first one left out.
    void own(std::vector<std::string> keys) {
        Json all = Json::object();
        for (const auto& k : keys) all[k] = {{"copy", 1}};
        load({{"all_heroes", all}});
        // Only the given heroes: drop the starting ones the load added.
        for (const char* start : {"Ice Rat", "Fire Master"})
            if (std::find(keys.begin(), keys.end(), start) == keys.end()) taken.push_back(start);
    }
    // Hidden starters and the test's own taken heroes are kept apart, so a test can reassign
    // extra_taken without letting the starters back in.
    std::vector<std::string> in_run() const {
        std::vector<std::string> keys = taken;
        keys.insert(keys.end(), extra_taken.begin(), extra_taken.end());
        return keys;
    }
    // The count says how many picks came before: 0 is the first pick, where support heroes are
    // held back, so the default of 1 avoids that rule.
    std::vector<std::string> offer(int count = 1) { return heroes().hero_choice_keys(in_run(), count); }
    std::vector<std::string> taken, extra_taken;
};

TEST_F(HeroOfferTest, TheSameSeedGivesTheSameOffer) {
    own({"Ice Rat", "Fire Master", "Witch", "Paladin", "Jester", "Barbarian"});
    svc().difficulty.wave_seed = 777;
    const auto first = offer();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(offer(), first);
    std::set<std::vector<std::string>> seen;
    for (int r = 0; r < 8; ++r) {
        svc().difficulty.refresh_hero = r;  // a reroll changes the seed
        seen.insert(offer());
    }
    // Eight rerolls need not all differ, since a different seed can draw the same three heroes;
    // more than one distinct offer is enough.
    EXPECT_GT(seen.size(), 1u);
    // The shared generator is left on fresh seeding, not on the offer's seed.
    svc().difficulty.refresh_hero = 0;
    (void)offer();
    // Two identical offers are each followed by one draw. Had the offer's seed stayed in the
    // generator, both draws would return the same number.
    const auto after = engine::global_random().next_u32();
    (void)offer();
    EXPECT_NE(engine::global_random().next_u32(), after);
}

TEST_F(HeroOfferTest, WithThreeCandidatesOrMoreNoHeroIsOfferedTwice) {
    // Three candidates is the tight case, where the offer has to use all of them; six leaves room
    // for the draw to choose. Many seeds are tried because a repeat might appear with only a few.
    for (const std::vector<std::string>& owned :
         {std::vector<std::string>{"Ice Rat", "Fire Master", "Witch"},
          std::vector<std::string>{"Ice Rat", "Fire Master", "Witch", "Paladin", "Jester", "Barbarian"}}) {
        own(owned);
        for (std::uint64_t seed = 0; seed < 200; ++seed) {
            svc().difficulty.wave_seed = seed;
            const auto keys = offer();
            ASSERT_EQ(keys.size(), 3u);
            EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 3u) << "seed " << seed;
        }
    }
}

TEST_F(HeroesTest, EveryHeroHasAPortraitForItsTileAndCard) {
    for (const auto& row : heroes().HEROES) EXPECT_NE(heroes().portrait(row.key), engine::TextureId{}) << row.key;
    // An unknown key gets the empty texture id, which is what makes the inequality above a real
    // check.
    EXPECT_EQ(heroes().portrait("Nobody"), engine::TextureId{});
}

TEST_F(HeroOfferTest, FewCandidatesAndPinsFillThreeCards) {
    research("max_pinned_hero", 5);
    own({"Witch", "Paladin", "Jester", "Barbarian"});
    // Leaves Witch and Paladin as the only candidates, one short of the three cards.
    extra_taken = {"Jester", "Barbarian"};
    // Two candidates: each once, then the table's last one again.
    const auto two = offer();
    ASSERT_EQ(two.size(), 3u);
    // Compared as a set because the order of the two drawn cards depends on the seed; only the
    // filler card is fixed.
    EXPECT_EQ(std::set<std::string>(two.begin(), two.begin() + 2), (std::set<std::string>{"Witch", "Paladin"}));
    EXPECT_EQ(two[2], "Paladin");

    // Pins go first, newest first; the draw fills the rest.
    heroes().set_default("Jester", true);     // P2
    heroes().set_default("Barbarian", true);  // P1, the newest
    extra_taken = {"Paladin"};
    // Both pins take cards before any draw, and with Paladin taken Witch is the one candidate left
    // for the third.
    EXPECT_EQ(offer(), (std::vector<std::string>{"Barbarian", "Jester", "Witch"}));

    // Only a pin: three cards of it.
    heroes().set_default("Jester", false);
    // Barbarian is now the only candidate and is pinned, so there is nothing to draw and the pin
    // itself fills the remaining cards.
    extra_taken = {"Witch", "Paladin", "Jester"};
    EXPECT_EQ(offer(), (std::vector<std::string>{"Barbarian", "Barbarian", "Barbarian"}));

    // Nobody at all.
    extra_taken = {"Witch", "Paladin", "Jester", "Barbarian"};
    // Barbarian is still pinned here, but a pin does not bring back a hero already in the run.
    EXPECT_TRUE(offer().empty());
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"No available hero"}));
    EXPECT_TRUE(heroes().create_hero_choices(in_run(), 1).empty());
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(HeroOfferTest, SupportHeroesAreNeverTheFirstPick) {
    own({"Constructor", "Cheer Leader", "Witch"});
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        svc().difficulty.wave_seed = seed;
        // With both support heroes held back, Witch is the sole candidate and fills all three
        // cards, whatever the seed.
        EXPECT_EQ(offer(0), (std::vector<std::string>{"Witch", "Witch", "Witch"}));
    }
    std::set<std::string> later;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        svc().difficulty.wave_seed = seed;
        for (const auto& k : offer(1)) later.insert(k);
    }
    EXPECT_TRUE(later.contains("Constructor"));
    EXPECT_TRUE(later.contains("Cheer Leader"));
}

TEST_F(HeroOfferTest, CardsNameTheHeroAndItsTeams) {
    own({"Witch"});
    auto cards = heroes().create_hero_choices(taken, 1);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]["key"], "Witch");
    EXPECT_EQ(cards[0]["image"], "portrait_witch");
    // Team names stay off the card until their research is done; the same call then lists them as
    // links separated by commas.
    EXPECT_EQ(cards[0]["info"].get<std::string>().find("TEAM_DARK"), std::string::npos);
    research("team_unlocked", 1);
    cards = heroes().create_hero_choices(taken, 1);
    EXPECT_NE(cards[0]["info"].get<std::string>().find("[url=TEAM_DARK]TEAM_DARK[/url], [url=TEAM_ONE]"),
              std::string::npos);
}

TEST_F(HeroesTest, DetailTextHidesCriticalLinesOnlyWhereTheRowSaysSo) {
    // Fixed so that the text does not depend on how the tests were built.
    svc().global.debug_build = false;
    load({{"all_heroes", {{"Cheer Leader", {{"copy", 1}}}, {"Constructor", {{"copy", 1}}}, {"Jester", {{"copy", 1}}}}}});
    const std::string cheer = heroes().hero_detail("Cheer Leader");
    EXPECT_EQ(cheer.find("CRITICAL_CHANCE_DETAIL"), std::string::npos);
    EXPECT_EQ(cheer.find("SKILL_POWER_DETAIL"), std::string::npos);  // a support skill
    EXPECT_NE(cheer.find("MAX_MP_DETAIL"), std::string::npos);
    EXPECT_NE(heroes().hero_detail("Constructor").find("CRITICAL_CHANCE_DETAIL"), std::string::npos);
    const std::string jester = heroes().hero_detail("Jester");
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(jester.rfind("MAX_HP", 0), 0u);  // battle-field lines first
    EXPECT_NE(jester.find("DODGE_CHANCE"), std::string::npos);
    EXPECT_NE(jester.find("[i]JESTER_JOB[/i]"), std::string::npos);
}

// The hub's daily reset through the real services: the wallet, the wish pool, the news, and the
// new daily hero last.
TEST_F(HeroesTest, DailyResetEndsWithTheNewDailyHero) {
    load(Json::object());
    auto* castle = tree.root()->make_child<game::fakes::FakeCastle>();
    auto* pool = castle->make_child<game::WishPool>();
    // The reset finds the pool through the castle, so both links must be set before the signal
    // fires.
    castle->wish_pool = pool;
    svc().global.castle = castle;
    svc().times.last_refresh_time = 20000 * game::Times::A_DAY;
    const std::string yesterday = heroes().daily_hero();
    // The wallet is put into the claimed state, and the pool gets 4 rewards below, so that the
    // reset has something visible to clear.
    ASSERT_TRUE(svc().currencies.claim_daily());
    log.warnings();  // the claim's icon burst has no HUD to fly to here
    pool->set_reward_count(4);

    std::vector<std::string> seen;
    // Records the state at the moment of the news. One line then proves the order: wallet and pool
    // are already reset while the old daily hero still stands.
    svc().notifications.notify.connect([&](const std::string& text, bool) {
        seen.push_back(text + (svc().currencies.daily_claimed() ? " claimed" : " unclaimed") + " rewards " +
                       std::to_string(pool->reward_count()) + (heroes().daily_hero() == yesterday ? " old hero" : " new hero"));
    });
    // The day moves forward before the signal, because the new daily hero is worked out from this
    // time.
    svc().times.last_refresh_time += game::Times::A_DAY;
    svc().times.can_refresh.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"NEW_DAY unclaimed rewards 0 old hero"}));
    // Checked after the signal returns: the hero was still the old one during the news, so the
    // change can only have come after it.
    EXPECT_NE(heroes().daily_hero(), yesterday);
}

}  // namespace
