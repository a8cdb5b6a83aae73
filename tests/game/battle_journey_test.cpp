// A new player's first run, played through the program's own start-up path with input events
// only: the splash and title, the opening talk, the hero offer, the first waves with the swipe,
// the reward cards, the speed arrows, a trait pick, popups opened over popups, and the retreat
// back to the town.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/input_event.hpp"
#include "engine/os/os.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "fakes/no_missed_texts.hpp"
#include "fakes/services_fixture.hpp"
#include "tests/game/main_scene_fixture.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/game.hpp"
#include "game/battle/portal.hpp"
#include "game/battle/main.hpp"
#include "game/battle/mouse_line.hpp"
#include "game/battle/mouse_tracker.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/base_button.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/progress_bar.hpp"
#include "game/combat/bars.hpp"
#include "game/combat/hero.hpp"
#include "game/core/colors.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"
#include "game/core/clickable.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/progression/dialogue.hpp"
#include "game/progression/global_tree.hpp"
#include "game/start_up.hpp"
#include "engine/ui/label.hpp"
#include "game/ui/card.hpp"
#include "game/ui/damage_info.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/save_management.hpp"
#include "game/ui/ui.hpp"

namespace game {
namespace {

// The program as a player starts it on a new save: a release build's display (no developer
// speeds or buttons), the window at the design size, and every event through the program's
// input path. It is played in each shipped language (the parameter): a language other than
// English is the one a fresh save names at its top, the player's progress still that of a new one.
class BattleJourneyTest : public testing::MainSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    BattleJourneyTest() : testing::MainSceneTest(false, GetParam()) {}

    template <class T>
    T* popup(const char* name) const {
        return dynamic_cast<T*>(ui()->popup_layer()->find_child(name, false));
    }
    std::vector<Monster*> monsters() const {
        std::vector<Monster*> out;
        std::vector<engine::Node*> stack{tree.root()};
        while (!stack.empty()) {
            engine::Node* n = stack.back();
            stack.pop_back();
            if (auto* m = dynamic_cast<Monster*>(n); m && m->is_inside_tree() && m->is_visible_in_tree()) out.push_back(m);
            for (const auto& c : n->children()) stack.push_back(c.get());
        }
        return out;
    }
    std::vector<Hero*> heroes() const {
        Castle* castle = svc().global.castle.get();
        return castle ? castle->heroes() : std::vector<Hero*>{};
    }
    // Where the player clicks a hero: the middle of the area that takes its clicks.
    static engine::Vec2 click_point(Hero& hero) {
        Clickable* area = nullptr;
        for (const char* name : {"AnchorClickArea", "ClickArea"})
            if (auto* c = dynamic_cast<Clickable*>(hero.find_child(name, true)); c && c->handle_input) {
                area = c;
                break;
            }
        return area ? area->global_position() : hero.global_position();
    }
    // Drags the pointer back and forth across the monsters in view.
    void swipe_over_monsters() {
        for (Monster* m : monsters()) {
            const engine::Vec2 at = m->global_position();
            for (float dx : {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f}) move_to({at.x + dx, at.y + dx * 0.3f});
        }
        tree.step(FRAME);
    }
    // The three hero keys of the open hero cards.
    std::vector<std::string> offered_heroes() const {
        std::vector<std::string> keys;
        Main* m = dynamic_cast<Main*>(svc().global.main.get());
        if (!m) return keys;
        for (const ChoiceRecord& c : m->current_hero_choices()) keys.push_back(c.key);
        return keys;
    }
    // Picks the first card of an open choice popup and waits until it has slid out.
    void pick_first_card(Choices* choices) {
        ASSERT_TRUE(until([&] { return choices->is_visible(); }, 5.0));
        frames(1.0);  // slid in
        click(choices->card(0));
        click(choices->confirm_button());
        ASSERT_TRUE(until([&] { return !choices->is_visible(); }, 5.0));
    }

