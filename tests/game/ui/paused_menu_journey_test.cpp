// The menu opened over a battle the player has already paused: its buttons that ask twice still
// unlock and answer, as the popups keep running while the battle stands still.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/time/timer.hpp"
#include "fakes/main_scene_journey.hpp"
#include "game/core/global.hpp"
#include "game/ui/confirm_button.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/popup_layer.hpp"

namespace game {
namespace {

class PausedMenuJourney : public fakes::MainSceneJourney<> {
protected:
    engine::Control* control(const char* name) const {
        return main() ? dynamic_cast<engine::Control*>(main()->ui().find_child(name, true)) : nullptr;
    }
    template <class T>
    T* popup(const char* name) const {
        return dynamic_cast<T*>(main()->ui().popup_layer()->find_child(name, false));
    }
};

TEST_F(PausedMenuJourney, RetreatFromTheMenuOfAPausedBattleUnlocksAndEndsTheRun) {
    svc().global.debug_build = false;
    start(false);
    ASSERT_TRUE(main_ready());
    ASSERT_TRUE(until([] { return svc().global.in_battle; }, 30.0));
    ASSERT_TRUE(until([this] { return main_ready(0.0) && !tree.paused(); }, 30.0));

    // Nobody else at the keys from here: the automatic player stops, so nothing but the player's
    // clicks changes the tree while the battle stands.
    if (engine::Node* player = tree.root()->find_child("AutoPlayer")) player->queue_free();
    run(1.0);
    ASSERT_TRUE(until([this] { return main_ready(0.0) && !tree.paused(); }, 30.0));

    // Paused with the speed arrow first; the menu opens over the standing battle.
    ASSERT_TRUE(click(control("Right")));
    ASSERT_TRUE(tree.paused());
    ASSERT_TRUE(click(control("Settings")));
    Pop* menu = popup<Pop>("Settings");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(until([&] { return menu->is_visible() && !menu->changing(); }, 2.0));

    auto* retreat = dynamic_cast<ConfirmButton*>(menu->find_child("Retreat", true));
    ASSERT_NE(retreat, nullptr);
    ASSERT_TRUE(click(retreat));
    EXPECT_TRUE(retreat->disabled()) << "the first press asks and locks the button for a moment";
    ASSERT_TRUE(until([&] { return !retreat->disabled(); }, 3.0)) << "the lock's timer never ran out";
    ASSERT_TRUE(click(retreat));
    auto* summary = popup<GameOver>("GameOver");
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(until([&] { return summary->is_visible(); }, 2.0));
    EXPECT_TRUE(summary->from_retreat);
    EXPECT_FALSE(svc().global.in_battle);
}

}  // namespace
}  // namespace game
