/*
 * Covers the research tree: row values, node prices, paying for levels, change signals, buying in
 * bulk, saving, ascension and the shipped data. A table of research rows is set first and a tree
 * of nodes second, since nodes are checked against the rows they raise. Levels are changed in two
 * ways, directly per research key or by appending nodes to the learned list, from which a load
 * rebuilds the counts. The last tests leave the tables alone and run on the shipped ones, so a
 * change to that data can fail them without a change to code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/signal_registry.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/global_tree_boosts.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/relics.hpp"

namespace {

using game::GlobalTree;
using game::Json;
using game::svc;

// One row of the research table. An additional row is worth start + growth x count and an
// exponential one start + growth^count, so start 1 and growth 0.1 give 1.3 at count 3.
Json research_row(double start, double growth, const char* type = "additional", bool ruby = false) {
    return Json{{"default", 0.0}, {"start", start}, {"growth", growth}, {"growth_type", type}, {"use_ruby", ruby}};
}

// One node's slot, which names the research it raises and its price. Optional keys are written
// only when asked for, so the plain slots also show how a missing key is read.
Json slot(const char* value, double price, bool infinite = false, bool keep = false, int unlock = 0) {
    Json s{{"type", "boosts"}, {"value", value}, {"price", price}, {"active", true}};
    if (infinite) s["infinite"] = true;
    if (keep) s["keep_on_ascension"] = true;
    if (unlock) s["unlock_ascension"] = unlock;
    return s;
}

class GlobalTreeTest : public game::fakes::ServicesTest {
protected:
    GlobalTree& t() { return svc().global_tree; }

    // A small tree: root -> a -> hidden (shown from timeline 3), root -> inf (infinite),
    // root -> ruby (a ruby row), and kept (survives ascensions) without prerequisites.
    void small_tree() {
        // The table has to come before the tree, because a node whose research key is unknown is
        // left out of the tree.
        ASSERT_TRUE(t().set_table(Json{{"currency", research_row(1, 0.1)},
                                       {"global_damage", research_row(1, 0.05)},
                                       {"exp_boost", research_row(1, 0.05)},
                                       {"critical_chance", research_row(0, 0.01)},
                                       {"soul_of_power_r", research_row(0, 0.1, "additional", true)},
                                       {"relics", research_row(0, 1)}})
                        .empty());
        const Json slots{{"root", slot("currency", 10)},
                         {"a", slot("global_damage", 5)},
                         {"hidden", slot("exp_boost", 20, false, false, 3)},
                         {"inf", slot("critical_chance", 1, true)},
                         {"ruby", slot("soul_of_power_r", 1)},
                         {"kept", slot("relics", 1000, false, true)}};
        // Only prerequisites are listed under "previous". Both root and kept are missing there, so
        // they can be bought from the start.
        const Json layout{{"nodes", {"root", "a", "hidden", "inf", "ruby", "kept"}},
                          {"previous", {{"a", {"root"}}, {"hidden", {"a"}}, {"inf", {"root"}}, {"ruby", {"root"}}}}};
        ASSERT_TRUE(t().set_tree(Json{{"type", "global"}, {"slots", slots}}, layout).empty());
        // The load makes the learned list and the counts match the save, which holds no nodes at
        // this point in the tests that call this.
        svc().saves.load_all_signal.emit();
    }
    // modify adds an amount, so the difference to the current balance is passed to make the wallet
    // hold exactly amount.
    void paper(double amount) { svc().currencies.modify("paper", amount - svc().currencies.paper(), false, {}, false); }
    // Runs frames until the bulk purchase is done. The limit n makes an upgrade that never ends
    // fail the caller's check instead of hanging the test.
    void run_frames(int n) {
        for (int i = 0; i < n && t().updating(); ++i) end_frame();
    }
};

TEST_F(GlobalTreeTest, ValueFormula) {
    ASSERT_TRUE(t().set_table(Json{{"add", research_row(1, 0.1)},
                                   {"exp", research_row(0, 2, "exponential")},
                                   {"odd", research_row(1, 2, "")}})
                    .empty());
    // 1 + 0.1 x 3 = 1.3 for the additional row. The exponential one below gives 0 + 2^3 = 8.
    EXPECT_DOUBLE_EQ(t().value("add", 3), 1.3);
    EXPECT_DOUBLE_EQ(t().value("exp", 3), 8.0);
    EXPECT_DOUBLE_EQ(t().value("exp", 0), 1.0);  // start + growth^0
    EXPECT_DOUBLE_EQ(t().value("odd", 2), 5.0);  // no type counts as additional
    EXPECT_DOUBLE_EQ(t().value("missing", 4), 0.0);
    t().set_level("add", 3);
    // Without a count the value uses the stored level, here the 3 set just before.
    EXPECT_DOUBLE_EQ(t().value("add"), 1.3);
    EXPECT_EQ(t().unlocked("add"), 1);
    EXPECT_FALSE(t().researched("missing"));
    const auto problems = t().set_table(Json{{"bad", Json{{"start", "lots"}, {"growth_type", "wild"}}}});
    // The text in "start" and the unknown growth type are reported separately, and the damaged row
    // is then worth 0 at any count.
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_DOUBLE_EQ(t().value("bad", 9), 0.0);
}

TEST_F(GlobalTreeTest, NodePrices) {
    small_tree();
    EXPECT_DOUBLE_EQ(t().price("a", false), 5.0);
    t().set_row("global_damage", {1.0, 0.05, false, 0.0, true});
    // Asked for as a ruby price, the slot price of 5 becomes 95. The shipped-price test has 100
    // becoming 190, so both results lie 90 above the slot price.
    EXPECT_DOUBLE_EQ(t().price("a", true), 95.0);
    EXPECT_FALSE(t().force_learn("a"));
    paper(10000);
    // A purchase takes two calls: learn pays and raises the research, append_learned notes the
    // node. The price of an infinite node grows with its level, so the three rounds cost 1 + 2 + 3
    // = 6 and the next would cost 4.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t().learn("critical_chance", t().price("inf", false), 1, false));
        t().append_learned("inf");
    }
    EXPECT_DOUBLE_EQ(t().count("critical_chance"), 3.0);
    EXPECT_EQ(t().level("inf"), 3);
    EXPECT_DOUBLE_EQ(t().price("inf", false), 4.0);
    EXPECT_DOUBLE_EQ(svc().currencies.paper(), 10000 - 6.0);
    // Fills the node up to its maximum level without paying. force_learn must then refuse it,
    // although the wallet still holds 9994 paper.
    for (int i = 3; i < game::C::INFINITE_MAX; ++i) t().append_learned("inf");
    EXPECT_FALSE(t().force_learn("inf"));
    // An infinite node stands in the learned list once however often it is bought. Its level is
    // counted apart from the list.
    EXPECT_EQ(t().learned(), std::vector<std::string>{"inf"});
}

TEST_F(GlobalTreeTest, ShippedNodeWithSlotPriceOneHundred) {
    ASSERT_TRUE(t().set_table(Json{{"currency", research_row(1, 0.1)}, {"soul_of_wall_r", research_row(0, 1, "additional", true)}}).empty());
    ASSERT_TRUE(t().set_tree(Json{{"type", "global"}, {"slots", {{"p", slot("currency", 100)}, {"r", slot("soul_of_wall_r", 100)}}}},
                             Json{{"nodes", {"p", "r"}}})
                    .empty());
    EXPECT_DOUBLE_EQ(t().price("p", false), 100.0);
    EXPECT_DOUBLE_EQ(t().price("r", true), 190.0);
}

TEST_F(GlobalTreeTest, LearnPaysOrChangesNothing) {
    small_tree();
    int heard = 0;
    svc().relics.relic_changed_signal.connect([&] { ++heard; });
    paper(999);
    // One paper short of the price. A refused purchase must leave the wallet, the level and the
    // listeners untouched, which the next three checks cover one by one.
    EXPECT_FALSE(t().learn("relics", 1000, 1, false));
    EXPECT_DOUBLE_EQ(svc().currencies.paper(), 999.0);
    EXPECT_FALSE(t().relic());
    EXPECT_EQ(heard, 0);
    // The last argument chooses ruby as the currency, so the 999 paper in the wallet do not help.
    EXPECT_FALSE(t().learn("relics", 10, 1, true));  // no ruby
    paper(1000);
    EXPECT_TRUE(t().learn("relics", 1000, 1, false));
    EXPECT_DOUBLE_EQ(svc().currencies.paper(), 0.0);
    EXPECT_TRUE(t().relic());
    EXPECT_EQ(heard, 1);  // the HUD shows its relic panel at once
}

TEST_F(GlobalTreeTest, AutomaticSwipeCount) {
    ASSERT_TRUE(t().set_table(Json{{"touch_damage", research_row(0, 1)}}).empty());
    EXPECT_EQ(t().auto_click_enemies(), 0);  // until the first run start
    // The number of swipes rises at levels 1, 3, 6 and 10. A level between two thresholds keeps
    // the lower result, as 5 gives 3 and 9 gives 4, and beyond 10 it stays at 5.
    const std::vector<std::pair<double, int>> cases = {{0, 1},  {0.5, 1}, {1, 2},  {2, 2},  {3, 3},
                                                       {5, 3},  {6, 4},   {9, 4},  {10, 5}, {40, 5}};
    // The level is not called t here, because that would hide the accessor used in the loop body.
    for (auto [t_value, clicks] : cases) {
        t().set_level("touch_damage", t_value);
        t().calculate_auto_click();
        EXPECT_EQ(t().auto_click_enemies(), clicks) << t_value;
    }
    // The last case left the level at 40. Touch damage is one more than the row's value, 40 + 1 =
    // 41.
    EXPECT_DOUBLE_EQ(t().touch_damage(), 41.0);
}

TEST_F(GlobalTreeTest, RouletteTime) {
    ASSERT_TRUE(t().set_table(Json{{"unlock_auto_choose", research_row(0, 1)}, {"auto_choose", research_row(0, 1)}})
                    .empty());
    t().set_level("auto_choose", 2);
    EXPECT_DOUBLE_EQ(t().auto_choose(), 0.0);  // locked
    t().set_level("unlock_auto_choose", 1);
    // The time is 5 seconds less the level but never under 1: level 2 gives 3 seconds, and level
    // 4.5 gives 1 instead of 0.5.
    const std::vector<std::pair<double, double>> cases = {{0, 5}, {2, 3}, {4, 1}, {4.5, 1}, {9, 1}};
    for (auto [v, seconds] : cases) {
        t().set_level("auto_choose", v);
        EXPECT_DOUBLE_EQ(t().auto_choose(), seconds) << v;
    }
}

TEST_F(GlobalTreeTest, EachKeyNotifiesItsListeners) {
    std::map<std::string, int> heard;
    // The name is copied into the listener because the parameter ends with this call. The counter
    // map is shared by reference.
    auto spy = [&](engine::Signal<>& s, std::string name) { s.connect([&heard, name] { ++heard[name]; }); };
    // Named signals are found by text at run time, so a failed connection is reported here and not
    // later as a missing notification.
    auto named = [&](const char* name) {
        ASSERT_TRUE(svc().named_signals.connect(name, [&heard, n = std::string(name)](const engine::SignalArgs&) {
            ++heard[n];
        }));
    };
    spy(svc().global.touch_damage_changed_signal, "touch_damage_changed");
    spy(svc().signals.more_wish_energy_changed_signal, "more_wish_energy_changed");
    spy(svc().all_boosts.weather_changed, "weather_changed");
    spy(svc().difficulty.game_mode_changed, "game_mode_changed");
    spy(svc().missions.mission_count_changed_signal, "mission_count_changed");
    spy(svc().relics.relic_changed_signal, "relic_changed");
    named("game_speed_scale_changed");
    named("max_ruby_from_wave_changed");
    named("auto_choose_changed");
    // Pairs a research key with the one notification that changing it must cause.
    struct Case {
        const char* key;
        const char* expected;  // nullptr: nothing
    };
    const Case cases[] = {
        {"touch_damage", "touch_damage_changed"},
        {"game_speed_scale", "game_speed_scale_changed"},
        {"max_ruby_from_wave", "max_ruby_from_wave_changed"},
        {"ruby_from_wave", "max_ruby_from_wave_changed"},
        {"less_wave_for_ruby", "max_ruby_from_wave_changed"},
        {"more_wish_energy", "more_wish_energy_changed"},
        {"season", "weather_changed"},
        {"day_night", "weather_changed"},
        {"weather_effect", "weather_changed"},
        {"weather_effect_scale", "weather_changed"},
        {"weather_lock", "weather_changed"},
        {"faster_weather_change", "weather_changed"},
        {"start_wave", "game_mode_changed"},
        {"more_task", "mission_count_changed"},
        {"relics", "relic_changed"},
        {"unlock_auto_choose", "auto_choose_changed"},
        {"auto_choose", "auto_choose_changed"},
        {"auto_choose_xp", "auto_choose_changed"},
        {"quick_choose_hero_boost", "auto_choose_changed"},
        {"auto_choose_repair", nullptr},  // not among the keys whose change is announced
        {"currency", nullptr},
        {"no_such_research", nullptr},
    };
    // The map is cleared for each key and compared as a whole, so a second signal or a repeated
    // one fails the case just as a missing one does.
    for (const Case& c : cases) {
        heard.clear();
        t().set_level(c.key, 1);
        if (c.expected) {
            EXPECT_EQ(heard, (std::map<std::string, int>{{c.expected, 1}})) << c.key;
        } else {
            EXPECT_TRUE(heard.empty()) << c.key;
        }
    }
    // Reading the save runs every notification at least once.
    heard.clear();
    svc().saves.load_all_signal.emit();
    // Indexing the map creates a missing entry with 0, so a signal that was never heard fails the
    // check by its name. More than one call is allowed, since several keys share a notification.
    for (const char* name : {"touch_damage_changed", "more_wish_energy_changed", "weather_changed", "game_mode_changed",
                             "mission_count_changed", "relic_changed", "game_speed_scale_changed",
                             "max_ruby_from_wave_changed", "auto_choose_changed"})
        EXPECT_GE(heard[name], 1) << name;
}

TEST_F(GlobalTreeTest, UpgradeAllBuysInOrderAndSpreadsOverFrames) {
    small_tree();
    // The sum is made to fit the expected purchases: 10 + 5 + 20 + 1000 + 78 = 1113, which leaves
    // the 6 checked below.
    paper(1119);
    t().upgrade_all();
    // The first ten purchases happen at once; the rest follow a frame later.
    EXPECT_TRUE(t().updating());
    EXPECT_EQ(t().upgrade_purchases(), 10);
    // The call during a running upgrade must neither restart it nor buy a second batch, so the
    // number of purchases stays at 10.
    t().upgrade_all();  // ignored while it runs
    EXPECT_EQ(t().upgrade_purchases(), 10);
    run_frames(10);
    ASSERT_FALSE(t().updating());
    // root (10) first; then a (5), which the weighted pass prefers to the infinite node
    // (ranked 1 x 10000); then hidden (20) once a is learned, although the view hides it
    // until timeline 3; then kept (1000); then the infinite node 1 + 2 + ... + 12 = 78, which
    // leaves 6, less than the 13th purchase costs.
    EXPECT_EQ(t().learned(), (std::vector<std::string>{"root", "a", "hidden", "kept", "inf"}));
    EXPECT_EQ(t().level("inf"), 12);
    EXPECT_DOUBLE_EQ(svc().currencies.paper(), 6.0);
    // Root, its prerequisite, is learned by now, so the missing prerequisite is not what keeps
    // this node out.
    EXPECT_FALSE(t().is_learned("ruby"));  // ruby rows are never bought this way
    EXPECT_DOUBLE_EQ(t().count("critical_chance"), 12.0);
    // 16 purchases: one frame after the 10th and one at the end of each pass.
    EXPECT_EQ(t().upgrade_purchases(), 16);
    EXPECT_EQ(t().upgrade_frames(), 3);
}

TEST_F(GlobalTreeTest, PlainPassSpendsWhatTheWeightedPassLeft) {
    small_tree();
    // 10 for root; then a at 5 is chosen but 4 is all that is left: the weighted pass ends. The
    // plain pass then buys the cheapest, the infinite node at 1, 2 (3 of the 4).
    paper(14);
    t().upgrade_all();
    run_frames(10);
    EXPECT_EQ(t().learned(), (std::vector<std::string>{"root", "inf"}));
    EXPECT_EQ(t().level("inf"), 2);
    // 14 - 10 - 1 - 2 = 1, and the third level of the infinite node would cost 3.
    EXPECT_DOUBLE_EQ(svc().currencies.paper(), 1.0);
}

TEST_F(GlobalTreeTest, SaveRoundTripAndDamagedView) {
    small_tree();
    paper(100);
    ASSERT_TRUE(t().learn("currency", 10, 1, false));
    t().append_learned("root");
    // Appended without learn, so nothing has raised critical_chance through a payment. Its count
    // of 2 after the load has to come from the saved purchases.
    t().append_learned("inf");
    t().append_learned("inf");
    t().position = {-100.0f, -200.5f};
    t().scale = 0.6;
    svc().saves.save_all_signal.emit();
    const Json saved = svc().saves.l(GlobalTree::SAVE_KEY);
    // The position is saved as text in the form "(x, y)", and whole numbers carry no decimals.
    EXPECT_EQ(saved["position"], "(-100, -200.5)");
    EXPECT_EQ(saved["infinite_learned"]["inf"], 2);

    // Clearing the position makes sure that the value checked after the load was read from the
    // save.
    t().position = {};
    svc().saves.load_all_signal.emit();
    EXPECT_FLOAT_EQ(t().position.y, -200.5f);
    EXPECT_DOUBLE_EQ(t().scale, 0.6);
    EXPECT_DOUBLE_EQ(t().count("currency"), 1.0);
    EXPECT_DOUBLE_EQ(t().count("critical_chance"), 2.0);  // count 1 x 2 purchases

    struct Case {
        Json section;
        engine::Vec2 position;
        double scale;
    };
    // A saved view is used only if its position is readable and, in these cases, has no positive
    // coordinate. If the position is refused, the scale goes back to 0.8 with it, even where the
    // saved 0.5 would be valid. The third case is the one that is kept.
    const Case cases[] = {
        {Json{{"position", "(10, -5)"}, {"scale", 0.5}}, GlobalTree::FIXED_START, 0.8},
        {Json{{"position", "(-10, 5)"}, {"scale", 0.5}}, GlobalTree::FIXED_START, 0.8},
        {Json{{"position", "(-10, -5)"}, {"scale", 0.5}}, {-10.0f, -5.0f}, 0.5},
        {Json{{"position", "garbage"}, {"scale", "big"}}, GlobalTree::FIXED_START, 0.8},
        {Json::object(), GlobalTree::FIXED_START, 0.8},
        {Json(42), GlobalTree::FIXED_START, 0.8},
    };
    // Sections are written directly and then loaded, so even a save that is a bare number passes
    // through the normal reading path.
    for (const Case& c : cases) {
        svc().saves.s(GlobalTree::SAVE_KEY, c.section);
        svc().saves.load_all_signal.emit();
        EXPECT_FLOAT_EQ(t().position.x, c.position.x) << c.section.dump();
        EXPECT_FLOAT_EQ(t().position.y, c.position.y) << c.section.dump();
        EXPECT_DOUBLE_EQ(t().scale, c.scale) << c.section.dump();
        // None of these sections names a learned node, so each load must also drop whatever was
        // learned before it.
        EXPECT_TRUE(t().learned().empty());
    }
    // Unknown nodes are kept in the list but count for nothing; bad purchase counts read 0.
    svc().saves.s(GlobalTree::SAVE_KEY, Json{{"learned", {"root", "gone", 7, "inf"}},
                                             {"infinite_learned", {{"inf", -3}, {"gone", 5}}}});
    svc().saves.load_all_signal.emit();
    // The number 7 is dropped because node names are texts, while "gone" stays in the list
    // although the tree has no such node.
    EXPECT_EQ(t().learned(), (std::vector<std::string>{"root", "gone", "inf"}));
    EXPECT_DOUBLE_EQ(t().count("currency"), 1.0);
    // The count of -3 reads as 0, so the infinite node is listed as learned yet adds nothing to
    // its research.
    EXPECT_DOUBLE_EQ(t().count("critical_chance"), 0.0);
    // The reset has to clear the counts along with the list, or currency would keep the level that
    // root gave it.
    t().reset_tree();
    EXPECT_TRUE(t().learned().empty());
    EXPECT_DOUBLE_EQ(t().count("currency"), 0.0);
}

TEST_F(GlobalTreeTest, AscensionKeepsMarkedNodesBelowTimelineThree) {
    // Takes both sides of the border: at 2 the tree is cut down to the nodes marked to be kept, at
    // 3 it stays whole.
    for (int timeline : {2, 3}) {
        small_tree();
        for (const char* n : {"root", "kept", "inf", "inf"}) t().append_learned(n);
        t().refresh();
        // The timeline is set before the signal goes out, because the result of the ascension
        // depends on it.
        svc().ascensions.ascension = timeline;
        svc().ascensions.start_ascension.emit();
        if (timeline == 2) {
            EXPECT_EQ(t().learned(), std::vector<std::string>{"kept"});
            EXPECT_TRUE(t().infinite_learned().empty());
            EXPECT_EQ(svc().saves.l(GlobalTree::SAVE_KEY)["learned"], Json::array({"kept"}));  // written at once
            EXPECT_TRUE(t().relic());
            EXPECT_DOUBLE_EQ(t().count("currency"), 0.0);
        } else {
            EXPECT_EQ(t().learned(), (std::vector<std::string>{"root", "kept", "inf"}));
            // Both purchases of the infinite node survive, not just its place in the list.
            EXPECT_EQ(t().level("inf"), 2);
        }
        // Without this the next round's load would bring back the nodes saved in this one, and
        // small_tree would not start empty.
        svc().saves.clear(GlobalTree::SAVE_KEY);
        svc().ascensions.ascension = 0;
    }
}

TEST_F(GlobalTreeTest, TreeSlotsAreCheckedWhenRead) {
    ASSERT_TRUE(t().set_table(Json{{"currency", research_row(1, 0.1)}}).empty());
    // Only "ok" can become a node. "unknown" raises a research that the table lacks, "empty" names
    // none, and "elsewhere" is not placed by the layout. The layout in turn lists "blank", which
    // has no slot.
    const Json slots{{"ok", slot("currency", 1e12)},
                     {"unknown", slot("make_coffee", 1)},
                     {"empty", Json::object()},
                     {"elsewhere", slot("currency", 1)}};
    const auto problems =
        t().set_tree(Json{{"type", "global"}, {"slots", slots}}, Json{{"nodes", {"ok", "unknown", "empty", "blank"}},
                                                  {"previous", {{"ok", {"nowhere"}}}}});
    // Bad single slots do not count as problems of the tree. The empty slot and the blank node do
    // not even cause a warning.
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(log.warnings().size(), 2u);  // the price clamped, the unknown key left out
    ASSERT_EQ(t().nodes().size(), 1u);
    // The price of 1e12 is cut to the upper limit of 100 million instead of costing the node its
    // place.
    EXPECT_DOUBLE_EQ(t().nodes()[0].price, 100000000.0);
    EXPECT_TRUE(t().prerequisites_learned("ok"));  // a prerequisite that is no node is skipped
    // A tree of another type is refused as a whole, and the nodes of the tree before it are gone
    // afterwards.
    EXPECT_FALSE(t().set_tree(Json{{"type", "normal"}, {"slots", slots}}, Json{{"nodes", {"ok"}}}).empty());
    EXPECT_TRUE(t().nodes().empty());
    log.warnings();  // a hero tree has no use for research slots
    // Input that is not an object at all is logged as an error, unlike the single bad slots above.
    t().set_tree(Json("no tree"), Json::object());
    EXPECT_EQ(log.errors().size(), 1u);
    // The table set in this test holds one row, so the check must report the other keys that the
    // code reads.
    const auto check = t().check_data();
    EXPECT_FALSE(check.empty());
    bool names_missing = false;
    for (const auto& line : check) names_missing |= line.find("\"global_damage\"") != std::string::npos;
    EXPECT_TRUE(names_missing);  // read by the code, missing from this table
}

// ---- The shipped table and tree -------------------------------------------------------------

TEST_F(GlobalTreeTest, ShippedDataPassesItsChecks) {
    // No table or tree is set in this test, so the check runs on the shipped data.
    EXPECT_TRUE(t().check_data().empty());
    for (std::string_view key : GlobalTree::read_keys()) EXPECT_NE(t().row(key), nullptr) << key;
    // Collects the research keys that some node raises. A boost outside this set could not be
    // bought in the tree.
    std::set<std::string> carried;
    for (const auto& n : t().nodes()) carried.insert(n.value);
    for (std::string_view key : game::GlobalTreeBoosts::BOOSTS)
        EXPECT_TRUE(carried.contains(std::string(key))) << key << " has no node to buy it";
    // Pins the size of the list, so adding or removing a boost means changing this number on
    // purpose.
    EXPECT_EQ(game::GlobalTreeBoosts::BOOSTS.size(), 95u);
}

TEST_F(GlobalTreeTest, ShippedFlagRowsAreOffBeforeTheyAreLearned) {
    // An exponential row is worth start + 1 at count 0, so a flag row may only be exponential when
    // its start keeps it at or below 0.
    const char* flags[] = {"wave_boost_exp",       "ruby_in_wave_reward",  "stackable_daily_ruby", "slow_but_steady",
                           "fast_wish",            "super_fast_wish",      "no_more_coin",         "no_more_coin_wave",
                           "big_wave_reward",      "bigger_big_wave_reward", "team_unlocked",      "day_night",
                           "weather_effect",       "weather_lock",         "faster_weather_change", "level_up_from_wave",
                           "ban_traits",           "auto_restart",         "hero_boost_task",      "higher_task_rarity",
                           "instant_task",         "ban_relics",           "mission_material",     "more_material_100",
                           "material_calculate_separately", "your_daily_hero", "love_big_reward",  "calculator",
                           "all_in_one",           "season",               "ban_hero",             "relics",
                           "magic_record",         "record_trait",         "task_board",           "magic_dictionary",
                           "unlock_auto_choose",   "auto_choose_coin",     "auto_choose_repair",   "auto_choose_paper",
                           "auto_choose_gold",     "auto_choose_xp",       "auto_choose_hero",     "auto_choose_relics",
                           "auto_show_hero_traits", "quick_choose_hero_boost"};
    // Loading without a saved tree leaves each count at 0, the state of a new game.
    svc().saves.load_all_signal.emit();
    for (const char* key : flags) {
        const GlobalTree::Row* r = t().row(key);
        ASSERT_NE(r, nullptr) << key;
        // At count 0 an exponential row is worth start + growth^0 = start + 1, so a start of -1
        // gives exactly 0 and anything higher would switch the flag on.
        if (r->exponential) {
            EXPECT_LE(r->start, -1.0) << key;
        }
        // Checked for additional rows as well, where a start above 0 would have the same effect.
        EXPECT_FALSE(t().flag(key)) << key << " is on in a new save";
    }
}

TEST_F(GlobalTreeTest, ShippedLayoutIsADrawableMap) {
    const auto& nodes = t().nodes();
    // The boosts number 95 and each needs a node, so a tree with no more nodes than that has lost
    // some.
    ASSERT_GT(nodes.size(), 95u);
    int roots = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A node without prerequisites adds 1, because the boolean converts to a number.
        roots += nodes[i].previous.empty();
        // Starting at i + 1 compares each pair once and never a node with itself.
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            const double d = std::hypot(nodes[i].position.x - nodes[j].position.x, nodes[i].position.y - nodes[j].position.y);
            EXPECT_GE(d, 96.0) << nodes[i].name << " and " << nodes[j].name << " overlap";
        }
    }
    EXPECT_EQ(roots, 1);  // one entry point; every other node hangs off it
    // The default view opens on the entry node (a 1000 x 576 view at zoom 0.8).
    const auto& root = *std::find_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.previous.empty(); });
    // A map position becomes a view position by scaling with the zoom and adding the view's
    // offset. Both values are the defaults that a save without a usable view falls back to.
    const double x = root.position.x * 0.8 + GlobalTree::FIXED_START.x;
    const double y = root.position.y * 0.8 + GlobalTree::FIXED_START.y;
    EXPECT_TRUE(x > 0 && x < 1000 && y > 0 && y < 576) << x << ", " << y;
}

TEST_F(GlobalTreeTest, NewSaveEarnsWaveGoldAndPaperThroughTheRealServices) {
    svc().saves.load_all_signal.emit();
    game::Currencies& wallet = svc().currencies;
    // The checks at 1.0 show that a new save neither raises nor lowers income. A currency row
    // worth 0 before its first purchase would wipe out the earnings below.
    EXPECT_DOUBLE_EQ(t().currency(), 1.0);
    EXPECT_DOUBLE_EQ(svc().all_boosts.gold_scale(), 1.0);
    EXPECT_DOUBLE_EQ(svc().all_boosts.paper_scale(), 1.0);
    svc().difficulty.set_wave(10);
    const double gold = wallet.wave_gold();
    const double paper = wallet.wave_paper();
    // 10^1.1 is about 12.59, doubled 25.18 and rounded down to 25. For paper 10^0.5 is about 3.16,
    // doubled 6.32 and rounded down to 6.
    EXPECT_DOUBLE_EQ(gold, std::floor(std::pow(10.0, 1.1) * 2.0));  // 25
    EXPECT_DOUBLE_EQ(paper, std::floor(std::pow(10.0, 0.5) * 2.0));  // 6
    wallet.modify("gold", gold, true, {}, false);
    wallet.modify("paper", paper, true, {}, false);
    // The wallet must hold exactly the amounts computed for the wave, so the way through modify
    // may not scale or round them again.
    EXPECT_DOUBLE_EQ(wallet.gold(), 25.0);
    EXPECT_DOUBLE_EQ(wallet.paper(), 6.0);
    // The shipped first node of the economy branch raises it by 5 %.
    svc().saves.s(GlobalTree::SAVE_KEY, Json{{"learned", {"swipe_1", "currency_1"}}});
    // The load rebuilds the research counts from the learned list, so the two nodes take effect
    // without being paid for.
    svc().saves.load_all_signal.emit();
    EXPECT_DOUBLE_EQ(svc().all_boosts.gold_scale(), 1.05);
}

}  // namespace
