/*
 * Walks a boss in from the right and plays its finish, as a chain of coroutines. start() launches
 * run(), which tweens the node's x from START_X to END_X and then awaits destroy(); that plays one
 * or two animations and switches the particles as the row's finish says. A class that overrides
 * destroy() has to call over_once() itself, or `over` is not sent.
 */
#include "game/progression/ascension_animation.hpp"

#include <algorithm>

#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/scene/cpu_particles_2d.hpp"
#include "engine/time/tween.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/core/util.hpp"

namespace game {

AscensionAnimation::AscensionAnimation(const AscensionTransitions::Row& row, std::string name)
    : engine::Node2D(std::move(name)), row_(row) {
    boss_ = make_child<engine::AnimatedSprite2D>("Boss");
    if (const FighterScene* scene = FighterFrames::descriptions().monster(row.boss))
        boss_->set_sprite_frames(FighterFrames::frames(*scene));
    // The boss faces the castle, to its left.
    boss_->set_scale({-1.5f, 1.5f});
    particles_ = make_child<engine::CPUParticles2D>("Particles");
    engine::CPUParticles2D::Emission& e = particles_->emission();
    e.shape = engine::CPUParticles2D::Shape::Circle;
    e.radius = 40.0f;
    e.direction = {0.0f, -1.0f};
    e.spread_degrees = 60.0f;
    e.velocity_min = 40.0f;
    e.velocity_max = 120.0f;
    e.gravity = {0.0f, -20.0f};
    e.color = engine::Color{0.55f, 0.25f, 0.85f, 0.85f};
    e.circle_radius = 3.0f;
    particles_->set_amount(40);
    particles_->set_lifetime(1.2);
    particles_->set_emitting(true);
    set_position({START_X, 288.0f});
}

void AscensionAnimation::start() { engine::start(this, run()); }

// Tries the asked name, then "attack", then "idle"; an empty result makes play_only() and
// wait_end() do nothing.
std::string AscensionAnimation::animation_for(std::string_view name) const {
    const auto& frames = boss_->sprite_frames();
    if (!frames) return {};
    for (std::string_view n : {name, std::string_view("attack"), std::string_view("idle")})
        if (frames->has_animation(n)) return std::string(n);
    return {};
}

std::string AscensionAnimation::play_only(std::string_view name) {
    const std::string anim = animation_for(name);
    if (!anim.empty()) Util::play_frames(boss_, anim);
    return anim;
}

// The name is taken by value because the coroutine may outlive the caller's string. For a loop of
// 12 frames at 8 fps the wait is 1.5; a rate below 1 counts as 1, which rules out a division by
// zero.
engine::Task AscensionAnimation::wait_end(std::string anim) {
    const auto& frames = boss_->sprite_frames();
    if (anim.empty() || !frames) co_return;
    // A looping animation never ends by itself: one pass stands for it.
    if (frames->loops(anim)) co_await engine::wait(frames->frame_count(anim) / std::max(1.0f, frames->fps(anim)));
    else co_await boss_->animation_finished;
}

engine::Task AscensionAnimation::run() {
    // The constructor leaves the particles on; they stay off during the walk until the finish asks
    // for them.
    particles_->set_emitting(false);
    play_only("move");
    // The walk sets x alone and keeps the height at which the node was placed.
    set_position({START_X, position().y});
    auto walk = engine::create_tween(this);
    walk->tween_property<float>([this] { return position().x; }, [this](float x) { set_position({x, position().y}); },
                                END_X, WALK_TIME);
    co_await walk->finished;
    co_await destroy();
}

engine::Task AscensionAnimation::destroy() {
    const AscensionTransitions::Finish& f = row_.finish;
    if (f.particles_first) particles_->set_emitting(true);
    const std::string first = play_only(f.first);
    // A single animation is also the last one, so `over` goes out before its end is awaited.
    if (f.second.empty()) over_once();
    co_await wait_end(first);
    if (f.particles_after) particles_->set_emitting(true);
    if (f.second.empty()) co_return;
    play_only(f.second);
    over_once();
}

void AscensionAnimation::over_once() {
    if (over_sent_) return;
    // Set before the signal goes out, so a handler already sees finished() as true and cannot
    // cause a second one.
    over_sent_ = true;
    over.emit();
}

}  // namespace game
