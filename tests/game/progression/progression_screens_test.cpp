/*
 * Opens the progression screens the way the game does, through the HUD's extra buttons and through
 * signals, and checks that the right one appears. Each test puts a UI on a canvas layer, ends a
 * frame, attaches the screens to that UI and steps the tree before using them. After each request
 * the tree runs for half a second so that the pop-up can finish opening or closing. Finally the
 * error log is searched for unexpected reports.
 */
#include <gtest/gtest.h>

#include "engine/scene/canvas_layer.hpp"
#include "fakes/fake_castle.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/saves.hpp"
#include "game/core/signals.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/mission_pop.hpp"
#include "game/progression/shop.hpp"
#include "game/wishpool/wish_pool_pop.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/hero_boosts.hpp"
#include "game/progression/hero_popup.hpp"
#include "game/progression/heroes_popup.hpp"
#include "game/progression/progression_screens.hpp"
#include "game/progression/research_pop.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/ui.hpp"

namespace {

using game::svc;

constexpr double FRAME = 1.0 / 60.0;

class ProgressionScreensTest : public game::fakes::ServicesTest {};

TEST_F(ProgressionScreensTest, TheHudsDoorsOpenTheScreensAndTheRosterOpensTheHeroItNames) {
    // An empty save object is stored under the heroes' key before init(), and the roster read
    // below comes from that start.
    svc().saves.s(game::Heroes::SAVE_KEY, game::Json::object());
    svc().heroes.init();
    auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
    canvas->set_layer(10);
    auto* ui = canvas->make_child<game::UI>();
    end_frame();
    const game::ProgressionScreens screens = game::ProgressionScreens::attach(*ui);
    tree.step(FRAME);

    ui->on_show_extra(game::BuildingBoosts::RESEARCH);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(screens.research->is_visible());
    // Closed and given time to go before the next screen is asked for.
    screens.research->hide_pop();
    tree.run_for(0.5, FRAME);

    // Takes whichever hero comes first in the table, so the test depends on no particular name.
    const std::string owned = svc().heroes.all_heroes().front().first;
    auto* castle = tree.root()->make_child<game::fakes::FakeCastle>(std::vector<std::string>{owned});
    // The fake castle, holding that one hero, is made the current castle before the hero's screen
    // is asked for.
    svc().global.castle = castle;
    // The roster itself is never opened; emitting its signal tests the wiring that attach() made,
    // and the key must arrive unchanged at the hero's screen.
    screens.heroes->show_hero.emit(owned);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(screens.hero->is_visible());
    EXPECT_EQ(screens.hero->current(), owned);
    // The second link of the chain: the hero's screen passes the same key on to the boosts,
    // without being closed first.
    screens.hero->ban_boosts.emit(owned);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(screens.hero_boosts->is_visible());
    EXPECT_EQ(screens.hero_boosts->hero_key(), owned);
    // Without translation tables the HUD's mode line formats an untranslated key; that report is
    // the HUD's own.
    for (const std::string& e : log.errors())
        if (e.find("DIFFICULTY_D") == std::string::npos) ADD_FAILURE() << "unexpected error: " << e;
    log.prints();
}

// The town hall's task board, the well's shop and the wish pool's dice game open from the HUD.
TEST_F(ProgressionScreensTest, TheTaskBoardTheShopAndTheDiceGameOpenFromTheHud) {
    auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
    canvas->set_layer(10);
    auto* ui = canvas->make_child<game::UI>();
    end_frame();
    const game::ProgressionScreens screens = game::ProgressionScreens::attach(*ui);
    // The dice game is not among the ProgressionScreens and needs its own attach() to the same UI.
    game::WishPoolPop* dice = game::WishPoolPop::attach(*ui);
    tree.step(FRAME);

    ui->on_show_extra(game::BuildingBoosts::MISSION);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(screens.missions->is_visible());
    // Opening the board also puts the missions service into its checking state, not just the panel
    // on screen.
    EXPECT_TRUE(svc().missions.checking());
    screens.missions->hide_pop();
    tree.run_for(0.5, FRAME);

    ui->on_show_extra(game::BuildingBoosts::SHOP);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(screens.shop->is_visible());
    screens.shop->hide_pop();
    tree.run_for(0.5, FRAME);

    // The dice game is reached through the signals service instead of on_show_extra().
    svc().signals.show_easter_egg();
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(dice->is_visible());
    // The pop-up layer must have the dice game on its list of pop-ups that ignore the blur.
    EXPECT_TRUE(ui->popup_layer()->ignores_blur(dice));
    // ADD_FAILURE does not stop the test, so all unexpected errors are listed in one run.
    for (const std::string& e : log.errors())
        if (e.find("DIFFICULTY_D") == std::string::npos) ADD_FAILURE() << "unexpected error: " << e;
    log.prints();
}

}  // namespace
