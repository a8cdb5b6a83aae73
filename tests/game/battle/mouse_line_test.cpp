#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/os/os.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/mouse_line.hpp"
#include "game/battle/mouse_tracker.hpp"
#include "game/battle/saved_curve.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/character.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/signals.hpp"
#include "game/progression/global_tree.hpp"
#include "game/skills/bullet.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class MouseLineTest : public fakes::ServicesTest {
protected:
    MouseLineTest() { svc().global.in_battle = true; }
    MouseLine& line() { return svc().mouse_tracker.line(); }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) tree.step(kFrame);
    }
    // An enemy standing at p with 100 HP.
    Character* enemy(engine::Vec2 p) {
        auto f = std::make_shared<engine::SpriteFrames>();
        for (const char* a : {"idle", "move", "attack", "die"}) {
            f->add_animation(a, 10.0f, true);
            f->add_frame(a, 1, {0, 0, 40, 40});
        }
        auto* c = tree.root()->make_child<Character>();
        c->type = "enemy";
        c->character_key = "dummy";
        c->set_frames(f);
        c->set_hit_shape(engine::Shape2D::circle(15.0f));
        auto s = std::make_unique<Status>(0.0, 100.0);
        s->set_type(C::TYPE::MONSTER);
        s->parent_type = "enemy";
        c->set_status(std::move(s));
        auto* seek = tree.root()->make_child<SeekRange>("EnemySeek");
        seek->set_type("enemy");
        seek->set_shape(engine::Shape2D::rectangle({2000, 2000}));
        c->seek_range = seek;
        c->moveable = false;
        c->set_position(p);
        c->init_and_start();
        return c;
    }
};

TEST_F(MouseLineTest, SwipeDamageGrowsWithTheRunsSwipeCards) {
    EXPECT_DOUBLE_EQ(line().status()->base_damage(), 2.0);
    svc().difficulty.set_touch_damage(2.0);
    EXPECT_NEAR(line().status()->base_damage(), 7.26, 1e-9);
    svc().global.touch_damage = false;
    svc().global.touch_damage_changed();
    EXPECT_DOUBLE_EQ(line().status()->base_damage(), 0.0);
    EXPECT_FALSE(line().swipe_bullet().working());
}

TEST_F(MouseLineTest, TheTrailTakesMovesOfFivePixelsAndKeepsTwentyPoints) {
    line().pointer_moved({100.0f, 100.0f});
    line().pointer_moved({103.0f, 100.0f});
    EXPECT_EQ(line().curve().count, 1);
    line().pointer_moved({106.0f, 100.0f});
    EXPECT_EQ(line().curve().count, 2);
    EXPECT_TRUE(line().swipe_bullet().working());
    for (int i = 0; i < 30; ++i) line().pointer_moved({110.0f + 10.0f * i, 100.0f});
    EXPECT_EQ(line().curve().count, MouseLine::MAX);
    EXPECT_EQ(line().curve().control_points().front().position, (engine::Vec2{210.0f, 100.0f}));
    EXPECT_EQ(line().points().size(), line().curve().points().size());
}

TEST_F(MouseLineTest, ATrailShorterThanTenPixelsIsClearedWhole) {
    SavedCurve c;
    for (float x : {0.0f, 30.0f, 36.0f}) c.add_point({x, 0.0f});
    c.remove_first();
    EXPECT_EQ(c.count, 0);
    EXPECT_TRUE(c.points().empty());
    for (float x : {0.0f, 30.0f, 60.0f}) c.add_point({x, 0.0f});
    c.remove_first();
    EXPECT_EQ(c.count, 2);
}

TEST_F(MouseLineTest, AClickHitsTheEnemyUnderThePointerOnlyDuringAnUnpausedBattle) {
    Character* foe = enemy({500.0f, 300.0f});
    line().touch({500.0f, 300.0f}, false);  // the click spot only: no trail to swipe with
    seconds(2 * kFrame);  // the areas meet in the physics step
    line().click();
    seconds(kFrame);
    EXPECT_NEAR(foe->status.get()->hp(), 98.0, 1e-9);
    seconds(0.2);

    svc().global.in_battle = false;
    line().click();
    EXPECT_FALSE(line().cursor_pressed());
    svc().global.in_battle = true;
    tree.set_paused(true);
    line().click();
    EXPECT_FALSE(line().cursor_pressed());
    tree.set_paused(false);
    seconds(kFrame);
    EXPECT_NEAR(foe->status.get()->hp(), 98.0, 1e-9);
}

