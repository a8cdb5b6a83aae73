#pragma once
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/gui.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/main.hpp"
#include "game/battle/main_scene.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/start_up.hpp"
#include "game/ui/ui.hpp"

namespace game::fakes {

// The game as the program starts it (the loader chain into the real main scene), with the
// automatic player answering the choice popups, and a pointer that clicks the HUD's controls
// where they stand on the screen. `Base` is the services fixture to build on.
template <class Base = ServicesTest>
class MainSceneJourney : public Base {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // debug: the run plays as a debug build with the debug display on, whatever the build.
    void start(bool debug) {
        if (debug) Base::debug_display_on();
        translated_ = engine::translations().has("TITLE");
        const std::vector<std::string> before = engine::scenes().names();
        register_main_scene();
        MainLoader::register_scenes();
        const std::vector<std::string> after = engine::scenes().names();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added_));
        Base::tree.root()->template make_child<AutoPlayer>();
        (void)svc().global.back_to_main(false);
    }
    ~MainSceneJourney() override {
        for (const std::string& name : added_) engine::scenes().remove(name);
        if (!translated_) engine::translations().clear();
    }
    void TearDown() override {
        // The shipped tables' load reports are other suites' work.
        Base::log.warnings();
        Base::log.errors();
        Base::TearDown();
    }

    Main* main() const { return dynamic_cast<Main*>(svc().global.main.get()); }
    bool until(const std::function<bool()>& done, double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            if (done()) return true;
            Base::tree.step(kFrame);
        }
        return done();
    }
    void run(double seconds) { (void)until([] { return false; }, seconds); }
    // The main scene is up with its HUD and nothing blocks the screen.
    bool main_ready(double seconds = 60.0) {
        return until([this] { return main() && !svc().global.need_block() && !main()->blocker().is_visible(); }, seconds);
    }
    // A control of the HUD by its path under the HUD, or nullptr.
    template <class T = engine::Control>
    T* hud(std::string_view path) const {
        return main() ? main()->ui().template get_node_as<T>(path) : nullptr;
    }
    // Presses and releases the left button in the middle of the control's rectangle on screen.
    // False when the control is not shown.
    bool click(const engine::Control* c) {
        if (!c || !c->is_visible_in_tree()) return false;
        const engine::Rect2 r = c->global_rect();
        click_at(r.position + r.size * 0.5f);
        return true;
    }
    void click_at(engine::Vec2 p) {
        // The window's own path: the hub, the interface, then the world.
        auto send = [this](const engine::InputEvent& e) { (void)start_up::route_input(Base::tree, svc().global, e); };
        engine::MouseMotionEvent m;
        m.position = p;
        send({m});
        engine::MouseButtonEvent b;
        b.position = p;
        send({b});
        b.pressed = false;
        send({b});
        Base::tree.step(kFrame);
    }
    // The current scene is the main scene or holds it.
    bool in_main_scene() const {
        const engine::Node* m = main();
        const engine::Node* s = Base::tree.current_scene();
        for (; m && s; m = m->parent())
            if (m == s) return true;
        return false;
    }
    std::string scene_name() const {
        const engine::Node* s = Base::tree.current_scene();
        return s ? s->name() : std::string();
    }

private:
    std::vector<std::string> added_;
    bool translated_ = false;
};

}  // namespace game::fakes
