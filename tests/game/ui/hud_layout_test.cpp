// What a player sees of the HUD in the real main scene: flying currency icons with their trails,
// counters that hold still, and texts that never lie over one another.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/sprite_2d.hpp"
#include "engine/ui/label.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/ui/currency.hpp"
#include "game/ui/currency_icon_burst.hpp"
#include "game/ui/tool_tip_button.hpp"
#include "game/ui/tracker.hpp"
#include "tests/game/main_scene_fixture.hpp"

namespace game {
namespace {

using HudLayoutTest = testing::MainSceneTest;

CurrencyIconBurst* flying_burst(engine::Node* holder) {
    if (!holder) return nullptr;
    for (const auto& child : holder->children())
        if (auto* b = dynamic_cast<CurrencyIconBurst*>(child.get()); b && b->flying()) return b;
    return nullptr;
}

TEST_F(HudLayoutTest, AGainFliesIconsWithTrailsToItsCounterAndTheHintButtonsHoldStill) {
    reach_town();
    UI* hud = ui();
    Currencies& wallet = svc().currencies;
    frames(0.5);
    std::vector<engine::Rect2> hints;
    for (const auto& r : wallet.REWARDS) hints.push_back(hud->currency(r.key)->tooltip()->screen_rect());

    const auto& gold = wallet.REWARDS[0];
    Currency* counter = hud->currency(gold.key);
    const engine::Vec2 from{540.0f, 300.0f};
    wallet.modify(gold.key, 1000.0, false, from);
    CurrencyIconBurst* burst = flying_burst(svc().global.misc_holder.get());
    ASSERT_NE(burst, nullptr) << "no icons flew";
    ASSERT_EQ(burst->icon_count(), 5);  // round(log5 1000 + 1)

    // Each flying icon is shown and drags a trail of its last positions behind it.
    frames(0.25);
    std::vector<Tracker*> flying(burst->icons().begin(), burst->icons().begin() + burst->icon_count());
    for (Tracker* t : flying) {
        EXPECT_TRUE(t->is_visible_in_tree());
        EXPECT_TRUE(t->tracking());
        EXPECT_GT(t->count(), 5u);
        EXPECT_LE(t->count(), t->max_count);
        EXPECT_EQ(t->points().back(), t->sprite()->position()) << "the trail ends at its icon";
        EXPECT_NE(t->points().front(), t->points().back()) << "the icon moved";
    }
    for (std::size_t i = flying.size(); i < burst->icons().size(); ++i) EXPECT_FALSE(burst->icons()[i]->is_visible());

    // They land on the counter's icon; then the trails go and the counter shows the gain.
    ASSERT_TRUE(until([&] { return !burst->flying(); }, 2.0));
    for (Tracker* t : flying) {
        EXPECT_FALSE(t->is_visible());
        EXPECT_EQ(t->count(), 0u);
    }
    frames(FRAME * 2);
    EXPECT_GT(counter->diff_label()->opacity(), 0.5f);
    EXPECT_FALSE(counter->diff_label()->text().empty());
    for (std::size_t i = 0; i < wallet.REWARDS.size(); ++i)
        EXPECT_EQ(hud->currency(wallet.REWARDS[i].key)->tooltip()->screen_rect(), hints[i]) << wallet.REWARDS[i].key;
    // A big gain's difference is cut to its slot, never pushes the row.
    wallet.modify(gold.key, 123456789.0, false, {}, false);
    frames(FRAME * 2);
    EXPECT_EQ(counter->tooltip()->screen_rect(), hints[0]);
}

}  // namespace
}  // namespace game