    // From a new save through the opening talk and the hero offer to the first monsters of
    // wave 1.
    void start_first_wave() {
        ASSERT_TRUE(until([&] { return ui() != nullptr; }, 30.0));
        UI* hud = ui();
        ASSERT_TRUE(until([&] { return hud->dialogue()->playing(); }, 30.0));
        click(dynamic_cast<engine::Button*>(hud->dialogue()->find_child("Skip", true)));
        pick_first_card(hud->hero_choices());
        ASSERT_TRUE(until([&] { return !tree.paused() && !heroes().empty(); }, 5.0));
        ASSERT_TRUE(until([&] { return !monsters().empty(); }, 20.0));
    }
    // What the window would show this frame.
    engine::DrawList drawn() {
        engine::DrawList list;
        engine::CanvasCollector().collect(tree, list);
        return list;
    }
    // The screen box of a drawn polygon.
    static engine::Rect2 box_of(const engine::DrawList& list, const engine::DrawItem& it) {
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (std::uint32_t k = 0; k < it.data_count; ++k) {
            const engine::Vec2 q = it.xform.xform(list.points_of(it)[k]);
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        return {lo, hi - lo};
    }
};

TEST_P(BattleJourneyTest, ANewPlayerPlaysARunAndRetreatsToTheTown) {
    const fakes::NoMissedTexts guard;  // no raw key on any screen of the way
    // Splash and title: the HUD stays out of sight until the title hands over.
    ASSERT_TRUE(until([&] { return ui() != nullptr; }, 30.0));
    EXPECT_EQ(engine::translations().locale(), GetParam());
    UI* hud = ui();
    ASSERT_TRUE(until([&] { return hud->dialogue()->playing(); }, 30.0));

    // The opening talk, skipped with its own button; the first run starts by itself.
    click(dynamic_cast<engine::Button*>(hud->dialogue()->find_child("Skip", true)));
    EXPECT_FALSE(hud->dialogue()->playing());

    // The hero offer: a new save owns two heroes, so the third card repeats one of them.
    Choices* hero_cards = hud->hero_choices();
    ASSERT_TRUE(until([&] { return hero_cards->is_visible(); }, 10.0));
    const std::vector<std::string> offer = offered_heroes();
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 2u);
    for (int i = 0; i < Choices::CARDS; ++i) {
        EXPECT_NE(hero_cards->card(i)->face(), 4) << "a hero card wears its rarity's frame";
    }
    EXPECT_TRUE(tree.paused());
    pick_first_card(hero_cards);
    ASSERT_TRUE(until([&] { return !tree.paused() && !heroes().empty(); }, 5.0));

    // Wave 1: the swipe trail follows the pointer and hurts what it crosses.
    ASSERT_TRUE(until([&] { return !monsters().empty(); }, 20.0));
    Choices* reward_cards = hud->wave_choices();
    for (int i = 0; i < 120 * 60 && !reward_cards->is_visible(); ++i) swipe_over_monsters();
    ASSERT_TRUE(reward_cards->is_visible()) << "wave 1 never ended";
    const auto& damage = svc().analyzer.damage();
    EXPECT_TRUE(damage.count("Swipe") || svc().difficulty.damages.count("Swipe")) << "the swipe hit nothing";

    // The reward card; the next wave starts.
    const int wave = svc().difficulty.wave();
    pick_first_card(reward_cards);
    ASSERT_TRUE(until([&] { return svc().difficulty.wave() > wave; }, 5.0));

    // Pause with the right arrow (x1 wraps to the pause step), then back to x1 with it.
    engine::Control* right = hud_control("Right");
    engine::Control* left = hud_control("Left");
    ASSERT_TRUE(until([&] { return !svc().global.need_block() && !tree.paused(); }, 5.0));
    click(right);
    EXPECT_TRUE(tree.paused());
    EXPECT_EQ(hud->current_speed_index, UI::PAUSE_INDEX);
    click(right);
    EXPECT_FALSE(tree.paused());
    EXPECT_EQ(hud->speed_label()->text(), "×1");
    // Left from x1 pauses too; left again wraps to the last step, which is x1 here.
    click(left);
    EXPECT_TRUE(tree.paused());
    click(left);
    EXPECT_FALSE(tree.paused());
    EXPECT_DOUBLE_EQ(svc().global.speed_scale(), 1.0);

