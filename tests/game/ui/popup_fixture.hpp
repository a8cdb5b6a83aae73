#pragma once
#include <memory>
#include <string>

#include "engine/input/input_event.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/gui.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/global.hpp"
#include "game/ui/pop.hpp"
#include "game/ui/popup_layer.hpp"

namespace game::fakes {

// A popup of the framework with a body and counters of its hooks.
class CountingPop : public Pop {
public:
    explicit CountingPop(std::string name) : Pop(std::move(name)) {
        auto* body = content()->make_child<engine::ColorRect>(engine::Color{0.2f, 0.3f, 0.4f}, "Body");
        body->set_custom_minimum_size({240.0f, 120.0f});
        pause_over.connect([this] { ++pause_overs; });
        hide_over.connect([this] { ++hide_overs; });
    }
    int show_overs = 0;
    int pause_overs = 0;
    int hide_overs = 0;

protected:
    void show_over() override { ++show_overs; }
};

// The HUD's side of popups: a canvas layer holding a popup layer, with the popups added before
// the layer enters the tree (as the HUD's screen builds them).
class PopupTest : public ServicesTest {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    engine::Gui& gui() { return engine::Gui::of(tree); }
    // Adds the layer with its popups to the tree.
    PopupLayer* place(std::unique_ptr<PopupLayer> layer) {
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
        canvas->set_layer(10);
        return canvas->add(std::move(layer));
    }
    void run(double seconds) { tree.run_for(seconds, FRAME); }

    void key(int code) {
        engine::KeyEvent k;
        k.keycode = code;
        gui().input({k});
        k.pressed = false;
        gui().input({k});
    }
    void click(engine::Vec2 p, bool double_click = false) {
        engine::MouseButtonEvent b;
        b.position = p;
        b.double_click = double_click;
        gui().input({b});
        b.pressed = false;
        b.double_click = false;
        gui().input({b});
    }
    void touch(engine::Vec2 p) {
        gui().input({engine::TouchEvent{0, p, true}});
        gui().input({engine::TouchEvent{0, p, false}});
    }
    void move_pointer(engine::Vec2 p) {
        engine::MouseMotionEvent m;
        m.position = p;
        gui().input({m});
    }
    bool paused() const { return tree.paused(); }
};

}  // namespace game::fakes
