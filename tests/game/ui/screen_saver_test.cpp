/*
 * Drives a screen saver node through idle time and input in a simulated tree, then reads back its
 * visibility, opacity and the global flag that mirrors it. Time passes through run_for, while
 * events go straight to input(), whose result tells whether the event was kept from the game. The
 * fixture swaps in an Os with switchable focus, since waking depends on it. A desktop wakes on a
 * single event; a phone needs one tap during the fade but a run of quick taps once fully dimmed.
 */
#include "game/ui/screen_saver.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/os/os.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/global.hpp"
#include "game/core/signals.hpp"
#include "tests/fakes/services_fixture.hpp"

using namespace game;

namespace {

// A window that can lose focus.
struct FocusOs : engine::Os {
    bool focused = true;
    bool window_focused() const override { return focused; }
};

struct ScreenSaverTest : fakes::ServicesTest {
    engine::Gui& gui = engine::Gui::of(tree);
    ScreenSaver* saver = nullptr;
    FocusOs* os = nullptr;

    ScreenSaverTest() {
        auto owned = std::make_unique<FocusOs>();
        // Taken before the move, because the engine holds the object afterwards. The pointer stays
        // usable until the destructor swaps the Os out.
        os = owned.get();
        engine::set_os(std::move(owned));
        saver = tree.root()->make_child<ScreenSaver>();
        end_frame();
        saver->enable(true);
        saver->paused = false;
    }
    // The Os is global to the program, so the fake must go before another test runs.
    ~ScreenSaverTest() override { engine::set_os(nullptr); }

    void phone() {
        svc().global.debug_build = true;
        svc().global.as_mobile = true;
    }
    bool tap() { return saver->input({engine::TouchEvent{0, {100, 100}, true}}); }
};

}  // namespace

TEST_F(ScreenSaverTest, DimsAfterThirtySecondsOfRealTimeAtAnySpeed) {
    // At double speed a scaled clock would pass thirty seconds after about fifteen, so staying
    // hidden at 29.9 shows that the speed does not count.
    svc().global.set_speed_scale(2.0);
    tree.run_for(29.9);
    EXPECT_FALSE(saver->is_visible());
    EXPECT_FALSE(svc().global.screen_saver_on());
    tree.run_for(1.6);
    EXPECT_TRUE(saver->is_visible());
    EXPECT_TRUE(saver->popup()->is_visible());
    EXPECT_TRUE(svc().global.screen_saver_on());
    // 31.5 s have passed in all, 1.5 s of them fading, which brings the opacity to about a half.
    EXPECT_NEAR(saver->opacity(), 0.5f, 0.02f);
    tree.run_for(5.0);
    EXPECT_FLOAT_EQ(saver->opacity(), ScreenSaver::DIM_END);
    EXPECT_EQ(saver->rect(), gui.window_rect());

    // A resize while dimmed: the layer covers the new window.
    gui.set_window_size({800, 600});
    svc().signals.window_resized();
    EXPECT_EQ(saver->size(), (engine::Vec2{800, 600}));
}

TEST_F(ScreenSaverTest, StaysAwakeWhenDisabledOrPaused) {
    saver->paused = true;
    tree.run_for(40.0);
    EXPECT_FALSE(saver->is_visible());
    saver->paused = false;
    saver->enable(false);
    tree.run_for(40.0);
    EXPECT_FALSE(saver->is_visible());
}

TEST_F(ScreenSaverTest, DesktopInputWakesUnlessTheWindowLacksFocus) {
    tree.run_for(34.0);
    ASSERT_TRUE(saver->is_visible());
    os->focused = false;
    EXPECT_FALSE(saver->input({engine::MouseMotionEvent{{5, 5}, {1, 0}, 0, {}}}));
    EXPECT_TRUE(saver->is_visible());
    os->focused = true;
    EXPECT_FALSE(saver->input({engine::MouseMotionEvent{{5, 5}, {1, 0}, 0, {}}}));  // passes on to the game
    EXPECT_FALSE(saver->is_visible());
    EXPECT_FALSE(svc().global.screen_saver_on());
    // Waking also zeroes the idle time, so dimming again takes another full thirty seconds.
    EXPECT_DOUBLE_EQ(saver->duration(), 0.0);

    tree.run_for(31.0);
    engine::KeyEvent key;
    key.keycode = 'a';
    saver->input({key});
    EXPECT_FALSE(saver->is_visible());
}

TEST_F(ScreenSaverTest, APhoneTapWakesWhileDimmingAndSixQuickTapsOnceDimmed) {
    phone();
    tree.run_for(31.0);
    ASSERT_TRUE(saver->is_visible());
    tap();  // still fading in: wakes at once
    EXPECT_FALSE(saver->is_visible());

    tree.run_for(34.0);
    ASSERT_FLOAT_EQ(saver->opacity(), ScreenSaver::DIM_END);
    // Gaps of 0.3 s keep the count running: five taps out of six leave one, which the label shows.
    for (int i = 0; i < 5; ++i) {
        tap();
        tree.run_for(0.3);
    }
    EXPECT_EQ(saver->click_left(), 1);
    EXPECT_EQ(saver->label()->text(), "[center]Tap Fast to Unlock\n[b]1[/b][/center]");
    tap();
    EXPECT_FALSE(saver->is_visible());

    tree.run_for(34.0);
    for (int i = 0; i < 3; ++i) tap();
    EXPECT_EQ(saver->click_left(), 3);
    tree.run_for(0.7);  // too slow: the count starts again
    EXPECT_EQ(saver->click_left(), ScreenSaver::CLICK_LEFT);
    EXPECT_EQ(saver->label()->text(), "");
    EXPECT_TRUE(saver->is_visible());
    engine::KeyEvent key;
    key.keycode = 'a';
    EXPECT_TRUE(saver->input({key}));  // keys do not reach the game while dimmed
}
