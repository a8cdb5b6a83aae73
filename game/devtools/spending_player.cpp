/*
 * Plays the spending side of the game by working its popups and buttons frame by frame. process()
 * finds the current Main, hooks onto it and then splits: in battle it looks for a trait point at
 * intervals, in an idle town it starts one coroutine round of purchases. The round opens screens
 * through the building popup and judges each purchase by comparing levels or currency before and
 * after, not by trusting the click. shopping_ and visited_ keep rounds from overlapping or
 * repeating within one town visit.
 */
#include "game/devtools/spending_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/main.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/building_shop.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_pop.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/global_tree_holder.hpp"
#include "game/progression/heroes_popup.hpp"
#include "game/ui/hint_button.hpp"
#include "game/progression/research_pop.hpp"
#include "game/progression/shop.hpp"
#include "game/progression/tree_node.hpp"
#include "game/services.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/ui.hpp"

namespace game {

namespace {

// The town as a player sees it between runs: the title over, no dialogue, nothing open or
// blocking.
bool town_idle(const Main& main) {
    const Global& hub = svc().global;
    const UI& ui = main.ui();
    return !hub.in_battle && !hub.need_block() && !main.loading() && !main.title_showing() && !ui.has_pop();
}

// Gives null for a missing popup layer, a missing child or a child of another type, so callers
// need just one test.
BuildingPop* building_popup(const UI& ui) {
    return ui.popup_layer() ? dynamic_cast<BuildingPop*>(ui.popup_layer()->find_child("BuildingPop", false)) : nullptr;
}

std::string plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

SpendingPlayer::SpendingPlayer() : engine::Node("SpendingPlayer") { set_process_mode(engine::ProcessMode::Always); }

SpendingPlayer::~SpendingPlayer() = default;

void SpendingPlayer::ready() { set_process(true); }

std::string SpendingPlayer::bought_text() const {
    return "bought " + plural(buildings_, "building level", "building levels") + ", " +
           std::to_string(research_) + " research, " + plural(summoned_, "hero", "heroes") + " (" +
           plural(summons_, "summon", "summons") + "), " + plural(daily_, "daily reward", "daily rewards") + "; " +
           plural(traits_, "trait", "traits");
}

// Starts afresh for a new Main: the flags are cleared and the trait signal is connected again,
// with the scoped connection replacing the former one. The weak handle is kept beside the raw
// pointer so that a destroyed Main can be noticed.
void SpendingPlayer::hook(Main& main) {
    hooked_ = &main;
    hooked_node_ = &main;
    shopping_ = false;
    visited_ = false;
    boost_link_ = main.ui().choose_boost.connect([this](int index) {
        const Main* m = hooked_node_.get() ? hooked_ : nullptr;
        // Counts a pick whoever makes it, but only when the index names one of the choices on
        // offer; a negative or too large index adds nothing.
        if (m && index >= 0 && index < static_cast<int>(m->current_boost_choices().size())) ++traits_;
    });
}

void SpendingPlayer::process(double delta) {
    auto* main = dynamic_cast<Main*>(svc().global.main.get());
    if (!main) {
        hooked_ = nullptr;
        return;
    }
    // Comparing addresses is not enough, because a new Main can be allocated where the old one
    // was. The empty weak handle reveals that case.
    if (main != hooked_ || !hooked_node_.get()) hook(*main);
    if (svc().global.in_battle) {
        // A battle ends the town visit, so the next idle town gets a new round.
        visited_ = false;
        trait_look_ -= delta;
        // The timer starts at 0, so the first battle frame already looks; after that there is one
        // look per TRAIT_LOOK seconds of delta.
        if (trait_look_ < 0.0) {
            trait_look_ = TRAIT_LOOK;
            look_for_trait_point();
        }
        return;
    }
    if (!shopping_ && !visited_ && town_idle(*main)) {
        // Set before the coroutine starts, so that the following frames do not start a second
        // round while this one waits. town_round clears it at its end.
        shopping_ = true;
        engine::start(this, town_round());
    }
}

void SpendingPlayer::look_for_trait_point() {
    Services& s = svc();
    const Main* main = hooked_;
    Castle* castle = s.global.castle.get();
    // A click is made only when nothing else holds the screen: no block, no visible blocker, no
    // hero choice and no popup.
    if (!main || !castle || s.global.need_block() || main->blocker().is_visible() || main->start_choose_hero() ||
        main->ui().has_pop())
        return;
    for (Hero* hero : castle->heroes()) {
        const Status* st = hero ? hero->status.get() : nullptr;
        if (!st || !st->has_point()) continue;
        // The click a player makes on the hero: with a spare point it offers its traits.
        hero->on_click();
        // One hero per look. Others with spare points wait for a later look, when the checks above
        // are made again.
        return;
    }
}

// ---- The town round --------------------------------------------------------------------------------

engine::Task SpendingPlayer::town_round() {
    // The shop sits behind the well's first level: a new town buys that before it can claim.
    for (int pass = 0; pass < 2; ++pass) {
        co_await claim_daily();
        for (;;) {
            const std::optional<std::string> key = cheapest_building();
            if (!key) break;
            const int before = buildings_;
            co_await buy_building(*key);
            // An unchanged counter means the purchase failed. The gold would then be the same and
            // the same key would be picked again, so going on could loop without end.
            if (buildings_ == before || svc().global.in_battle) break;  // the popup did not sell it
        }
        if (svc().currencies.daily_claimed()) break;
    }
    co_await buy_research();
    co_await summon();
    // Set even when nothing was bought, which limits a town visit to one round. No wait lies
    // between the two flags, so process() never sees both of them false here.
    visited_ = true;
    shopping_ = false;
}

// Picks by the price of the next level, not the current one. With 100 gold and prices of 120, 80
// and 80, the first is skipped and the second wins, since the strict comparison keeps the earlier
// row on a tie. Empty when nothing can be bought.
std::optional<std::string> SpendingPlayer::cheapest_building() const {
    const BuildingBoosts& b = svc().building_boosts;
    const double gold = svc().currencies.gold();
    std::optional<std::string> best;
    double best_price = 0.0;
    for (const BuildingBoosts::Building& row : BuildingBoosts::BUILDINGS()) {
        const std::string_view key = row.key;
        // The rules by which the building popup offers its upgrade button.
        if (!b.unlocked(key) || b.maxed(key) || b.castle_can_not_ungrade(key) || b.reach_castle_level(key)) continue;
        const double price = BuildingBoosts::cost(key, b.level(key) + 1);
        if (price > gold) continue;
        if (!best || price < best_price) {
            best = std::string(key);
            best_price = price;
        }
    }
    return best;
}

// The key is taken by value so that the coroutine owns it across its waits. Whether or not the
// sale works, the popup is closed before returning.
engine::Task SpendingPlayer::buy_building(std::string key) {
    BuildingPop* popup = hooked_ ? building_popup(hooked_->ui()) : nullptr;
    if (!popup) co_return;
    // As the building's click in the town opens it.
    popup->show_building(key, true);
    for (int f = 0; popup->changing() && f < POPUP_FRAMES; ++f) co_await engine::next_frame();
    if (popup->is_visible() && !popup->changing() && !popup->upgrade_button()->disabled()) {
        const int level = svc().building_boosts.level(key);
        const double gold = svc().currencies.gold();
        popup->upgrade_pressed();
        // The level decides whether the purchase counts. The gold spent is measured as the drop in
        // the balance, and the max keeps a balance that rose meanwhile from lowering the total.
        if (svc().building_boosts.level(key) > level) {
            ++buildings_;
            gold_spent_ += std::max(gold - svc().currencies.gold(), 0.0);
        }
    }
    co_await close(popup);
}

engine::Task SpendingPlayer::close(Pop* popup) {
    // A screen may close a step at a time (a summon's reveal first, then the roster).
    for (int f = 0; popup->is_visible() && f < POPUP_FRAMES; ++f) {
        // Presses on frames 0, 6, 12 and so on, and only while the popup is not moving, so each
        // step has time to take effect. Over 240 frames that is at most 40 presses before it gives
        // up.
        if (!popup->changing() && f % 6 == 0) popup->press_close();
        co_await engine::next_frame();
    }
}

// The result comes back through `opened`, which is cleared first, so each early return reads as
// failure. The search ends at the first unlocked building that offers the screen, even if its
// button turns out to be unusable.
engine::Task SpendingPlayer::open_screen(std::string_view screen, Pop** opened) {
    *opened = nullptr;
    BuildingPop* popup = hooked_ ? building_popup(hooked_->ui()) : nullptr;
    Pop* target = hooked_ ? hooked_->ui().extra_popup(screen) : nullptr;
    if (!popup || !target) co_return;
    const BuildingBoosts& b = svc().building_boosts;
    for (const BuildingBoosts::Building& row : BuildingBoosts::BUILDINGS()) {
        for (int index : {1, 2}) {
            const std::optional<BuildingBoosts::Extra>& extra = index == 2 ? row.extra2 : row.extra;
            if (!extra || extra->text != screen || !b.unlocked(row.key)) continue;
            popup->show_building(row.key, true);
            for (int f = 0; popup->changing() && f < POPUP_FRAMES; ++f) co_await engine::next_frame();
            HintButton* button = popup->extra_button(index);
            if (popup->is_visible() && !popup->changing() && button && button->is_visible() && !button->disabled()) {
                popup->extra_pressed(index);
                // Both conditions are needed: just after the press the screen may be neither
                // visible nor changing yet, which would look like a finished move.
                for (int f = 0; (target->changing() || !target->is_visible()) && f < POPUP_FRAMES; ++f)
                    co_await engine::next_frame();
                if (target->is_visible() && !target->changing()) *opened = target;
                co_return;
            }
            // Its button is not open to the player yet: the popup closes again.
            co_await close(popup);
            co_return;
        }
    }
}

engine::Task SpendingPlayer::claim_daily() {
    if (svc().currencies.daily_claimed()) co_return;
    Pop* opened = nullptr;
    co_await open_screen(BuildingBoosts::SHOP, &opened);
    auto* shop = dynamic_cast<Shop*>(opened);
    if (!shop) co_return;
    if (!shop->claim_button()->disabled()) {
        shop->claim_button()->pressed.emit();
        // The reward is counted from the currency state after the press, so a press without effect
        // adds nothing.
        if (svc().currencies.daily_claimed()) ++daily_;
    }
    co_await close(shop);
}

engine::Task SpendingPlayer::buy_research() {
    Pop* opened = nullptr;
    co_await open_screen(BuildingBoosts::RESEARCH, &opened);
    auto* research = dynamic_cast<ResearchPop*>(opened);
    if (!research) co_return;
    const GlobalTree& tree = svc().global_tree;
    for (;;) {
        // The cheapest node the paper covers; nodes sold for ruby are left to the player.
        const GlobalTree::Node* best = nullptr;
        double best_price = 0.0;
        for (const GlobalTree::Node& n : tree.nodes()) {
            const GlobalTree::Row* row = tree.row(n.value);
            // A node without a row passes the ruby test and is judged by can_afford alone.
            if ((row && row->use_ruby) || !research->can_afford(n.name)) continue;
            const double price = tree.price(n.name, false);
            if (!best || price < best_price) {
                best = &n;
                best_price = price;
            }
        }
        if (!best) break;
        TreeNode* node = research->view()->find_tree_node(best->name);
        if (!node) break;
        const double paper = svc().currencies.paper();
        // The player's click on the node, then on its learn button.
        research->try_learn(node);
        research->learn_pressed();
        const double spent = paper - svc().currencies.paper();
        // No drop in paper means nothing was sold. Stopping here keeps the loop from choosing the
        // same node for ever.
        if (spent <= 0.0) break;
        ++research_;
        paper_spent_ += spent;
        co_await engine::next_frame();
    }
    co_await close(research);
}

// Needs at least one whole scroll; with less, the screen is not even opened.
engine::Task SpendingPlayer::summon() {
    if (svc().currencies.hero_coin() < 1.0) co_return;
    Pop* opened = nullptr;
    co_await open_screen(BuildingBoosts::HEROES, &opened);
    auto* roster = dynamic_cast<HeroesPopup*>(opened);
    if (!roster) co_return;
    // The first summon button: every scroll held.
    engine::Button* button = roster->summon_button(0);
    const double scrolls = svc().currencies.hero_coin();
    if (button && !button->disabled()) {
        button->pressed.emit();
        const double used = scrolls - svc().currencies.hero_coin();
        if (used > 0.0) {
            ++summons_;
            // Heroes are counted as one per scroll used: going from 7 scrolls to 0 adds one summon
            // and seven heroes. The balance is a double, so the difference is rounded to the
            // nearest whole number.
            summoned_ += static_cast<int>(std::lround(used));
        }
    }
    co_await close(roster);
}

}  // namespace game