// The field clears at a wave's end and the bullet-cancelling roar end every bullet in flight;
// the swipe's own bullets are not in flight and must come through both.
TEST_F(MouseLineTest, TheSwipeOutlivesTheBulletsInFlightBeingCleared) {
    Character* foe = enemy({500.0f, 300.0f});
    std::vector<engine::Weak<engine::Node>> in_flight;
    for (engine::Node* n : tree.nodes_in_group(Bullet::GROUP)) in_flight.emplace_back(n);
    for (const auto& w : in_flight)
        if (engine::Node* n = w.get()) n->queue_free();
    seconds(kFrame);
    line().touch({500.0f, 300.0f}, false);
    seconds(2 * kFrame);
    line().click();
    seconds(kFrame);
    EXPECT_NEAR(foe->status.get()->hp(), 98.0, 1e-9);
}

TEST_F(MouseLineTest, ClicksCloseTogetherShareOneFlagWindow) {
    line().click();
    seconds(0.05);
    line().click();
    seconds(0.08);  // 0.13 s after the first click
    EXPECT_TRUE(line().cursor_pressed());
    EXPECT_TRUE(line().click_bullet().handle_hit);
    seconds(0.05);
    EXPECT_FALSE(line().cursor_pressed());
    EXPECT_FALSE(line().click_bullet().handle_hit);
}

TEST_F(MouseLineTest, TimedHitsFollowGameTimeAndTheAutomaticClickStrength) {
    int sweeps = 0;
    svc().signals.swipe_all_signal.connect([&] { ++sweeps; });
    svc().all_boosts.change_boost(Boosts::SWIPE_ALL, AllBoosts::Change::Set, 2.0);
    svc().global_tree.calculate_auto_click();
    ASSERT_GE(svc().global_tree.auto_click_enemies(), 1);
    seconds(6.0 + kFrame);
    EXPECT_EQ(sweeps, 3);
    EXPECT_DOUBLE_EQ(line().fullscreen_bullet().extra_damage_scale, svc().global_tree.auto_click_enemies());
    EXPECT_LT(line().click_hit_timer(), MouseLine::HIT_CLICK_INTERVAL);

    svc().global.in_battle = false;  // the clocks stand still outside a battle
    const double clock = line().fullscreen_bullet_timer();
    seconds(3.0);
    EXPECT_EQ(sweeps, 3);
    EXPECT_DOUBLE_EQ(line().fullscreen_bullet_timer(), clock);
}

// The full-screen hit strikes the enemies already on the field twenty a frame; an enemy that comes
// onto the field while its flag is up is struck as it comes, however many come at once.
TEST_F(MouseLineTest, TheFullScreenHitStrikesTwentyAFrameAndNewcomersWhileItsFlagIsUp) {
    std::vector<Character*> foes;
    for (int i = 0; i < 45; ++i) foes.push_back(enemy({100.0f + 18.0f * i, 150.0f + 5.0f * (i % 7)}));
    auto hurt = [&] {
        int n = 0;
        for (Character* c : foes) n += c->status.get()->hp() < 100.0;
        return n;
    };
    int sweeps = 0;
    svc().signals.swipe_all_signal.connect([&] { ++sweeps; });
    svc().all_boosts.change_boost(Boosts::SWIPE_ALL, AllBoosts::Change::Set, 1.0);
    svc().global_tree.calculate_auto_click();
    ASSERT_GE(svc().global_tree.auto_click_enemies(), 1);
    while (sweeps == 0) seconds(kFrame);
    std::vector<int> per_frame{hurt()};
    for (int f = 0; f < 3; ++f) {
        seconds(kFrame);
        per_frame.push_back(hurt());
    }
    EXPECT_EQ(per_frame, (std::vector<int>{20, 40, 45, 45}));

    // Thirty at once while the flag is still up (0.5 s after the sweep): all struck in one frame.
    std::vector<Character*> newcomers;
    for (int i = 0; i < 30; ++i) newcomers.push_back(enemy({120.0f + 25.0f * i, 400.0f}));
    foes = newcomers;
    seconds(2 * kFrame);
    EXPECT_EQ(hurt(), 30);
    // After it is lowered, a newcomer is spared until the next sweep.
    seconds(0.5);
    foes = {enemy({600.0f, 450.0f})};
    seconds(2 * kFrame);
    EXPECT_EQ(hurt(), 0);
}