    // Levels come with the waves; a hero with a point to spend shows its marker, and a click on
    // it opens the three traits.
    Hero* chooser = nullptr;
    auto hero_with_point = [&] {
        for (Hero* h : heroes())
            if (h->status.get() && h->status->has_point() && h->hint_shaking()) chooser = h;
        return chooser != nullptr;
    };
    for (int i = 0; i < 200 && !hero_with_point(); ++i) {
        if (reward_cards->is_visible()) pick_first_card(reward_cards);
        else if (hero_cards->is_visible()) pick_first_card(hero_cards);
        swipe_over_monsters();
        frames(0.25);
    }
    ASSERT_NE(chooser, nullptr) << "no hero gained a trait point";
    ASSERT_TRUE(until([&] { return hud->popup_layer()->showing().empty() && !tree.paused(); }, 5.0));
    const int points = chooser->status->unused_point;
    click_at(click_point(*chooser));
    Choices* trait_cards = hud->boost_choices();
    ASSERT_TRUE(until([&] { return trait_cards->is_visible(); }, 1.0)) << "a click on the hero opened nothing";
    frames(1.0);
    // A second click on a hero while the choice is open changes nothing.
    click_at(click_point(*chooser));
    Main* run = dynamic_cast<Main*>(svc().global.main.get());
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->current_boost_choices().size(), 3u);
    const std::string trait = run->current_boost_choices()[0];
    click(trait_cards->card(0));
    click(trait_cards->confirm_button());
    ASSERT_TRUE(until([&] { return chooser->chose_count(trait) > 0; }, 5.0));
    EXPECT_EQ(chooser->status->unused_point, points - 1);

    // Menu, then the save slots over it; their X gives the input back to the menu.
    ASSERT_TRUE(until([&] { return hud->popup_layer()->showing().empty(); }, 5.0));
    click(hud_control("Settings"));
    Pop* menu = popup<Pop>("Settings");
    ASSERT_TRUE(until([&] { return menu->is_visible() && !menu->changing(); }, 2.0));
    EXPECT_TRUE(tree.paused());
    click(menu->find_child("Save", true) ? dynamic_cast<engine::Control*>(menu->find_child("Save", true)) : nullptr);
    SaveManagement* saves = hud->save_management();
    ASSERT_TRUE(until([&] { return saves->is_visible() && !saves->changing(); }, 2.0));
    // Drawn over the menu: later in the layer than it.
    EXPECT_GT(saves->index(), menu->index());
    EXPECT_EQ(engine::Gui::of(tree).control_at(saves->screen_rect().center()) != nullptr, true);
    click(saves->close_button());
    ASSERT_TRUE(until([&] { return !saves->is_visible(); }, 2.0));
    EXPECT_TRUE(menu->is_visible());
    EXPECT_TRUE(tree.paused()) << "the menu below still holds the pause";

    // Retreat from the menu: asked once more, then the run summary.
    auto* retreat = dynamic_cast<engine::Control*>(menu->find_child("Retreat", true));
    click(retreat);
    frames(1.2);  // the confirmation unlocks after a second
    click(retreat);
    GameOver* summary = popup<GameOver>("GameOver");
    ASSERT_TRUE(until([&] { return summary->is_visible() && !summary->changing(); }, 2.0));
    EXPECT_TRUE(summary->from_retreat);
    EXPECT_FALSE(summary->counting_down()) << "a retreat never restarts by itself";
    EXPECT_FALSE(svc().global.in_battle);

    // OK: back to the town, and the run is over for good.
    click(summary->find_child("OK", true) ? dynamic_cast<engine::Control*>(summary->find_child("OK", true)) : nullptr);
    ASSERT_TRUE(until([&] { return !summary->is_visible(); }, 3.0));
    frames(0.5);
    EXPECT_FALSE(svc().global.in_battle);
    EXPECT_FALSE(svc().difficulty.has_game());
    EXPECT_FALSE(tree.paused());
    EXPECT_TRUE(hud->battle_button()->is_visible_in_tree());
    EXPECT_EQ(hud->battle_button()->text(), engine::tr("START"));
}

