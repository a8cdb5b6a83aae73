/*
 * Runs one rectangular particle emitter as a drifting layer; its motion is set up at construction,
 * its texture and particle amount at each entry to the tree. Two tweens act on it independently:
 * one moves the node's alpha with day and night, the other the emitter's speed scale. Entering the
 * tree subscribes to the weather signal, and leaving it drops that and stops both tweens.
 */
#include "game/battle/cloud.hpp"

#include <cmath>
#include <string>

#include "engine/resources/texture_table.hpp"
#include "engine/scene/cpu_particles_2d.hpp"
#include "engine/time/tween.hpp"
#include "engine/util/random.hpp"
#include "game/battle/weather.hpp"
#include "game/core/test.hpp"
#include "game/services.hpp"

namespace game {

Cloud::Cloud() : engine::Node2D("Cloud") {
    emitter_ = make_child<engine::CPUParticles2D>("Clouds");
    auto& e = emitter_->emission();
    e.shape = engine::CPUParticles2D::Shape::Rect;
    e.extents = {200.0f, 260.0f};
    e.direction = {1.0f, 0.0f};
    e.spread_degrees = 0.0f;
    e.velocity_min = 30.0f;
    e.velocity_max = 60.0f;
    e.gravity = {0.0f, 0.0f};
    e.scale_min = 0.8f;
    e.scale_max = 1.6f;
    e.color = {1.0f, 1.0f, 1.0f, 0.8f};
    emitter_->set_lifetime(60.0);
}

Cloud::~Cloud() { day_night_.disconnect(); }

void Cloud::enter_tree() {
    emitter_->emission().texture = engine::textures().load("art/town/cloud.png");
    // The cast drops the fraction, so a draw of 39.7 gives 39 particles.
    const int amount = static_cast<int>(engine::global_random().randf_range(12.0, 40.0));
    emitter_->set_amount(amount);
    restart();
    if (has_services()) svc().test.p("=== cloud amount " + std::to_string(amount) + " ===");
    if (has_services()) {
        day_night_.disconnect();
        day_night_ = svc().weather.day_night_changed.connect([this] { fade_to_day_night(); });
    }
    fade_to_day_night();
}

void Cloud::exit_tree() {
    day_night_.disconnect();
    if (fade_tween_) fade_tween_->kill();
    if (speed_tween_) speed_tween_->kill();
}

void Cloud::restart() {
    emitter_->restart();
    restarted_once_ = true;
    ++restarts_;
}

void Cloud::fade_to_day_night() {
    if (!is_inside_tree()) return;
    // Two running fades would both write the alpha. The new one starts from the present alpha, so
    // an interrupted fade goes on without a jump.
    if (fade_tween_) fade_tween_->kill();
    const float target = has_services() && svc().weather.is_night() ? NIGHT_ALPHA : 1.0f;
    fade_tween_ = engine::create_tween(this);
    fade_tween_->tween_property<float>([this](float a) { set_modulate(modulate().with_alpha(a)); }, modulate().a,
                                       target, 1.0);
}

void Cloud::show_cloud(bool b) {
    if (is_visible() == b) return;
    shown_ = b;
    set_visible(b);
    emitter_->set_emitting(b);
    if (b && !restarted_once_) restart();
}

void Cloud::change() {
    if (speed_tween_) speed_tween_->kill();
    const float from = emitter_->speed_scale();
    const float to = static_cast<float>(engine::global_random().randf_range(0.4, 2.0));
    // One unit of speed scale takes one second: from 1.0 to 1.6 the change lasts 0.6 seconds.
    speed_duration_ = std::abs(to - from);
    // Outside the tree, or with equal speeds, the new scale is set at once without a tween.
    if (!is_inside_tree() || speed_duration_ <= 0.0) {
        emitter_->set_speed_scale(to);
        return;
    }
    speed_tween_ = engine::create_tween(this);
    engine::CPUParticles2D* e = emitter_;
    speed_tween_->tween_property<float>([e](float s) { e->set_speed_scale(s); }, from, to, speed_duration_);
}

}  // namespace game
