/*
 * Works the mission popup through selections, arrow keys and confirmations, and checks that what
 * it shows agrees with the Missions service behind it. The fixture sets a hand-moved clock and a
 * table of one task before the popup joins the tree; fresh_board() then makes the tasks and open()
 * shows them. Selecting a task decides which heroes, rewards and buttons appear, dispatch() sends
 * the selected hero, and purchases wait for the confirmation's on_confirm signal. Tasks are known
 * by their index, which differs from their place on the board, so tests go through task_at().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/gui.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "fakes/fake_clock.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/mission_pop.hpp"
#include "game/progression/missions.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/list_button.hpp"
#include "game/ui/popup_layer.hpp"

namespace {

using game::Json;
using game::MissionPop;
using game::Missions;
using game::svc;

constexpr double FRAME = 1.0 / 60.0;

// One row pays gold, ruby and hero scrolls but no paper: the tier factor shows on amounts that
// come out differently scaled before and after they are made whole (gold up to the hundred:
// 1010 x 1.5 = 1515 -> 1600, not 1100 x 1.5 = 1650; ruby 3 x 1.5 = 4.5 -> 5, not 4.5).
const Json kTable = {
    {"quest", {{"tier", "LEGENDARY"}, {"time", 3725.0}, {"show_name", "QUEST"}, {"gold", 1010.0}, {"ruby", 3.0}, {"hero_coin", 1.0}}},
};

// The first catalogue heroes of a tier, in A-Z order, leaving out the starting heroes every
// roster holds.
std::vector<std::string> heroes_of(std::string_view tier, std::size_t n) {
    std::vector<std::string> keys;
    // Starting heroes are left out so that a later add() brings a hero the roster did not have.
    for (const game::Heroes::HeroRow& h : svc().heroes.HEROES)
        if (h.tier == tier && !h.is_default) keys.push_back(h.key);
    std::sort(keys.begin(), keys.end());
    // The min() keeps resize() from padding the list with empty keys when the tier has fewer than
    // n heroes. Callers check the size or use at(0), which throws on an empty list.
    keys.resize(std::min(n, keys.size()));
    return keys;
}

class MissionPopTest : public game::fakes::ServicesTest {
protected:
    MissionPopTest() {
        // Gains of currency show their flying icons under this node, so it must exist before a
        // test pays in ruby.
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
        clock.set(2025, 3, 10, 12);
        // Time now stands still unless a test adds to clock.now; running the tree alone doesn't
        // shorten a task.
        svc().times.set_clock(clock.source());
        // A base factor of 1 with no change per level, so a task lasts just as long as its table
        // row says.
        svc().global_tree.set_row("task_speed_scale", {1.0, 0.0, false});
        // Comes before any board is made, because tasks are drawn from this table.
        m.set_table(kTable);
        auto owned = std::make_unique<game::PopupLayer>();
        pop = owned->make_child<MissionPop>();
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Popups");
        canvas->set_layer(10);
        canvas->add(std::move(owned));
        tree.step(FRAME);
    }
    // Gives the research a base of 0 and a step of value, then sets level 1, so its effect equals
    // value.
    void research(const std::string& key, double value) {
        svc().global_tree.set_row(key, {0.0, value, false});
        svc().global_tree.set_level(key, 1);
    }
    // A fresh board of three tasks.
    void fresh_board() {
        // An empty section followed by the load signal looks like a new save, and the service
        // answers with its first three tasks. Loading also sets the research levels, so research()
        // has to come after this call.
        svc().saves.s(Missions::SAVE_KEY, Json::object());
        svc().saves.load_all_signal.emit();
    }
    void open() {
        pop->pop();
        tree.run_for(0.5, FRAME);
    }
    // Turns a place on the board into the task's index. at() throws when the place is beyond the
    // board.
    std::int64_t task_at(std::size_t i) const { return m.current_missions.at(i).index; }
    // Sends a press and then its release through the tree's input path, so that repeated calls
    // count as separate strokes.
    void key(int code) {
        engine::KeyEvent k;
        k.keycode = code;
        engine::Gui::of(tree).input({k});
        k.pressed = false;
        engine::Gui::of(tree).input({k});
    }

    game::fakes::FakeClock clock;
    Missions& m = svc().missions;
    MissionPop* pop = nullptr;
};

TEST_F(MissionPopTest, OnlyIdleHeroesAreListedRarestFirstThenByName) {
    const auto legendary = heroes_of(game::Heroes::LEGENDARY, 2);
    const auto epic = heroes_of(game::Heroes::EPIC, 1);
    const auto rare = heroes_of(game::Heroes::RARE, 2);
    const auto uncommon = heroes_of(game::Heroes::NORMAL, 1);
    // heroes_of() may return fewer than asked, and the fixed subscripts below would then read past
    // the end.
    ASSERT_EQ(legendary.size() + epic.size() + rare.size() + uncommon.size(), 6u);
    // Joined out of order: the screen sorts them itself.
    fresh_board();
    for (const std::string& k : {uncommon[0], rare[1], legendary[1], epic[0], rare[0], legendary[0]}) svc().heroes.add(k, 1);
    // Sent before the popup opens, so that there is a task under way for it to select first.
    ASSERT_TRUE(m.start_mission(legendary[0], task_at(0)));
    open();

    // Rarest tier first, then A to Z; the starting heroes are in the roster too.
    std::vector<std::string> all;
    // The expected order is built here tier by tier, apart from the popup's own sorting, so that
    // the comparison means something.
    for (std::string_view tier : {game::Heroes::LEGENDARY, game::Heroes::EPIC, game::Heroes::RARE, game::Heroes::NORMAL}) {
        std::vector<std::string> of_tier;
        for (const auto& [key, _] : svc().heroes.all_heroes())
            if (svc().heroes.row(key)->tier == tier) of_tier.push_back(key);
        std::sort(of_tier.begin(), of_tier.end());
        all.insert(all.end(), of_tier.begin(), of_tier.end());
    }
    // Equal sizes show that the four tiers cover the whole roster and no hero was left out above.
    ASSERT_EQ(all.size(), svc().heroes.all_heroes().size());
    ASSERT_EQ(all[0], legendary[0]);
    ASSERT_EQ(all[1], legendary[1]);
    EXPECT_EQ(MissionPop::sorted_heroes(), all);
    // The task under way is selected first: only its hero shows.
    EXPECT_EQ(pop->selected_index(), task_at(0));
    EXPECT_EQ(pop->hero_title()->text(), "CURRENT_HERO_FOR_TASK");
    EXPECT_EQ(pop->shown_heroes(), (std::vector<std::string>{legendary[0]}));
    EXPECT_FALSE(pop->dispatch_button()->is_visible());

    pop->show_mission(task_at(1));
    EXPECT_EQ(pop->hero_title()->text(), "SELECT_HERO_FOR_TASK");
    // The whole list but its first entry, legendary[0], who is away on the first task.
    EXPECT_EQ(pop->shown_heroes(), std::vector<std::string>(all.begin() + 1, all.end()));
    EXPECT_EQ(pop->selected_hero(), legendary[1]);  // the first idle one
    EXPECT_TRUE(svc().heroes.record(legendary[0])->out);
    EXPECT_FALSE(svc().heroes.record(legendary[1])->out);
    // There is a tile for each hero in the roster, the one away included; shown_heroes() tells
    // which of them are on view.
    EXPECT_EQ(pop->hero_tiles().size(), all.size());

    // A tile click picks the hero to send; a hero away cannot be picked for a free task.
    pop->select_hero(rare[1]);
    EXPECT_EQ(pop->selected_hero(), rare[1]);
    pop->select_hero(legendary[0]);
    EXPECT_EQ(pop->selected_hero(), rare[1]);

    // Sends the hero picked last to the task selected last. That task then turns into one under
    // way: one hero on view and no dispatch button.
    pop->dispatch();
    EXPECT_EQ(m.task(task_at(1))->hero, rare[1]);
    EXPECT_EQ(pop->shown_heroes(), (std::vector<std::string>{rare[1]}));
    EXPECT_FALSE(pop->dispatch_button()->is_visible());
    // The dot marks a task that is still free: gone from the one just sent, still there on the
    // third.
    EXPECT_FALSE(pop->task_button(task_at(1))->dot_shown());
    EXPECT_TRUE(pop->task_button(task_at(2))->dot_shown());
    // The time left counts down with the countdown's ticks.
    EXPECT_EQ(pop->time_label()->text(), "01:02:05");
    // 65 s off 3725 leaves 3660 s, which is 01:01:00. The label changes at a tick of the
    // countdown, so the tree must run a little over one second as well.
    clock.now += 65.0;
    tree.run_for(1.05, FRAME);
    EXPECT_EQ(pop->time_label()->text(), "01:01:00");
}

TEST_F(MissionPopTest, WithEveryHeroAwayAFreeTaskShowsNoTileAndCannotBeDispatched) {
    fresh_board();
    // The starting heroes alone: fewer than the board's three tasks.
    std::vector<std::string> roster;
    for (const auto& [key, _] : svc().heroes.all_heroes()) roster.push_back(key);
    // At least one task has to stay free once all the heroes are sent, or there would be nothing
    // to look at below.
    ASSERT_LT(roster.size(), 3u);
    for (std::size_t i = 0; i < roster.size(); ++i) ASSERT_TRUE(m.start_mission(roster[i], task_at(i)));
    open();
    // The heroes took the places from 0 on, so the place equal to their number is the first free
    // one.
    pop->show_mission(task_at(roster.size()));
    EXPECT_TRUE(pop->shown_heroes().empty());
    EXPECT_TRUE(pop->selected_hero().empty());
    // With no hero to send the button stays in view but disabled, unlike a task under way, where
    // it is hidden.
    EXPECT_TRUE(pop->dispatch_button()->is_visible());
    EXPECT_TRUE(pop->dispatch_button()->disabled());
    pop->dispatch();  // nothing to send
    EXPECT_TRUE(m.task(task_at(roster.size()))->free());
}

TEST_F(MissionPopTest, ALegendaryHeroScalesTheAmountsBeforeTheyAreMadeWhole) {
    const std::string hero = heroes_of(game::Heroes::LEGENDARY, 1).at(0);
    const std::string other = heroes_of(game::Heroes::EPIC, 1).at(0);
    fresh_board();
    svc().heroes.add(hero, 1);
    svc().heroes.add(other, 1);
    using Shown = std::vector<std::pair<std::string, std::string>>;
    open();
    // No paper in the row: no paper line.
    EXPECT_EQ(pop->shown_rewards(), (Shown{{"gold", "1.10K"}, {"hero_coin", "1"}, {"ruby", "3"}}));
    research("hero_boost_task", 1.0);
    // Selecting a hero works the rewards out again, which is how the new research reaches the
    // lines on screen.
    pop->select_hero(hero);
    // gold 1515 up to 1600, scrolls round(1.5), ruby round(4.5)
    EXPECT_EQ(pop->shown_rewards(), (Shown{{"gold", "1.60K"}, {"hero_coin", "2"}, {"ruby", "5"}}));
    pop->select_hero(other);
    // x 1.3: 1313 -> 1400, 1.3 -> 1, 3.9 -> 4
    EXPECT_EQ(pop->shown_rewards(), (Shown{{"gold", "1.40K"}, {"hero_coin", "1"}, {"ruby", "4"}}));
    research("mission_material", 1.0);
    pop->select_hero(hero);
    // A legendary row has a base of 20 materials, and a legendary hero makes that 20 x 1.5 = 30.
    // The line comes last.
    EXPECT_EQ(pop->shown_rewards().back(), (std::pair<std::string, std::string>{"materials", "30"}));
    EXPECT_EQ(pop->time_label()->text(), "01:02:05");
    EXPECT_EQ(pop->count_label()->text(), "(0/3)");
}

TEST_F(MissionPopTest, TheBatchButtonGoesOnceTheDaysBatchesAreUsed) {
    fresh_board();
    svc().heroes.add(heroes_of(game::Heroes::RARE, 1).at(0), 1);
    open();
    EXPECT_FALSE(pop->add_task_button()->is_visible());  // no research: no batches
    research("add_task", 1.0);
    // The button is shown or hidden while the list is built, so the list is built again after the
    // research.
    pop->build_list();
    ASSERT_TRUE(pop->add_task_button()->is_visible());

    // Unaffordable: the confirmation warns, and confirming buys nothing.
    pop->add_task_pressed();
    EXPECT_EQ(pop->purchase(), MissionPop::ADD_TASK);
    EXPECT_FALSE(pop->could_afford());
    EXPECT_NE(pop->confirm()->message().find("INSUFFICIENT_RUBY"), std::string::npos);
    // Emitting the signal stands for the player's press on confirm. The price is checked again at
    // this point, and the board keeps its three tasks.
    pop->confirm()->on_confirm.emit();
    EXPECT_EQ(m.current_missions.size(), 3u);

    // A batch costs 100, so 150 leaves the 50 checked below.
    svc().currencies.modify("ruby", 150.0);
    pop->add_task_pressed();
    EXPECT_TRUE(pop->could_afford());
    // The same confirmation is used again, so the earlier warning must be gone from its text.
    EXPECT_EQ(pop->confirm()->message().find("INSUFFICIENT_RUBY"), std::string::npos);
    pop->confirm()->on_confirm.emit();
    EXPECT_EQ(m.current_missions.size(), 6u);
    EXPECT_EQ(svc().currencies.ruby(), 50.0);
    EXPECT_EQ(pop->task_buttons().size(), 6u);
    // The research at 1 allows one batch a day, and that one is now used.
    EXPECT_FALSE(pop->add_task_button()->is_visible());
    // Extra batches do not count toward the day's figure.
    EXPECT_EQ(pop->count_label()->text(), "(0/3)");

    svc().times.can_refresh.emit();  // a new day
    EXPECT_TRUE(pop->add_task_button()->is_visible());
}

TEST_F(MissionPopTest, BuyingASlotAddsACountedTaskUntilTheSlotsAreMaxed) {
    fresh_board();
    open();
    EXPECT_TRUE(pop->buy_slot_button()->is_visible());
    svc().currencies.modify("ruby", 1000.0);
    // Each slot costs 50 more than the one before. The three raise the daily figure from 3 to 6,
    // which is the limit here.
    for (double price : {50.0, 100.0, 150.0}) {
        const double before = svc().currencies.ruby();
        pop->buy_slot_pressed();
        EXPECT_EQ(pop->purchase(), MissionPop::BUY_SLOT);
        // The bracket before the number and the space after it pin down the whole price; a bare
        // search for 50 would also match 150.
        EXPECT_NE(pop->confirm()->message().find("]" + std::to_string(int(price)) + " "), std::string::npos)
            << pop->confirm()->message();
        pop->confirm()->on_confirm.emit();
        EXPECT_EQ(svc().currencies.ruby(), before - price);
    }
    EXPECT_EQ(pop->count_label()->text(), "(0/6)");
    EXPECT_FALSE(pop->buy_slot_button()->is_visible());
}

TEST_F(MissionPopTest, SelectionFollowsTheBoardAndTheArrowKeysStopAtTheEnds) {
    fresh_board();
    svc().heroes.add(heroes_of(game::Heroes::RARE, 1).at(0), 1);
    open();
    ASSERT_EQ(pop->selected_index(), task_at(0));
    ASSERT_TRUE(pop->task_button(task_at(0))->is_pressed());
    key(engine::key::kUp);  // at the top: nothing changes
    EXPECT_EQ(pop->selected_index(), task_at(0));
    key(engine::key::kDown);
    key(engine::key::kDown);
    EXPECT_EQ(pop->selected_index(), task_at(2));
    EXPECT_TRUE(pop->task_button(task_at(2))->is_pressed());
    EXPECT_FALSE(pop->task_button(task_at(0))->is_pressed());
    key(engine::key::kDown);  // at the bottom
    EXPECT_EQ(pop->selected_index(), task_at(2));
    key(engine::key::kUp);
    EXPECT_EQ(pop->selected_index(), task_at(1));
    // Moves back to the last task, so that the selected one is among those the new day drops.
    pop->move_selection(1);

    // The selected task is dropped at a new day: the first task of the new board is selected.
    const std::int64_t old = task_at(2);
    svc().times.can_refresh.emit();
    EXPECT_EQ(m.task(old), nullptr);
    EXPECT_EQ(pop->selected_index(), task_at(0));
    // An index no longer on the board selects nothing, reported as -1, rather than keeping the
    // former selection.
    pop->show_mission(old);
    EXPECT_EQ(pop->selected_index(), -1);
}

TEST_F(MissionPopTest, AnEmptyBoardShowsTheEmptyViewOnly) {
    // The table is emptied before the board is made, so there is no row to draw a task from.
    m.set_table(Json::object());
    fresh_board();
    open();
    EXPECT_TRUE(pop->empty_view()->is_visible());
    EXPECT_FALSE(pop->list_panel()->is_visible());
    EXPECT_FALSE(pop->detail_panel()->is_visible());
    EXPECT_EQ(pop->selected_index(), -1);
    // The 3 is the number of daily slots and does not depend on the tasks present.
    EXPECT_EQ(pop->count_label()->text(), "(0/3)");
}

TEST_F(MissionPopTest, OpeningStartsTheBoardsTestAndClosingStopsTheCountdown) {
    fresh_board();
    EXPECT_FALSE(m.checking());
    open();
    EXPECT_TRUE(m.checking());
    EXPECT_FALSE(pop->countdown()->is_stopped());
    pop->hide_pop();
    // The closing gets half a second to finish before the countdown is looked at.
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(pop->countdown()->is_stopped());
    // While closed the board's changes leave the list alone.
    const std::size_t shown = pop->task_buttons().size();
    svc().times.can_refresh.emit();
    EXPECT_EQ(pop->task_buttons().size(), shown);
}

}  // namespace
