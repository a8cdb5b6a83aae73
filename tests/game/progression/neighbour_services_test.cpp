/*
 * Checks the smaller services around progression: research values, automation switches, building
 * costs, ascension stars, the codex, battle statistics, weather and the info tooltip. The tests
 * share no state of their own; each fills the services it needs through svc() and compares the
 * answers with numbers worked out by hand. Where a service announces changes, a listener is
 * connected first and counts the calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fakes/services_fixture.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/weather.hpp"
#include "game/core/global.hpp"
#include "game/core/test.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/ui/info_pop.hpp"

namespace {

using game::svc;

class NeighbourServices : public game::fakes::ServicesTest {};

TEST_F(NeighbourServices, ResearchValueFormula) {
    game::GlobalTree& t = svc().global_tree;
    EXPECT_DOUBLE_EQ(t.value("no_such_research"), 0.0);  // no row
    // A row holds a base, a step per level and a flag for exponential growth. Unflagged, the value
    // is base + step * level: 1.0 + 0.5 * 3 = 2.5 at level 3, and the bare base before a level is
    // set. Flagged, level 3 with step 2.0 gives 2^3 = 8.
    t.set_row("global_damage", {1.0, 0.5, false});
    t.set_row("soul_of_power", {0.0, 2.0, true});
    EXPECT_DOUBLE_EQ(t.value("global_damage"), 1.0);
    t.set_level("global_damage", 3);
    t.set_level("soul_of_power", 3);
    EXPECT_DOUBLE_EQ(t.value("global_damage"), 2.5);
    EXPECT_DOUBLE_EQ(t.value("soul_of_power"), 8.0);
    // The other research multiplies in as 1 + its value, hence 2.5 * (1 + 8) = 22.5.
    EXPECT_DOUBLE_EQ(t.global_damage(), 2.5 * 9.0);
    // These accessors answer without a row of their own, unlike value(), which gives 0 for an
    // unknown key.
    EXPECT_DOUBLE_EQ(t.game_speed_scale(), 0.5);
    EXPECT_DOUBLE_EQ(t.touch_damage(), 1.0);
    // start_mana() does not hand the row's number straight through: a base of 3.0 still yields
    // 1.0.
    t.set_row("start_mana", {3.0, 0.0, false});
    EXPECT_DOUBLE_EQ(t.start_mana(), 1.0);
    EXPECT_EQ(t.your_daily_hero_rate(), 1);
}

TEST_F(NeighbourServices, AutomationGatesNeedResearchSettingAndMasterSwitch) {
    game::GlobalTree& t = svc().global_tree;
    t.set_row("auto_choose_gold", {1.0, 0.0, false});
    // The three conditions are switched on one at a time, so each assertion shows that those met
    // so far are not enough.
    EXPECT_FALSE(t.auto_choose_gold());
    svc().global.set_setting("auto_choose_gold", true);
    EXPECT_FALSE(t.auto_choose_gold());
    svc().global.set_setting("auto_choose", true);
    EXPECT_TRUE(t.auto_choose_gold());
    // The master switch alone opens nothing: this gate has neither its research nor its setting.
    EXPECT_FALSE(t.auto_choose_hero());
}

TEST_F(NeighbourServices, BuildingCosts) {
    EXPECT_DOUBLE_EQ(game::BuildingBoosts::cost("Power", 3), 300000.0);
    // Rounding comes before the factor of 100, so costs are whole hundreds: 2.35 * 1.1 = 2.585
    // rounds to 3, which costs 300.
    EXPECT_DOUBLE_EQ(game::BuildingBoosts::cost("Castle", 1), std::round(2.35 * 1.1) * 100.0);
    EXPECT_DOUBLE_EQ(game::BuildingBoosts::cost("Castle", 10), std::round(std::pow(2.35, 10) * 1.1) * 100.0);
    // Past level 10 the growth factor drops from 2.35 to 1.6, applied once for each level above
    // ten, here twice.
    EXPECT_DOUBLE_EQ(game::BuildingBoosts::cost("Castle", 12),
                     std::round(std::pow(2.35, 10) * 1.1 * std::pow(1.6, 2)) * 100.0);
    game::BuildingBoosts& b = svc().building_boosts;
    int changes = 0;
    b.level_changed.connect([&] { ++changes; });
    b.level_up_building("Power", 2);
    b.level_up_building("Castle");
    b.level_up_building("Dark");
    EXPECT_EQ(b.level("Power"), 2);
    // Four levels were bought but three are counted, so not every building adds to this sum.
    EXPECT_EQ(b.all_statues_level(), 3);
    // One signal per call, not per level: raising "Power" by two counts once.
    EXPECT_EQ(changes, 3);
    EXPECT_DOUBLE_EQ(b.value("hero_hp"), 0.0);
}

TEST_F(NeighbourServices, AscensionStarsAndBadges) {
    game::Ascensions& a = svc().ascensions;
    EXPECT_EQ(a.max_stars(), 0);
    a.ascension = 1;
    EXPECT_EQ(a.max_stars(), 5);
    a.ascension = 5;
    EXPECT_EQ(a.max_stars(), 10);
    a.ascension = 0;
    // new_world gives the ten stars by itself; ascension is back at 0 and ascensioned() still
    // holds.
    a.new_world = 1;
    EXPECT_EQ(a.max_stars(), 10);
    EXPECT_TRUE(a.ascensioned());

    int changes = 0;
    a.badge_changed.connect([&] { ++changes; });
    // An empty name is ignored without a signal, while a repeated one adds to the badge and
    // signals again.
    a.defeat("");
    EXPECT_EQ(changes, 0);
    a.defeat("greed");
    a.defeat("greed");
    EXPECT_EQ(a.badges["greed"], 2);
    EXPECT_TRUE(a.defeated("greed"));
    EXPECT_EQ(changes, 2);
}

TEST_F(NeighbourServices, CodexEntriesAreCreatedOnFirstUse) {
    game::MagicDictionary& m = svc().magic_dictionary;
    // Looking up an entry does not create it, so callers must expect a null pointer.
    EXPECT_EQ(m.entry(game::MagicDictionary::ENEMIES, "Slime"), nullptr);
    m.count(game::MagicDictionary::ENEMIES, "Slime");
    m.count(game::MagicDictionary::ENEMIES, "Slime");
    const auto* e = m.entry(game::MagicDictionary::ENEMIES, "Slime");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 2);
    // Counting and unlocking are independent: either creates the entry and leaves the other half
    // at its default.
    EXPECT_FALSE(e->unlocked);
    m.unlock(game::MagicDictionary::TRAITS, "burn");
    EXPECT_TRUE(m.entry(game::MagicDictionary::TRAITS, "burn")->unlocked);
    EXPECT_EQ(m.entry(game::MagicDictionary::TRAITS, "burn")->count, 0);
}

TEST_F(NeighbourServices, StatisticsNeedAnOwner) {
    game::Analyzer& a = svc().analyzer;
    // The raw and the real amount are summed separately per owner: 10 + 5 = 15 and 8 + 5 = 13.
    a.record_damage("Ice Rat", 10, 8);
    a.record_damage("Ice Rat", 5, 5);
    a.record_damage("", 100, 100);
    a.record_heal("Paladin", 4);
    EXPECT_DOUBLE_EQ(a.damage().at("Ice Rat").raw, 15);
    EXPECT_DOUBLE_EQ(a.damage().at("Ice Rat").real, 13);
    // The ownerless 100 left no row, and the heal went into its own table.
    EXPECT_EQ(a.damage().size(), 1u);
    EXPECT_DOUBLE_EQ(a.heal().at("Paladin").real, 4);
}

TEST_F(NeighbourServices, WeatherAndInfoPopSignals) {
    game::Weather& w = svc().weather;
    std::vector<bool> day_night;
    w.day_night_changed.connect([&] { day_night.push_back(w.day_night()); });
    w.set_day_night(false);
    EXPECT_EQ(day_night, std::vector<bool>{false});
    int turns = 0;
    // Adds 1 for night and 10 for day, so a total of 1 proves both a single signal and the state
    // the listener saw.
    w.turned.connect([&] { turns += w.is_day ? 10 : 1; });
    svc().global_tree.set_row("day_night", {1.0, 0.0, false});
    w.change_day();
    EXPECT_EQ(turns, 1);  // flipped before the listeners hear of it

    game::InfoPop& tooltip = svc().info_pop;
    tooltip.show_info("Title", "");
    EXPECT_FALSE(tooltip.is_visible());  // an empty message opens nothing
    tooltip.show_info("Title", "TEXT");
    EXPECT_TRUE(tooltip.is_visible());
    EXPECT_EQ(tooltip.text_label()->text(), "TEXT");
}

}  // namespace
