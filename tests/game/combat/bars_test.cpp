/*
 * Checks the bars above a fighter and the sprite frames that fighters share. Bars are built under
 * the test tree and given HP ratios or armour pips; the tree then runs long enough for the shown
 * value to settle. The tests read visibility, value, position and drawn shapes, because a bar that
 * hides also changes the layout of the one below it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/draw_list.hpp"
#include "engine/ui/progress_bar.hpp"
#include "game/core/colors.hpp"
#include <algorithm>
#include "game/combat/bars.hpp"
#include "game/combat/characters.hpp"
#include "game/ui/segment_progress.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

class BarsTest : public fakes::ServicesTest {
protected:
    Bars* bars() {
        auto* b = tree.root()->make_child<Bars>();
        b->init();
        return b;
    }
};

TEST_F(BarsTest, HpBarHidesWhenFullAndHoldsOffTheEnds) {
    Bars* b = bars();
    EXPECT_FALSE(b->hp_bar().is_visible());
    struct Case {
        double v, shown;
    };
    // Values near an end are held 0.02 away from it, so 0.01 shows as 0.02 and 0.99 as 0.98. A
    // fighter barely alive or barely hurt can then be told from a dead or an unhurt one. Exactly 0
    // and 1 pass unchanged.
    for (const Case c : {Case{0.01, 0.02}, Case{0.99, 0.98}, Case{0.0, 0.0}, Case{0.5, 0.5}}) {
        b->show_hp_ratio(c.v);
        tree.run_for(0.3);
        EXPECT_NEAR(b->hp_bar().value(), c.shown, 1e-9) << c.v;
        EXPECT_TRUE(b->hp_bar().is_visible());
    }
    b->show_hp_ratio(1.0);
    tree.run_for(0.3);
    EXPECT_DOUBLE_EQ(b->hp_bar().value(), 1.0);
    EXPECT_FALSE(b->hp_bar().is_visible());

    b->hide_hp_when_full = false;  // a boss
    b->show_hp_ratio(1.0);
    EXPECT_TRUE(b->hp_bar().is_visible());
}

TEST_F(BarsTest, ArmourPips) {
    Bars* b = bars();
    b->init_armor(0);
    EXPECT_FALSE(b->armor_bar().is_visible());
    // False tells the caller that no pip was there to take the hit.
    EXPECT_FALSE(b->cost_armor());

    b->init_armor(2);
    EXPECT_TRUE(b->armor_bar().is_visible());
    EXPECT_TRUE(b->hp_bar().is_visible());  // shown at full HP while pips are left
    EXPECT_TRUE(b->cost_armor());
    EXPECT_EQ(b->armor_count(), 1);
    // The last pip still counts as spent, so the call returns true although the bar hides with it.
    EXPECT_TRUE(b->cost_armor());
    EXPECT_FALSE(b->armor_bar().is_visible());
    EXPECT_FALSE(b->cost_armor());
}

TEST(CharactersFrames, OneSetPerKeyWithTheTemplateRegions) {
    engine::SpriteFrames templ;
    templ.add_animation("attack", 12.0f, false);
    templ.add_frame("attack", 1, {0, 0, 8, 8});
    templ.add_frame("attack", 1, {8, 0, 8, 8});
    Characters service;
    auto a = service.createFrames("Fire", &templ, 7);
    auto b = service.createFrames("Fire", &templ, 9);
    ASSERT_TRUE(a);
    // The key alone decides: the second call gets the first set back, and its texture 9 is
    // ignored.
    EXPECT_EQ(a, b);
    const auto* anim = a->find("attack");
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->frames.size(), 2u);
    EXPECT_EQ(anim->frames[1].texture, 7u);
    EXPECT_EQ(anim->frames[1].region.position.x, 8.0f);
    // The template said 12 fps without looping; the copy has the defaults of a new animation.
    EXPECT_TRUE(anim->loop);  // speeds and looping are not copied
    EXPECT_EQ(anim->fps, 5.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(BarsTest, TheHpBarDrawsItsFillToTheShownRatio) {
    Bars* b = bars();
    b->show_hp_ratio(0.5);
    tree.run_for(0.3);
    const engine::DrawList& list = b->hp_bar().draw_cache();
    float filled_right = 0.0f;
    for (const engine::DrawItem& it : list.items) {
        // Picks out the fill by its red and green parts, so the bar's other shapes do not count
        // towards the right edge.
        if (it.kind != engine::DrawKind::Polygon || it.color.r != Colors::HP.r || it.color.g != Colors::HP.g) continue;
        for (std::uint32_t i = 0; i < it.data_count; ++i) filled_right = std::max(filled_right, list.points_of(it)[i].x);
    }
    EXPECT_NEAR(filled_right, Bars::BASE_SIZE.x * 0.5f, 1.0f);
}


// The shown bars lie one under the other at every scale, so none covers another's fill; a hidden
// bar leaves no gap.
TEST_F(BarsTest, TheShownBarsStackWithoutCoveringEachOther) {
    for (const float y : {1.0f, 2.0f}) {
        Bars* b = bars();
        b->scale_xy(1.0f, y);
        b->show_hp_ratio(0.5);
        const float h = Bars::HP_HEIGHT * y;
        EXPECT_FLOAT_EQ(b->hp_bar().size().y, h) << y;
        EXPECT_FLOAT_EQ(b->hp_bar().position().y, 0.0f) << y;
        EXPECT_FLOAT_EQ(b->mp_bar().position().y, h) << "the mana bar starts under the HP bar at scale " << y;
        EXPECT_FLOAT_EQ(b->mp_bar().size().y, h) << y;
        // The layout follows at once, without a step of the tree.
        b->show_hp_ratio(1.0);  // full again: the HP bar hides and the mana bar moves up
        EXPECT_FALSE(b->hp_bar().is_visible());
        EXPECT_FLOAT_EQ(b->mp_bar().position().y, 0.0f) << y;
        // Freed within the loop, so the next scale starts without the old bars.
        b->queue_free();
        tree.step(0.0);
    }
}

}  // namespace
}  // namespace game
