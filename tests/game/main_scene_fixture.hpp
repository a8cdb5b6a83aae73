#pragma once
// The program's main scene built through its own start-up path, driven with input events only,
// for tests that check what a player sees and reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "fakes/scoped_scenes.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/saves.hpp"
#include "game/core/global.hpp"
#include "game/progression/dialogue.hpp"
#include "game/start_up.hpp"
#include "game/ui/card.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/ui.hpp"

namespace game::testing {

class MainSceneTest : public fakes::ServicesTest {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // A release build's display unless `debug_build`; the window at the design size. A language
    // other than English is the one a new player's save names at its top.
    explicit MainSceneTest(bool debug_build = false, std::string_view locale = "en") {
        svc().global.debug_build = debug_build;
        svc().global.show_debug = debug_build;
        if (locale != "en") {
            svc().global.locale = std::string(locale);
            EXPECT_TRUE(svc().saves.save_all());
        }
        engine::Gui::of(tree).set_window_size({engine::Gui::kDesignWidth, engine::Gui::kDesignHeight});
        start_up::begin(svc().global);
    }
    void TearDown() override {
        // The shipped tables' load reports belong to other suites.
        log.warnings();
        log.errors();
        fakes::ServicesTest::TearDown();
    }

    void frames(double seconds) { tree.run_for(seconds, FRAME); }
    bool until(const std::function<bool()>& done, double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / FRAME); i < n; ++i) {
            if (done()) return true;
            tree.step(FRAME);
        }
        return done();
    }
    void send(const engine::InputEvent& e) { (void)start_up::route_input(tree, svc().global, e); }
    void move_to(engine::Vec2 p) {
        engine::MouseMotionEvent m;
        m.position = p;
        send({m});
    }
    void click_at(engine::Vec2 p) {
        move_to(p);
        engine::MouseButtonEvent b;
        b.position = p;
        send({b});
        b.pressed = false;
        send({b});
        tree.step(FRAME);
    }
    // A click in the middle of a control as the player sees it.
    void click(const engine::Control* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->is_visible_in_tree()) << c->path();
        const engine::Rect2 r = c->screen_rect();
        click_at(r.position + r.size * 0.5f);
    }
    void key(int code) {
        engine::KeyEvent k;
        k.keycode = code;
        send({k});
        k.pressed = false;
        send({k});
        tree.step(FRAME);
    }

    UI* ui() const {
        engine::Node* scene = tree.current_scene();
        return scene ? dynamic_cast<UI*>(scene->find_child("UI", true)) : nullptr;
    }
    engine::Control* hud_control(const char* name) const {
        return dynamic_cast<engine::Control*>(ui()->find_child(name, true));
    }

    // Splash, title and the opening talk (skipped with its button): the town HUD in view.
    void reach_town() {
        ASSERT_TRUE(until([&] { return ui() != nullptr; }, 30.0));
        ASSERT_TRUE(until([&] { return ui()->dialogue()->playing(); }, 30.0));
    }
    // From the opening talk into wave 1, with the first hero of the offer.
    void reach_battle() {
        reach_town();
        click(dynamic_cast<engine::Button*>(ui()->dialogue()->find_child("Skip", true)));
        Choices* cards = ui()->hero_choices();
        ASSERT_TRUE(until([&] { return cards->is_visible(); }, 10.0));
        frames(1.0);  // slid in
        click(cards->card(0));
        click(cards->confirm_button());
        ASSERT_TRUE(until([&] { return !cards->is_visible() && !tree.paused(); }, 5.0));
        ASSERT_TRUE(until([&] { return svc().global.in_battle; }, 5.0));
    }

private:
    fakes::ScopedScenes scenes_;  // what the start-up registers and reads goes again afterwards
};

}  // namespace game::testing
