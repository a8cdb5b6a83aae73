/*
 * Runs the hero roster, the single hero screen and the recycler through their public calls, and
 * checks the widgets together with the hero records and scroll balance behind them. The fixture
 * puts the three popups under one canvas layer; a test then sets balances or records through
 * svc(), opens a popup and reads back its buttons, labels and tiles. What the popups show moves
 * with time, so the tree has to be stepped between an action and a check on anything that fades or
 * is revealed bit by bit.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/currencies.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/hero_popup.hpp"
#include "game/progression/heroes_popup.hpp"
#include "game/progression/node_info.hpp"
#include "game/progression/recycler_pop.hpp"
#include "game/progression/tree_holder.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/popup_layer.hpp"

namespace {

using game::Heroes;
using game::Json;
using game::svc;

constexpr double FRAME = 1.0 / 60.0;

// The canvas owns the popup layer, and the layer its popups. The three raw pointers below merely
// point into that tree, so a test must not delete them.
class HeroScreensTest : public game::fakes::ServicesTest {
protected:
    HeroScreensTest() {
        // Stored before init(), so that the heroes start from an empty section and a test can
        // reckon with the starting roster alone.
        svc().saves.s(Heroes::SAVE_KEY, Json::object());
        heroes().init();
        // The layer is filled before it joins the tree. The later std::move hands over the owner
        // and not the object, so the popup pointers taken here stay valid.
        auto owned = std::make_unique<game::PopupLayer>();
        roster = owned->make_child<game::HeroesPopup>("Heroes");
        hero = owned->make_child<game::HeroPopup>("Hero");
        recycler = owned->make_child<game::RecyclerPop>("Recycler");
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Popups");
        canvas->set_layer(10);
        canvas->add(std::move(owned));
        tree.step(FRAME);
    }
    Heroes& heroes() { return svc().heroes; }
    // Brings the balance to exactly n by booking the difference: with 37 held, scrolls(10) books
    // -27.
    void scrolls(double n) { svc().currencies.modify("hero_coin", n - svc().currencies.balance("hero_coin"), false, {}, false); }
    // Sums the copies over the whole roster. Tests compare it with an earlier sum, because the
    // starting heroes may hold copies of their own.
    long long copies() {
        long long sum = 0;
        for (const auto& [_, r] : heroes().all_heroes()) sum += r.copy;
        return sum;
    }
    // Half a second, 30 frames, passes after pop() so that checks don't meet a popup still
    // opening.
    void open(game::Pop* p) {
        p->pop();
        tree.run_for(0.5, FRAME);
    }

    game::HeroesPopup* roster = nullptr;
    game::HeroPopup* hero = nullptr;
    game::RecyclerPop* recycler = nullptr;
};

TEST_F(HeroScreensTest, SummonButtonsFollowTheScrollsHeld) {
    open(roster);
    struct Case {
        double held;
        const char* first;
        bool enabled[3];
    };
    // The first button offers the whole balance but shows ×1 when there is none, and is then
    // disabled. With 7 scrolls the fixed ×10 is out of reach; with 150 all three can be pressed.
    for (const Case c : {Case{0, "SUMMON ×1", {false, false, false}}, Case{7, "SUMMON ×7", {true, false, false}},
                         Case{150, "SUMMON ×150", {true, true, true}}}) {
        // The popup stays open from case to case, so the buttons must follow the change of balance
        // by themselves.
        scrolls(c.held);
        EXPECT_EQ(roster->summon_button(0)->text(), c.first);
        EXPECT_EQ(roster->summon_button(1)->text(), "SUMMON ×10");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(!roster->summon_button(i)->disabled(), c.enabled[i]) << c.held << " " << i;
    }
}

TEST_F(HeroScreensTest, SummonAgainRepeatsTheCountAndTheRevealCanBeCutShort) {
    open(roster);
    scrolls(37);
    const long long before = copies();
    // COUNT_1 stands for the whole balance: 37 scrolls give a summon of 37, and that number is
    // kept for summon_again().
    roster->summon(game::HeroesPopup::COUNT_1);
    EXPECT_EQ(roster->current_count(), 37);
    EXPECT_DOUBLE_EQ(svc().currencies.hero_coin(), 0.0);
    EXPECT_EQ(copies(), before + 37);  // owned and saved before anything is revealed
    EXPECT_TRUE(roster->result_panel()->is_visible());
    EXPECT_FALSE(roster->result_close()->is_visible());
    // Long enough for a first tile but not for the full reveal, so the cut below happens midway.
    tree.run_for(0.15, FRAME);
    const std::size_t shown = roster->result_tiles().size();
    EXPECT_GE(shown, 1u);
    roster->close_step();  // ends the reveal
    // Time for the panel to go. The copies must stay as they were, since ending the reveal early
    // neither adds nor loses a hero.
    tree.run_for(2.0, FRAME);
    EXPECT_FALSE(roster->result_panel()->is_visible());
    EXPECT_TRUE(roster->result_tiles().empty());
    EXPECT_EQ(copies(), before + 37);

    // 100 is chosen to tell two outcomes apart: repeating 37 leaves 63, while spending the whole
    // balance would leave 0.
    scrolls(100);
    roster->summon_again();
    EXPECT_DOUBLE_EQ(svc().currencies.hero_coin(), 63.0);  // 37 again, not every scroll held
    // This reveal is left to run out, and its end is what brings up the close control.
    tree.run_for(5.0, FRAME);
    EXPECT_TRUE(roster->result_close()->is_visible());
    EXPECT_FALSE(roster->summon_button(0)->disabled());
    // The close control steps back: the result panel first, then the popup.
    roster->press_close();
    EXPECT_FALSE(roster->result_panel()->is_visible());
    EXPECT_TRUE(roster->is_visible());
}

// Two summons in the same second draw apart: the generator is not seeded with the whole second.
TEST_F(HeroScreensTest, SummonsInOneSecondDrawApart) {
    open(roster);
    auto draw = [&] {
        std::map<std::string, std::int64_t> before;
        for (const auto& [k, r] : heroes().all_heroes()) before[k] = r.copy;
        scrolls(10);
        roster->summon(10);
        // Holds just the heroes that gained copies, with the gain. A hero absent from the earlier
        // map counts from 0, because operator[] inserts a zero there.
        std::map<std::string, std::int64_t> got;
        for (const auto& [k, r] : heroes().all_heroes())
            if (r.copy != before[k]) got[k] = r.copy - before[k];
        // The first reveal is ended here so that the second summon doesn't start on top of it.
        roster->close_step();
        tree.run_for(0.1, FRAME);
        return got;
    };
    const auto first = draw();
    EXPECT_NE(draw(), first);
}

TEST_F(HeroScreensTest, ALargeSummonIsDealtInAFewBigBatches) {
    open(roster);
    scrolls(10000);
    const long long before = copies();
    roster->summon(10000);
    EXPECT_EQ(copies(), before + 10000);
    // 1 % of what is left each draw: far fewer heroes than scrolls, the first batch 100.
    tree.run_for(0.05, FRAME);
    std::int64_t largest = 0;
    for (const auto& [_, r] : heroes().all_heroes()) largest = std::max(largest, r.copy);
    // Which hero receives the first batch is up to the draw, so the largest count in the roster is
    // tested. Further batches and copies held before can only raise it, hence "at least".
    EXPECT_GE(largest, 100);
    EXPECT_DOUBLE_EQ(svc().currencies.hero_coin(), 0.0);
    roster->summon(10);  // no scrolls: nothing
    EXPECT_EQ(copies(), before + 10000);
}

TEST_F(HeroScreensTest, TheRosterKeepsTheScreenOrderAndHeroBrowsingWrapsInIt) {
    // With the whole catalogue owned, the sorted list must be as long as the catalogue. A starting
    // hero added again gains a copy, not a second entry.
    for (const Heroes::HeroRow& r : heroes().HEROES) heroes().add(r.key, 1, false);
    open(roster);
    const std::vector<std::string> order = heroes().sorted_keys;
    ASSERT_EQ(order.size(), heroes().HEROES.size());
    // compare(a, b) means that a goes before b, so no hero may go before the one listed ahead of
    // it. Ties pass too.
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_FALSE(heroes().compare(order[i], order[i - 1])) << order[i];
    ASSERT_EQ(roster->roster_tiles().size(), order.size());
    EXPECT_EQ(roster->roster_tiles().front()->current(), order.front());

    std::vector<std::string> asked;
    roster->show_hero.connect([&](const std::string& k) { asked.push_back(k); });
    // The roster doesn't open the hero screen here; it reports the key through show_hero, once for
    // one click.
    roster->hero_clicked(order[2], true);
    EXPECT_EQ(asked, std::vector<std::string>{order[2]});

    // Starting from the last hero puts the first step right on the wrap: +1 lands on the first
    // hero, and -1 crosses the same edge back.
    hero->init(order.back());
    open(hero);
    hero->browse_step(1);
    EXPECT_EQ(hero->current(), order.front());
    hero->browse_step(-1);
    EXPECT_EQ(hero->current(), order.back());
}

TEST_F(HeroScreensTest, ARankUpShowsTheNewRankAndNotifiesTheTierBoost) {
    // An epic hero one rank-up away.
    std::string epic;
    // There is no break, so the last epic row wins; any epic hero would serve.
    for (const Heroes::HeroRow& r : heroes().HEROES)
        if (r.tier == Heroes::EPIC) epic = r.key;
    ASSERT_FALSE(epic.empty());
    heroes().add(epic, 2, false);
    // The record is changed in place. Two copies and 25 experience together are enough for the
    // first rank-up.
    heroes().record(epic)->exp = 25;
    std::vector<std::string> notes;
    // Connected before the rank-up, since a notice sent earlier would be missed. The last one is
    // checked, so others may come before it.
    svc().notifications.notify.connect([&](const std::string& t, bool) { notes.push_back(t); });
    hero->init(epic);
    open(hero);
    EXPECT_FALSE(hero->rank_up_button()->disabled());
    EXPECT_EQ(hero->rank_up_button()->text(), "RANK_UP");
    hero->rank_up();
    EXPECT_EQ(heroes().rank(epic), 1);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), "ALL_SKILL_POWER+3%");
    // The first rank-up used what was there, and the next rank isn't within reach.
    EXPECT_TRUE(hero->rank_up_button()->disabled());
    EXPECT_NE(hero->rank_points()->text().find("2"), std::string::npos);

    // At the highest rank both bars are full and say MAX.
    heroes().record(epic)->rank = 10;
    hero->init(epic);
    tree.run_for(0.3, FRAME);
    EXPECT_EQ(hero->rank_up_button()->text(), "MAXED");
    EXPECT_TRUE(hero->rank_up_button()->disabled());
    EXPECT_NE(hero->copy_label()->text().find("/MAX"), std::string::npos) << hero->copy_label()->text();
    EXPECT_NE(hero->exp_label()->text().find("/MAX"), std::string::npos);
    EXPECT_DOUBLE_EQ(hero->copy_bar()->value(), 1.0);
}

TEST_F(HeroScreensTest, LearningATraitNodeSpendsRankPointsAndResetShowsOnlyBetween) {
    heroes().add("Witch", 1, false);
    // Three points leave room for two nodes: the first costs 1 and leaves 2, which the checks
    // below follow.
    heroes().record("Witch")->rank_point = 3;
    hero->init("Witch");
    open(hero);
    hero->show_tab(1);
    game::TreeNode* n01 = hero->view()->find_tree_node("n01");
    ASSERT_NE(n01, nullptr);
    hero->select_node(n01);
    EXPECT_TRUE(hero->node_info()->is_visible());
    EXPECT_EQ(hero->node_info()->button()->text(), "1 RP");
    EXPECT_FALSE(hero->reset_button()->is_visible());
    hero->learn();
    EXPECT_EQ(heroes().record("Witch")->rank_point, 2);
    EXPECT_EQ(heroes().record("Witch")->learned, std::vector<std::string>{"n01"});
    EXPECT_FALSE(hero->node_info()->button()->is_visible());  // learned
    EXPECT_FALSE(hero->reset_button()->is_visible());         // one node is not worth a reset
    hero->learn();  // again: nothing
    EXPECT_EQ(heroes().record("Witch")->rank_point, 2);
    game::TreeNode* n03 = hero->view()->find_tree_node("n03");
    ASSERT_NE(n03, nullptr);
    hero->select_node(n03);
    hero->learn();
    EXPECT_TRUE(hero->reset_button()->is_visible());
    // The reset empties the learned list but leaves one point, not the three the hero began with.
    hero->reset_tree();
    EXPECT_TRUE(heroes().record("Witch")->learned.empty());
    EXPECT_EQ(heroes().record("Witch")->rank_point, 1);
}

TEST_F(HeroScreensTest, TheRecyclerFactorsStayOneUpToTheirThresholds) {
    // By the formula given below, 3000 copies make log(3) / log(3) = 1, so the copy boost stands
    // exactly at its lower end here.
    heroes().excess_copy = 3000;
    heroes().excess_xp = 2500;
    open(recycler);
    EXPECT_DOUBLE_EQ(heroes().excess_copy_boost(), 1.0);
    EXPECT_DOUBLE_EQ(heroes().excess_xp_boost(), 1.0);
    EXPECT_NE(recycler->lines()[0]->plain_text().find("3K"), std::string::npos) << recycler->lines()[0]->plain_text();
    EXPECT_NE(recycler->lines()[1]->plain_text().find("ALL_SKILL_POWER_M"), std::string::npos);
    heroes().excess_copy = 9000;  // log(9) / log(3): 2
    // The field is written without any signal, so the open popup has to be told to draw its
    // numbers again.
    recycler->show_numbers();
    EXPECT_NE(recycler->lines()[1]->plain_text().find("2"), std::string::npos) << recycler->lines()[1]->plain_text();
    // The roster's door to it shows from timeline 5 on.
    open(roster);
    EXPECT_FALSE(roster->recycler_button()->is_visible());
    svc().ascensions.ascension = 5;
    // The button's visibility is decided in init(), so it must run again after the ascension is
    // changed by hand.
    roster->init();
    EXPECT_TRUE(roster->recycler_button()->is_visible());
}

}  // namespace