// What the player sees of wave 1: every portal that has opened stays open as long as monsters of
// the wave are still to come out and closes only once the whole wave is out; a monster the swipe
// has hurt shows its health as a red fill that no other bar covers.
TEST_P(BattleJourneyTest, TheFieldShowsOpenPortalsAndHealthFills) {
    start_first_wave();
    Castle* castle = svc().global.castle.get();
    ASSERT_NE(castle, nullptr);
    Game* game = dynamic_cast<Game*>(castle->parent());
    ASSERT_NE(game, nullptr);
    std::vector<bool> opened(static_cast<std::size_t>(castle->portal_count()), false);
    for (int f = 0; f < 120 * 60 && game->monster_count() < svc().difficulty.monster_count(); ++f) {
        for (int i = 0; i < castle->portal_count(); ++i) {
            const bool shown = castle->portal(i).is_visible_in_tree();
            if (shown) opened[static_cast<std::size_t>(i)] = true;
            ASSERT_FALSE(!shown && opened[static_cast<std::size_t>(i)])
                << "portal " << i << " closed with " << game->monster_count() << " of "
                << svc().difficulty.monster_count() << " monsters out";
        }
        tree.step(FRAME);
    }
    ASSERT_EQ(game->monster_count(), svc().difficulty.monster_count()) << "the wave never came out whole";
    EXPECT_EQ(std::count(opened.begin(), opened.end(), true), castle->portal_count());
    EXPECT_TRUE(until([&] {
        for (int i = 0; i < castle->portal_count(); ++i)
            if (castle->portal(i).is_visible_in_tree()) return false;
        return true;
    }, 20.0)) << "the portals stayed open after the wave was out";

    Monster* hurt = nullptr;
    for (int i = 0; i < 60 * 60 && !hurt; ++i) {
        swipe_over_monsters();
        for (Monster* m : monsters())
            if (m->status && !m->status->dead() && m->status->hp_ratio() < 0.95) hurt = m;
    }
    ASSERT_NE(hurt, nullptr) << "the swipe hurt no monster";
    frames(0.3);  // the bar has moved to the new value
    auto* bars = dynamic_cast<Bars*>(hurt->find_child("Bars", true));
    ASSERT_NE(bars, nullptr);
    engine::ProgressBar& hp = bars->hp_bar();
    ASSERT_TRUE(hp.is_visible_in_tree());
    ASSERT_LT(hp.value(), 1.0);
    const engine::Rect2 bar = hp.global_rect();

    const engine::DrawList list = drawn();
    std::size_t fill = list.items.size();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const engine::DrawItem& it = list.items[i];
        if (it.kind == engine::DrawKind::Polygon && std::abs(it.color.r - Colors::HP.r) + std::abs(it.color.g - Colors::HP.g) < 0.05f && bar.intersects(box_of(list, it))) fill = i;
    }
    ASSERT_LT(fill, list.items.size()) << "no health fill drawn";
    const engine::Rect2 filled = box_of(list, list.items[fill]);
    EXPECT_NEAR(filled.size.x, bar.size.x * static_cast<float>(hp.value()), 1.5f);
    EXPECT_GE(filled.size.y, Bars::HP_HEIGHT - 0.5f);
    // The other bars of this monster (the mana bar below it) stay out of the fill.
    for (std::size_t i = fill + 1; i < list.items.size(); ++i) {
        const engine::DrawItem& it = list.items[i];
        if (it.kind != engine::DrawKind::Polygon) continue;
        const engine::Rect2 b = box_of(list, it);
        if (std::abs(b.size.x - bar.size.x) > 0.5f || std::abs(b.position.x - bar.position.x) > 0.5f) continue;
        EXPECT_FALSE(b.intersects(filled.grow(-0.5f))) << "a bar drawn over the health fill at y " << b.position.y;
    }
}

// The swipe's trail belongs to the field: clicks and moves inside a popup opened over the battle
// add nothing to it, and the popup is drawn over it.
// A hero's unspent trait point opens the trait choice by itself once the research that shows
// it is learned (and its switches in the settings are on); without it the point waits for a
// click on the hero.
TEST_P(BattleJourneyTest, TheCastlesTraitCheckOpensTheChoiceOnlyWithItsResearch) {
    start_first_wave();
    // The switches as the settings set them; the save's settings are read at start.
    svc().global.auto_choose = true;
    svc().global.auto_show_hero_traits = true;
    for (const bool researched : {false, true}) {
        SCOPED_TRACE(researched ? "researched" : "not researched");
        svc().global_tree.set_row("auto_show_hero_traits", {researched ? 1.0 : 0.0, 0.0, false});
        Choices* trait_cards = ui()->boost_choices();
        ASSERT_FALSE(trait_cards->is_visible());
        Hero* hero = heroes().front();
        ASSERT_NE(hero->status.get(), nullptr);
        hero->status->unused_point += 1;
        const bool opened = until([&] { return trait_cards->is_visible(); }, Castle::TRAIT_CHECK_INTERVAL * 2.0);
        EXPECT_EQ(opened, researched);
        if (!opened) continue;
        const int points = hero->status->unused_point;
        Main* run = dynamic_cast<Main*>(svc().global.main.get());
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->current_boost_choices().size(), 3u);
        const std::string trait = run->current_boost_choices()[0];
        frames(1.0);  // slid in
        click(trait_cards->card(0));
        click(trait_cards->confirm_button());
        ASSERT_TRUE(until([&] { return hero->chose_count(trait) > 0; }, 5.0));
        EXPECT_EQ(hero->status->unused_point, points - 1) << "the pick spends one point";
    }
}

