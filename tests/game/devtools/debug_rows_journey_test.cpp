// The developer rows of a debug build leave the town's buildings to the pointer: closed behind
// their switch they cover nothing, and opened they run the developer actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "game/core/clickable.hpp"
#include "game/core/clickables.hpp"
#include "fakes/main_scene_journey.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/building_node.hpp"
#include "game/ui/popup_layer.hpp"

namespace game {
namespace {

class DebugRowsJourney : public fakes::MainSceneJourney<> {
protected:
    // A click on something of the world: the pointer comes to rest on it first, and the button
    // is held for a frame, as a hand does.
    void click_world(engine::Vec2 p) {
        auto send = [this](const engine::InputEvent& e) { (void)start_up::route_input(tree, svc().global, e); };
        send(engine::InputEvent{engine::MouseMotionEvent{p, {}, 0, {}}});
        tree.step(kFrame);
        send(engine::InputEvent{engine::MouseButtonEvent{p, engine::MouseButton::Left, true, false, {}, 1.0f}});
        tree.step(kFrame);
        send(engine::InputEvent{engine::MouseButtonEvent{p, engine::MouseButton::Left, false, false, {}, 1.0f}});
        run(0.1);
    }
};

TEST_F(DebugRowsJourney, TheBottomBuildingsTakeTheirClicksAndTheSwitchOpensTheRows) {
    svc().difficulty.first_start = false;  // a town already met, with no opening talk over it
    start(true);
    ASSERT_TRUE(main_ready());
    // The loader's splash goes, then the title hands over to the HUD.
    ASSERT_TRUE(until([&] { return tree.root()->find_child("MainLoader", false) == nullptr; }, 30.0));
    ASSERT_TRUE(until([&] { return main()->ui().is_visible_in_tree(); }, 30.0));
    ASSERT_FALSE(svc().global.in_battle) << "the town is in view";
    Castle* castle = svc().global.castle.get();
    ASSERT_NE(castle, nullptr);
    // A grown town: every building up and the statues standing.
    for (const char* key : {"Workshop", "Castle", "Tavern", "Chapel", "Well"}) svc().building_boosts.level_up_building(key, 10);
    run(1.0);  // the new ones fade in

    // The buildings standing lowest in the town, where the rows used to lie.
    std::vector<std::string> pressed;
    for (const char* key : {"Chapel", "Well"}) {
        BuildingNode* node = castle->building_node(key);
        ASSERT_NE(node, nullptr) << key;
        node->building_pressed.connect([&](const std::string& k) { pressed.push_back(k); });
        ASSERT_TRUE(node->is_visible_in_tree()) << key;
        // Low on its picture, just above where it stands.
        const engine::Vec2 at{node->clickable()->global_position().x, node->global_position().y - 16.0f};
        const engine::Control* over = engine::Gui::of(tree).control_at(at);
        EXPECT_EQ(over, nullptr) << key << " lies under " << over->path();
        const std::size_t before = pressed.size();
        click_world(at);
        ASSERT_TRUE(until([&] { return pressed.size() > before; }, 2.0)) << "the click on " << key << " went elsewhere: "
            << (svc().clickables.back() ? svc().clickables.back()->path() : std::string("-")) << " at " << at.x << "," << at.y;
        EXPECT_EQ(pressed.back(), key);
        // Its popup opens; the cancel key closes it again.
        for (bool down : {true, false})
            (void)start_up::route_input(tree, svc().global, engine::InputEvent{engine::KeyEvent{engine::key::kEscape, down, false, {}}});
        ASSERT_TRUE(until([&] { return main()->ui().popup_layer()->showing().empty(); }, 2.0));
    }

    auto* dev_switch = hud<engine::Button>("Main/DebugButtons/Switch");
    auto* rows = hud<engine::Control>("Main/DebugButtons/Rows");
    ASSERT_TRUE(dev_switch && dev_switch->is_visible_in_tree()) << "a debug build shows the switch";
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->is_visible());

    // The switch opens the rows and closes them again.
    ASSERT_TRUE(click(dev_switch));
    EXPECT_TRUE(rows->is_visible_in_tree());
    EXPECT_TRUE(hud<engine::Button>("Main/DebugButtons/Rows/Row1/Give up")->is_visible_in_tree());
    ASSERT_TRUE(click(dev_switch));
    EXPECT_FALSE(rows->is_visible());
}

}  // namespace
}  // namespace game
