#include <gtest/gtest.h>

#include "engine/scene/canvas_layer.hpp"
#include "fakes/fake_castle.hpp"
#include "fakes/services_fixture.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/saves.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/hero_boosts.hpp"
#include "game/progression/hero_popup.hpp"
#include "game/progression/heroes_popup.hpp"
#include "game/progression/progression_screens.hpp"
#include "game/progression/research_pop.hpp"
#include "game/ui/ui.hpp"

namespace {

using game::svc;

constexpr double FRAME = 1.0 / 60.0;

class ProgressionScreensTest : public game::fakes::ServicesTest {};

TEST_F(ProgressionScreensTest, TheHudsDoorsOpenTheScreensAndTheRosterOpensTheHeroItNames) {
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
    screens.research->hide_pop();
    tree.run_for(0.5, FRAME);

    const std::string owned = svc().heroes.all_heroes().front().first;
    auto* castle = tree.root()->make_child<game::fakes::FakeCastle>(std::vector<std::string>{owned});
    svc().global.castle = castle;
    screens.heroes->show_hero.emit(owned);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(screens.hero->is_visible());
    EXPECT_EQ(screens.hero->current(), owned);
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

}  // namespace