// The menu opened as a wave begins keeps the battle paused under it, though the wave's start
// sets the chosen speed again a second in; closing it lets the battle go on at that speed.
TEST_P(BattleJourneyTest, AMenuOpenedAsAWaveBeginsKeepsTheBattlePaused) {
    start_first_wave();
    click(hud_control("Settings"));
    Pop* menu = popup<Pop>("Settings");
    ASSERT_TRUE(until([&] { return menu->is_visible() && !menu->changing(); }, 2.0));
    ASSERT_TRUE(tree.paused());
    frames(2.0);  // past the wave start's speed set-up
    EXPECT_TRUE(menu->is_visible());
    EXPECT_TRUE(tree.paused()) << "the battle runs on under the open menu";
    key(engine::key::kEscape);
    ASSERT_TRUE(until([&] { return !menu->is_visible(); }, 2.0));
    frames(0.2);
    EXPECT_FALSE(tree.paused());
}

TEST_P(BattleJourneyTest, ThePopupsOverTheBattleCoverTheSwipeAndKeepItsTrail) {
    start_first_wave();
    MouseLine& line = svc().mouse_tracker.line();
    for (float x = 300.0f; x <= 700.0f; x += 40.0f) move_to({x, 300.0f + (x - 300.0f) * 0.2f});
    ASSERT_GT(line.curve().count, 0) << "a drag over the field draws the trail";
    // The swipe's cursor shows over the field, pressed for a moment by a click there.
    EXPECT_EQ(engine::os().cursor(), MouseLine::CURSOR_NORMAL);
    ASSERT_EQ(engine::Gui::of(tree).control_at({700.0f, 380.0f}), nullptr);
    move_to({700.0f, 380.0f});
    engine::MouseButtonEvent press;
    press.position = {700.0f, 380.0f};
    send({press});
    EXPECT_EQ(engine::os().cursor(), MouseLine::CURSOR_PRESSED);
    press.pressed = false;
    send({press});
    frames(0.2);
    EXPECT_EQ(engine::os().cursor(), MouseLine::CURSOR_NORMAL);

    // Past the wave start's speed set-up, which un-pauses the game a second into the wave.
    frames(1.5);
    for (float x = 300.0f; x <= 700.0f; x += 40.0f) move_to({x, 200.0f + (x - 300.0f) * 0.2f});
    click(hud_control("Settings"));
    Pop* menu = popup<Pop>("Settings");
    ASSERT_TRUE(until([&] { return menu->is_visible() && !menu->changing(); }, 2.0));
    ASSERT_TRUE(tree.paused());
    const engine::Vec2 last = line.last_position();
    const int points = line.curve().count;
    // Presses, drags and moves on the popup where no button is.
    const engine::Rect2 r = menu->screen_rect();
    int tried = 0;
    for (float fx = 0.1f; fx < 1.0f; fx += 0.2f)
        for (float fy = 0.1f; fy < 1.0f; fy += 0.2f) {
            const engine::Vec2 p = r.position + r.size * engine::Vec2{fx, fy};
            const engine::Control* at = engine::Gui::of(tree).control_at(p);
            if (!at || dynamic_cast<const engine::BaseButton*>(at)) continue;
            click_at(p);
            ++tried;
        }
    ASSERT_GT(tried, 3);
    EXPECT_TRUE(menu->is_visible());
    EXPECT_EQ(line.last_position(), last) << "a click inside the popup drew a line to it";
    EXPECT_LE(line.curve().count, points) << "the trail grew";
    EXPECT_FALSE(line.cursor_pressed());

    // Drawn: the trail and its click marker lie under every item of the HUD's layer.
    auto* hud_layer = dynamic_cast<engine::CanvasLayer*>(ui()->parent());
    ASSERT_NE(hud_layer, nullptr);
    const engine::DrawList list = drawn();
    std::size_t first_hud = list.items.size(), last_trail = 0;
    bool trail = false;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const engine::DrawItem& it = list.items[i];
        if (it.layer == hud_layer->layer()) first_hud = std::min(first_hud, i);
        if (it.kind == engine::DrawKind::Polyline && it.width == MouseLine::RADIUS * 2.0f) {
            trail = true;
            last_trail = i;
        }
    }
    ASSERT_TRUE(trail) << "the trail is not drawn";
    ASSERT_LT(first_hud, list.items.size());
    EXPECT_LT(last_trail, first_hud) << "the trail is drawn over the HUD and its popups";
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleJourneyTest, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace game
