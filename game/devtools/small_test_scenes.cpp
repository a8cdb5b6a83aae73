/*
 * Runs two small scenes for watching one mechanism each: a bouncing bullet and a curve that gains
 * and loses points. Both constructors build the child nodes, including a shared bar with an exit
 * button and a status label, and ready() then starts the action. The bullet scene polls its bullet
 * every frame until it is done, while the curve scene is driven by a coroutine that pauses between
 * steps.
 */
#include "game/devtools/small_test_scenes.hpp"

#include <cstdio>
#include <memory>
#include <utility>

#include "engine/scene/canvas_layer.hpp"
#include "engine/scene/line_2d.hpp"
#include "engine/time/task.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/status.hpp"
#include "game/combat/wall.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/devtools/test_scenes.hpp"
#include "game/services.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullet_scenes.hpp"
#include "game/skills/bullets.hpp"

namespace game {

// The returned label belongs to the scene's node tree, so the scenes keep it as a plain pointer
// and never delete it. The exit button goes through the services, which must exist when it is
// pressed.
engine::Label* TestScenes::add_bar(engine::Node& scene) {
    auto* ui = scene.make_child<engine::CanvasLayer>("UI");
    ui->set_layer(5);
    auto* bar = ui->make_child<engine::HBoxContainer>("Bar");
    bar->set_position({8.0f, 8.0f});
    bar->add_theme_constant_override("separation", 16);
    auto* exit = bar->make_child<engine::Button>("Exit", "Exit");
    exit->set_auto_translate(false);
    exit->pressed.connect(&scene, [] { (void)svc().global.back_to_main(); });
    auto* status = bar->make_child<engine::Label>(std::string(), "Status");
    status->set_auto_translate(false);
    status->set_mouse_filter(engine::MouseFilter::Ignore);
    return status;
}

// ---- BulletTest ---------------------------------------------------------------------------------

BulletTest::BulletTest(std::string name) : engine::Node2D(std::move(name)) {
    for (engine::Vec2 d : {engine::Vec2{-1, 0}, engine::Vec2{1, 0}, engine::Vec2{0, -1}, engine::Vec2{0, 1}})
        make_child<Wall>(d);
    status_ = TestScenes::add_bar(*this);
}

Bullet* BulletTest::bullet() const { return bullet_.get(); }

const std::string& BulletTest::status() const { return status_->text(); }

void BulletTest::ready() {
    auto* caster = make_child<Status>(10.0, 100.0);
    // The unique_ptr keeps the node until the cast has succeeded, so the early return still frees
    // it. Only then is it released and handed over as a Bullet, which leaves one owner at each
    // moment.
    std::unique_ptr<engine::Node> made = BulletScenes::make(Bullets::ICE);
    auto* typed = dynamic_cast<Bullet*>(made.get());
    if (!typed) {
        log::error("the ice bullet scene is not a bullet");
        return;
    }
    (void)made.release();
    Bullet* ice = add(std::unique_ptr<Bullet>(typed));
    // Held weakly because the bullet may be freed while the scene lives on; process reads an empty
    // handle as the end of the flight.
    bullet_ = ice;
    ice->init(caster);
    ice->set_position(START);
    ice->direction = engine::Vec2{1.0f, 1.0f}.normalized();
    ice->speed = 600.0;
    ice->bounce = true;
    ice->bounce_max = BOUNCE_MAX;
    ice->auto_free = true;
    ice->start();
    status_->set_text("bounces 0");
    set_process(true);
}

// The last count is kept in bounces_, so the final text still has a number when the bullet no
// longer exists. ended_ is set after the text is written, which lets the "done" line appear once
// before later frames return early.
void BulletTest::process(double) {
    if (ended_) return;
    Bullet* ice = bullet_.get();
    const bool gone = !ice || ice->reach_wall;
    if (ice && ice->bounce_count != bounces_) bounces_ = ice->bounce_count;
    char text[48];
    std::snprintf(text, sizeof text, gone ? "bounces %d, done" : "bounces %d", bounces_);
    // Sets the label only when the text differs, so unchanged frames leave it alone.
    if (status_->text() != text) status_->set_text(text);
    ended_ = gone;
}

// ---- CurveTest ----------------------------------------------------------------------------------

CurveTest::CurveTest(std::string name) : engine::Node2D(std::move(name)) {
    line_ = make_child<engine::Line2D>("Curve");
    line_->set_width(4.0f);
    line_->set_color(engine::Color(1.0f, 0.8f, 0.2f));
    points_label_ = TestScenes::add_bar(*this);
}

void CurveTest::ready() {
    Util::random_test();
    engine::start(this, run_steps());
}

// Shows the curve after each change: points are added at about 0, 0.5 and 1 second, and the first
// is removed at about 1.5 seconds, which makes the four steps of STEPS. The third point repeats
// the first, so the line runs out and back until the removal.
engine::Task CurveTest::run_steps() {
    static constexpr engine::Vec2 kPoints[] = {{55.0f, 100.0f}, {50.0f, 150.0f}, {55.0f, 100.0f}};
    for (engine::Vec2 p : kPoints) {
        curve_.add_point(p);
        show();
        co_await engine::wait(STEP);
    }
    curve_.remove_first();
    show();
}

// Called once for each change of the curve, since it also advances the step counter. The same text
// goes to the label and the test log, so the services are needed here.
void CurveTest::show() {
    const std::vector<engine::Vec2> points = curve_.points();
    line_->set_points(points);
    ++steps_done_;
    const std::string text = "step " + std::to_string(steps_done_) + ": " + std::to_string(points.size()) + " points";
    points_label_->set_text(text);
    svc().test.p(text);
}

}  // namespace game