TEST_F(MouseLineTest, LessEffectHidesTheTrailButTheSwipeStillHits) {
    svc().global.less_effect = true;
    svc().global.less_effect_changed.emit();
    line().pointer_moved({100.0f, 100.0f});
    line().pointer_moved({200.0f, 100.0f});
    EXPECT_FLOAT_EQ(line().color().a, 0.0f);
    EXPECT_TRUE(line().swipe_bullet().working());
}

TEST_F(MouseLineTest, TheWaveEndClearTakesTheFieldsBulletsButNotTheSwipes) {
    auto* castle = tree.root()->make_child<Castle>();
    engine::Weak<Bullet> shot(tree.root()->make_child<Bullet>("Shot"));
    seconds(kFrame);
    castle->clear();
    seconds(3 * kFrame);
    EXPECT_EQ(shot.get(), nullptr);
    // The swipe goes on working after the clear (its bullets were freed under it before).
    line().pointer_moved({100.0f, 100.0f});
    line().pointer_moved({200.0f, 100.0f});
    seconds(3 * kFrame);
    EXPECT_TRUE(line().swipe_bullet().is_inside_tree());
    EXPECT_TRUE(line().click_bullet().is_inside_tree());
    EXPECT_TRUE(line().fullscreen_bullet().is_inside_tree());
}


// A window that can lose the focus, with cursors that take any image.
struct FocusOs : engine::Os {
    bool focused = true;
    bool window_focused() const override { return focused; }
};

// The swipe's own cursor shows in a battle with the swipe on and the window focused, pressed for
// a tenth of a second after a click; anything else gives the system cursor back.
TEST_F(MouseLineTest, TheSwipeCursorShowsInABattleAndPressesOnAClick) {
    auto owned = std::make_unique<FocusOs>();
    FocusOs* os = owned.get();
    engine::set_os(std::move(owned));
    const std::string normal(MouseLine::CURSOR_NORMAL), pressed(MouseLine::CURSOR_PRESSED);
    seconds(kFrame);
    EXPECT_EQ(os->cursor(), normal);

    line().pointer_moved({300.0f, 300.0f});
    line().click();
    EXPECT_EQ(os->cursor(), pressed);
    seconds(0.05);
    EXPECT_EQ(os->cursor(), pressed) << "held for a tenth of a second";
    seconds(0.1);
    EXPECT_EQ(os->cursor(), normal);

    struct Case {
        const char* what;
        std::function<void(bool)> set;  // false: the condition that gives the system cursor
    };
    const Case cases[] = {
        {"the window loses the focus", [os](bool on) { os->focused = on; }},
        {"the battle ends", [](bool on) { svc().global.in_battle = on; }},
        {"the swipe is switched off",
         [](bool on) {
             svc().global.touch_damage = on;
             svc().global.touch_damage_changed();
         }},
    };
    for (const Case& c : cases) {
        c.set(false);
        seconds(kFrame);
        EXPECT_EQ(os->cursor(), "") << c.what;
        line().click();
        EXPECT_EQ(os->cursor(), "") << c.what << ": a click shows no custom cursor";
        seconds(0.2);
        c.set(true);
        seconds(kFrame);
        EXPECT_EQ(os->cursor(), normal) << c.what << ", then back";
    }
    engine::set_os(nullptr);
}

// A cursor image the window refuses leaves the system cursor and is not asked for again every
// frame; wanting another cursor in between tries it once more.
TEST_F(MouseLineTest, ARefusedCursorIsNotAskedForEveryFrame) {
    struct RefusingOs : engine::Os {
        int asked = 0;
        bool set_cursor(std::string_view, engine::Vec2i) override {
            ++asked;
            return false;
        }
    };
    auto owned = std::make_unique<RefusingOs>();
    RefusingOs* os = owned.get();
    engine::set_os(std::move(owned));
    seconds(30 * kFrame);
    EXPECT_EQ(os->asked, 1);
    EXPECT_EQ(os->cursor(), "");
    line().pointer_moved({300.0f, 300.0f});
    line().click();  // the pressed cursor, then the normal one again
    seconds(0.2);
    EXPECT_EQ(os->asked, 3);
    engine::set_os(nullptr);
}

}  // namespace
}  // namespace game
