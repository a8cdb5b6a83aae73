/*
 * Runs the building popup and the map's building nodes in a headless tree, with time moved on by
 * hand in fixed frames. The popup does not spend gold itself: it emits level_up, and a listener in
 * the fixture pays and raises the level as the HUD would. Tests set levels and gold first, then
 * show the popup and read its buttons. Tests of holding, closing and fading also let frames run,
 * since those results arrive over time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/resources/texture_table.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/scene/sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/label.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/currencies.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_node.hpp"
#include "game/progression/building_pop.hpp"
#include "game/progression/global_tree.hpp"
#include "game/ui/hint_button.hpp"
#include "game/ui/popup_layer.hpp"

namespace {

using game::BuildingBoosts;
using game::svc;

// A fixed step makes timers and fades land on the same frame in every run.
constexpr double FRAME = 1.0 / 60.0;

class BuildingPopTest : public game::fakes::ServicesTest {
protected:
    BuildingPopTest() {
        // The popup is built inside its layer, and the layer then moves into the canvas. Moving
        // the unique_ptr hands over ownership without relocating the object, so the raw pointer
        // kept in pop stays valid while the tree holds the layer.
        auto owned = std::make_unique<game::PopupLayer>();
        pop = owned->make_child<game::BuildingPop>("Building");
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Popups");
        canvas->set_layer(10);
        canvas->add(std::move(owned));
        // The HUD's answer: pay the next level's gold and raise the level.
        pop->level_up.connect([](const std::string& key) {
            BuildingBoosts& b = svc().building_boosts;
            // The price is that of the next level, passed as a negative amount, and the level
            // rises only if the payment succeeds. A workshop at 1 pays 600 for level 2.
            if (svc().currencies.cost("gold", -BuildingBoosts::cost(key, b.level(key) + 1))) b.level_up_building(key);
        });
        tree.step(FRAME);
    }
    BuildingBoosts& b() { return svc().building_boosts; }
    // modify takes a change, not a total, so the current balance is subtracted: with 200 in hand,
    // asking for 50 passes -150.
    void gold(double amount) { svc().currencies.modify("gold", amount - svc().currencies.balance("gold"), false, {}, false); }
    // Gives the popup half a second after opening, for tests that go on to hold or press its
    // buttons. Tests that only read the buttons pass false to show_building and run no frames.
    void open(std::string_view key) {
        pop->show_building(key);
        tree.run_for(0.5, FRAME);
    }
    game::HintButton* up() { return pop->upgrade_button(); }

    // Not owned here; the tree frees it.
    game::BuildingPop* pop = nullptr;
};

TEST_F(BuildingPopTest, TheUpgradeButtonTakesTheFirstRuleThatHolds) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> levels;
        const char* key;
        double gold;
        const char* text;  // "" for the price
        bool enabled;
        const char* tip;  // "" for the unlock hint
    };
    // Rich rows show that a lock or a cap wins over an affordable price. The maxed well also
    // stands level with the castle, yet reads MAXED and not the town hall lock, so the order of
    // the rules matters.
    const std::vector<Case> cases = {
        {"locked", {}, "Well", 1e9, "LOCKED", false, ""},
        {"maxed", {{"Castle", 10}, {"Workshop", 10}, {"Well", 10}}, "Well", 1e9, "MAXED", false, nullptr},
        {"town hall ahead of workshop", {{"Castle", 2}, {"Workshop", 1}}, "Castle", 1e9, "LOCKED", false,
         "INSUFFICIENT_WORKSHOP"},
        {"building at the town hall", {{"Castle", 1}, {"Workshop", 1}}, "Workshop", 1e9, "LOCKED", false,
         "INSUFFICIENT_TOWN_HALL"},
        {"short of gold", {{"Castle", 2}, {"Workshop", 1}}, "Workshop", 0, "", false, "INSUFFICIENT_GOLD"},
        {"buyable", {{"Castle", 2}, {"Workshop", 1}}, "Workshop", 1e9, "", true, "(U)"},
    };
    for (const Case& c : cases) {
        // Levels carry over between cases, so each one starts from zero before its own are set.
        b().reset_buildings();
        for (const auto& [k, lv] : c.levels) b().boost_building(k, lv);
        gold(c.gold);
        pop->show_building(c.key, false);
        const std::string price = svc().global.number(BuildingBoosts::cost(c.key, b().level(c.key) + 1), false);
        EXPECT_EQ(up()->text(), std::string(c.text).empty() ? price : c.text) << c.name;
        EXPECT_EQ(up()->disabled(), !c.enabled) << c.name;
        // A null tip skips the check, as in the maxed case, while an empty one still compares
        // against the unlock hint.
        if (c.tip) {
            EXPECT_EQ(up()->tooltip_text(), std::string(c.tip).empty() ? b().unlock_hint(c.key) : c.tip) << c.name;
        }
    }
    // The locked well's hint names the workshop's first level.
    b().reset_buildings();
    pop->show_building("Well", false);
    EXPECT_NE(up()->tooltip_text().find("Lv.1"), std::string::npos) << up()->tooltip_text();
}

TEST_F(BuildingPopTest, LibraryButtonsNeedTheirLevelAndTheirResearch) {
    svc().global_tree.set_row("magic_dictionary", {0.0, 1.0});
    // Castle 3 stays ahead of the chapel's levels 1 and 2 used below.
    b().boost_building("Castle", 3);
    b().boost_building("Workshop", 3);
    game::HintButton* research = pop->extra_button(1);
    game::HintButton* codex = pop->extra_button(2);
    struct Case {
        int level;
        bool learned;
        bool codex_enabled;
        std::string tip;
    };
    const std::string research_tip = "UNLOCK_IN_RESEARCH";
    // All four pairs of level and research are tried; the second button opens only with level 2
    // and the research together. The first button needs neither and must stay enabled throughout.
    for (const Case& c : {Case{1, false, false, "\n" + research_tip}, Case{2, false, false, research_tip},
                          Case{2, true, true, "(T)"}, Case{1, true, false, ""}}) {
        b().boost_building("Chapel", c.level);
        svc().global_tree.set_level("magic_dictionary", c.learned ? 1 : 0);
        pop->show_building("Chapel", false);
        EXPECT_FALSE(research->disabled());
        EXPECT_EQ(research->tooltip_text(), "(E)");
        EXPECT_EQ(codex->disabled(), !c.codex_enabled) << c.level << c.learned;
        const std::string& tip = codex->tooltip_text();
        if (c.level == 1) {
            // The level hint first, the research on the next line when it is missing.
            EXPECT_NE(tip.find("2"), std::string::npos) << tip;
            EXPECT_EQ(tip.find(research_tip) != std::string::npos, !c.learned) << tip;
            if (!c.learned) {
                // Only the end of the text is compared, as the wording of the level hint before it
                // is left open. The line break belongs to the expected tail.
                EXPECT_EQ(tip.substr(tip.size() - c.tip.size()), c.tip);
            }
        } else {
            EXPECT_EQ(tip, c.tip);
        }
    }
    // After an ascension the level condition goes; the research condition stays.
    svc().ascensions.ascension = 1;
    b().boost_building("Chapel", 1);
    svc().global_tree.set_level("magic_dictionary", 0);
    pop->show_building("Chapel", false);
    EXPECT_TRUE(codex->disabled());
    // An exact match: at chapel level 1 a level hint would still stand in front of this text on
    // timeline 0.
    EXPECT_EQ(codex->tooltip_text(), research_tip);
}

TEST_F(BuildingPopTest, TimelineAndBadgeButtonsShowOnlyOnceTheyApply) {
    b().boost_building("Castle", 1);
    b().boost_building("Workshop", 1);
    pop->show_building("Well", false);
    EXPECT_FALSE(pop->extra_button(2)->is_visible());
    svc().ascensions.ascension = 1;
    // Setting the timeline field emits nothing, so the popup is shown again to work out which
    // buttons apply.
    pop->show_building("Well", false);
    EXPECT_TRUE(pop->extra_button(2)->is_visible());
}

TEST_F(BuildingPopTest, HoldingTheButtonBuysAfterASecondThenEveryTwentiethUntilTheGoldEnds) {
    b().boost_building("Castle", 10);
    b().boost_building("Workshop", 1);
    double three = 0;
    // Levels 2 to 4 cost 600 + 1400 + 3400 = 5400. With exactly that much gold, level 5 at 7900 is
    // out of reach and the repeat has to end by itself.
    for (int lv = 2; lv <= 4; ++lv) three += BuildingBoosts::cost("Workshop", lv);
    gold(three);
    open("Workshop");
    up()->button_down.emit();
    // Just short of the one-second delay, so nothing is bought yet. The next two short runs reach
    // 1.02 and 1.07 seconds and allow one purchase each.
    tree.run_for(0.97, FRAME);
    EXPECT_EQ(b().level("Workshop"), 1);
    tree.run_for(0.05, FRAME);
    EXPECT_EQ(b().level("Workshop"), 2);
    tree.run_for(0.05, FRAME);
    EXPECT_EQ(b().level("Workshop"), 3);
    // Time enough for about ten more repeats, but the gold covers only one.
    tree.run_for(0.5, FRAME);
    EXPECT_EQ(b().level("Workshop"), 4);
    EXPECT_TRUE(up()->disabled());
    EXPECT_EQ(up()->tooltip_text(), "INSUFFICIENT_GOLD");
    // The timer must stop when the gold ends, even though the button was never released.
    EXPECT_TRUE(pop->repeat_timer()->is_stopped());
    EXPECT_DOUBLE_EQ(svc().currencies.gold(), 0.0);

    // Released early: no repeat.
    gold(1e9);
    // The button was left disabled by the empty wallet; showing the popup again brings it up to
    // date with the new gold.
    pop->show_building("Workshop", false);
    up()->button_down.emit();
    tree.run_for(0.5, FRAME);
    up()->button_up.emit();
    // Runs well past the one-second mark counted from the press. With gold for many levels, an
    // unchanged level shows that the release cancelled the wait.
    tree.run_for(1.5, FRAME);
    EXPECT_EQ(b().level("Workshop"), 4);
}

TEST_F(BuildingPopTest, AnExtraButtonClosesThePopupAndAsksForItsScreen) {
    b().boost_building("Castle", 2);
    b().boost_building("Workshop", 1);
    // Chapel level 1 opens the first extra button but not the second, which needs level 2.
    b().boost_building("Chapel", 1);
    std::vector<std::string> asked;
    b().show_extra.connect([&](const std::string& k) { asked.push_back(k); });
    open("Chapel");
    pop->extra_pressed(2);  // disabled: nothing
    pop->extra_pressed(1);
    // Leaves time for the popup to close before its visibility is read.
    tree.run_for(0.5, FRAME);
    EXPECT_EQ(asked, std::vector<std::string>{"RESEARCH"});
    EXPECT_FALSE(pop->is_visible());
    pop->upgrade_pressed();  // hidden: nothing
    EXPECT_EQ(b().level("Chapel"), 1);
}

TEST_F(BuildingPopTest, ABuildingThatBecomesShownFadesInOnTheMap) {
    auto* town = tree.root()->make_child<engine::Node2D>("Town");
    auto* statue = town->make_child<game::BuildingNode>("Power");
    tree.step(FRAME);
    EXPECT_FALSE(statue->is_visible());
    EXPECT_TRUE(statue->silhouette());
    // Level 8 in all five buildings is what makes a statue appear; the node picks this up from the
    // level changes.
    for (const char* k : {"Castle", "Workshop", "Well", "Tavern", "Chapel"}) b().boost_building(k, 8);
    tree.run_for(1.5, FRAME);
    EXPECT_TRUE(statue->is_visible());
    // The fade takes about three seconds, so after 1.5 the alpha is near 0.5; the wide bounds
    // allow for frame rounding. The next 1.6 seconds pass the end.
    EXPECT_GT(statue->modulate().a, 0.3f);
    EXPECT_LT(statue->modulate().a, 0.7f);
    tree.run_for(1.6, FRAME);
    EXPECT_FLOAT_EQ(statue->modulate().a, 1.0f);
    EXPECT_TRUE(statue->silhouette());  // shown from level 8, unlocked at 10
    for (const char* k : {"Castle", "Workshop", "Well", "Tavern", "Chapel"}) b().boost_building(k, 10);
    b().boost_building("Power", 2);
    // No frame runs between the boosts and these reads, so the node has to follow the levels at
    // once.
    EXPECT_FALSE(statue->silhouette());
    EXPECT_EQ(statue->label()->text(), b().building_name("Power", false, true));
    EXPECT_NE(statue->label()->text().find("Lv."), std::string::npos);
    int pressed = 0;
    // Counts only presses that carry the right key, so a wrong key fails the test as well.
    statue->building_pressed.connect([&](const std::string& k) { pressed += k == "Power"; });
    statue->press();
    EXPECT_EQ(pressed, 1);
}

TEST_F(BuildingPopTest, ABuildingWithNoPictureStandsWithTheDefaultIconAndSaysSo) {
    auto* town = tree.root()->make_child<engine::Node2D>("Town");
    // A key with no building behind it still has to give a node that can be seen and pressed.
    auto* odd = town->make_child<game::BuildingNode>("Nowhere");
    tree.step(FRAME);
    const std::vector<std::string> warnings = log.warnings();
    // Exactly one warning is expected, and the ASSERT also guards the index into the list below.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nowhere"), std::string::npos);
    EXPECT_EQ(odd->sprite()->texture(), engine::textures().load(game::BuildingNode::DEFAULT_ICON));
    int pressed = 0;
    odd->building_pressed.connect([&](const std::string& k) { pressed += k == "Nowhere"; });
    odd->press();
    EXPECT_EQ(pressed, 1);
}

}  // namespace
