// What a player sees of the HUD in the real main scene: flying currency icons with their trails,
// counters that hold still, and texts that never lie over one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/sprite_2d.hpp"
#include "engine/ui/label.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/ui/currency.hpp"
#include "game/ui/currency_icon_burst.hpp"
#include "game/ui/notification_pop.hpp"
#include "game/ui/pop.hpp"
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


// A text as the player sees it: where its glyphs are on the screen.
struct ShownText {
    const engine::Label* label;
    engine::Rect2 rect;
};

float shown_alpha(const engine::Node* n) {
    float a = 1.0f;
    for (; n; n = n->parent())
        if (auto* c = dynamic_cast<const engine::CanvasItem*>(n)) a *= c->modulate().a;
    return a;
}

// The part of the label its text covers, on the screen.
engine::Rect2 text_rect(const engine::Label& l) {
    const engine::Vec2 size = l.size();
    const engine::Vec2 text = l.combined_minimum_size();
    const engine::Vec2 used{std::min(size.x, text.x), std::min(size.y, text.y)};
    engine::Vec2 at{};
    if (l.horizontal_alignment() == engine::HAlign::Center) at.x = (size.x - used.x) * 0.5f;
    if (l.horizontal_alignment() == engine::HAlign::Right) at.x = size.x - used.x;
    if (l.vertical_alignment() == engine::VAlign::Center) at.y = (size.y - used.y) * 0.5f;
    if (l.vertical_alignment() == engine::VAlign::Bottom) at.y = size.y - used.y;
    const engine::Rect2 screen = l.screen_rect();
    const engine::Vec2 k{size.x > 0 ? screen.size.x / size.x : 0.0f, size.y > 0 ? screen.size.y / size.y : 0.0f};
    return {screen.position + engine::Vec2{at.x * k.x, at.y * k.y}, {used.x * k.x, used.y * k.y}};
}

// Every text shown under `root`, leaving out the subtrees in `skip` (drawn on a layer of their
// own, checked on their own).
std::vector<ShownText> shown_texts(const engine::Node* root, const std::vector<const engine::Node*>& skip) {
    std::vector<ShownText> out;
    std::vector<const engine::Node*> stack{root};
    const engine::Rect2 window{{}, {engine::Gui::kDesignWidth, engine::Gui::kDesignHeight}};
    while (!stack.empty()) {
        const engine::Node* n = stack.back();
        stack.pop_back();
        if (std::find(skip.begin(), skip.end(), n) != skip.end()) continue;
        if (auto* c = dynamic_cast<const engine::CanvasItem*>(n); c && !c->is_visible()) continue;
        if (auto* l = dynamic_cast<const engine::Label*>(n)) {
            const engine::Rect2 r = text_rect(*l);
            if (!l->shown_text().empty() && l->is_visible_in_tree() && shown_alpha(l) > 0.05f && r.size.x > 0.5f &&
                r.size.y > 0.5f && r.intersects(window))
                out.push_back({l, r});
        }
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
    return out;
}

// The pairs of texts that lie over one another by more than a pixel each way.
std::vector<std::string> overlaps(const std::vector<ShownText>& texts) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const engine::Rect2 both = texts[i].rect.intersection(texts[j].rect);
            if (both.size.x <= 1.0f || both.size.y <= 1.0f) continue;
            std::ostringstream s;
            s << texts[i].label->path() << " \"" << texts[i].label->shown_text() << "\" over " << texts[j].label->path()
              << " \"" << texts[j].label->shown_text() << "\"";
            out.push_back(s.str());
        }
    return out;
}

TEST_F(HudLayoutTest, AGainFliesIconsWithTrailsToItsCounterAndTheHintButtonsHoldStill) {
    reach_town();
    UI* hud = ui();
    Currencies& wallet = svc().currencies;
    frames(0.5);
    std::vector<engine::Rect2> hints;
    for (const auto& r : wallet.REWARDS) hints.push_back(hud->currency(r.key)->tooltip()->screen_rect());
    // Every counter, its "?" included, stays inside the currency bar.
    const engine::Rect2 bar = hud_control("CurrencyBar")->screen_rect();
    for (std::size_t i = 0; i < hints.size(); ++i)
        EXPECT_TRUE(bar.encloses(hints[i])) << wallet.REWARDS[i].key << " sticks out of the bar";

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

namespace game {
namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// The window sizes of the settings show this same design picture scaled (the view keeps the
// design's 1080 x 576 coordinates), so one layout check covers them all.
TEST_F(HudLayoutTest, NoTextLiesOverAnotherInTheTownTheBattleAndTheMenu) {
    reach_town();
    UI* hud = ui();
    frames(0.5);
    // Popups, the talk box and the toasts draw their own opaque boxes over the HUD: what lies
    // under them is hidden, not overlapped. The menu is checked on its own below.
    const std::vector<const engine::Node*> layers{hud->popup_layer(), hud->dialogue(), hud->notification_pop()};
    const engine::Node* scene = tree.current_scene();
    EXPECT_EQ(joined(overlaps(shown_texts(scene, layers))), "") << "in the town";

    reach_battle();
    frames(1.0);
    EXPECT_EQ(joined(overlaps(shown_texts(scene, layers))), "") << "in the battle";
    click(hud_control("RunInfoButton"));
    frames(0.5);
    EXPECT_EQ(joined(overlaps(shown_texts(scene, layers))), "") << "with the run panel open";
    // The pause step shows the damage panel beside it.
    click(hud_control("Right"));
    ASSERT_TRUE(tree.paused());
    frames(0.5);
    EXPECT_EQ(joined(overlaps(shown_texts(scene, layers))), "") << "paused, with the damage panel";
    click(hud_control("Right"));
    ASSERT_FALSE(tree.paused());

    click(hud_control("Settings"));
    Pop* menu = dynamic_cast<Pop*>(hud->popup_layer()->find_child("Settings", false));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(until([&] { return menu->is_visible() && !menu->changing(); }, 2.0));
    EXPECT_EQ(joined(overlaps(shown_texts(menu, {}))), "") << "in the menu";
}

}  // namespace
}  // namespace game
