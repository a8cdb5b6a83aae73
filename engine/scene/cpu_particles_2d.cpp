/*
 * Simulates a fixed set of particle slots, each with its next birth time on the emitter's own
 * clock time_. advance ages and moves the living, retires the expired, fills slots whose birth is
 * due and emits finished once emission has ended and nobody is left; draw shows the active slots.
 * particles_ and next_birth_ must keep the same length, and active_ must equal the number of
 * active slots.
 */
#include "engine/scene/cpu_particles_2d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/resources/texture_table.hpp"

namespace engine {
namespace {
// Marks a one-shot slot that has had its birth; the clock never reaches it.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr float kDegrees = 0.017453292519943295f;
}  // namespace

// The default seed comes from the node's identity rather than a shared generator, so effects
// never take draws from the game's own random sequence.
CPUParticles2D::CPUParticles2D(std::string name) : Node2D(std::move(name)), seed_(hash64(instance_id())) {
    set_process(true);
    // Has to come before restart(), which sizes next_birth_ to match and spaces the births by the
    // slot count.
    particles_.resize(8);
    restart();
}

// Time between neighbouring births: 8 slots over 1 second give 0.125, explosiveness 0.5 halves
// that, and 1 makes it 0, so all are born together.
double CPUParticles2D::spacing() const {
    return lifetime_ / static_cast<double>(particles_.size()) * (1.0 - explosiveness_);
}

void CPUParticles2D::restart() {
    // A seed given to set_seed takes effect only here.
    random_.set_seed(seed_);
    time_ = 0.0;
    active_ = 0;
    for (auto& p : particles_) p = Particle{};
    next_birth_.assign(particles_.size(), 0.0);
    reschedule();
    emitting_ = true;
    finish_pending_ = false;
    queue_redraw();
}

void CPUParticles2D::set_emitting(bool on) {
    if (on == emitting_) return;
    if (!on) {
        emitting_ = false;
        // Set even when no particle is alive; the next step forward then emits finished.
        finish_pending_ = true;
        return;
    }
    if (one_shot_) {
        restart();
        return;
    }
    // Resume the cycle from now; living particles keep going until their slot is reborn.
    reschedule();
    emitting_ = true;
    finish_pending_ = false;
}

void CPUParticles2D::set_amount(int amount) {
    // At least one slot, because spacing() divides by their number.
    particles_.resize(static_cast<std::size_t>(std::clamp(amount, 1, 100000)));
    restart();
}

void CPUParticles2D::reschedule() {
    const double gap = spacing();
    for (std::size_t i = 0; i < next_birth_.size(); ++i) next_birth_[i] = time_ + static_cast<double>(i) * gap;
}

void CPUParticles2D::set_lifetime(double seconds) {
    lifetime_ = std::max(0.001, seconds);
    if (emitting_) reschedule();
}

void CPUParticles2D::set_explosiveness(float e) {
    explosiveness_ = std::clamp(e, 0.0f, 1.0f);
    if (emitting_) reschedule();
}

void CPUParticles2D::spawn(Particle& p, double age) {
    const Emission& e = emission_;
    const float spread = static_cast<float>(random_.randf_range(-e.spread_degrees, e.spread_degrees)) * kDegrees;
    const Vec2 dir = (e.direction.length_squared() > 0 ? e.direction.normalized() : Vec2{1, 0}).rotated(spread);
    const auto speed = static_cast<float>(random_.randf_range(e.velocity_min, e.velocity_max));
    const auto scale = static_cast<float>(random_.randf_range(e.scale_min, e.scale_max));
    Vec2 pos;
    if (e.shape == Shape::Circle) {
        const auto angle = static_cast<float>(random_.randf() * 6.283185307179586);
        // The square root spreads births evenly over the area: a quarter of the draws fall within
        // half the radius, which holds a quarter of the disc.
        const auto r = static_cast<float>(std::sqrt(random_.randf())) * e.radius;
        pos = Vec2::from_angle(angle) * r;
    } else if (e.shape == Shape::Rect) {
        pos = {static_cast<float>(random_.randf_range(-e.extents.x, e.extents.x)),
               static_cast<float>(random_.randf_range(-e.extents.y, e.extents.y))};
    }
    p = Particle{pos, dir * speed, 0.0f, scale, true};
    ++active_;
    // A birth that fell due earlier in the step is caught up in a single integration.
    if (age > 0) {
        p.age = static_cast<float>(age);
        integrate(p, e, static_cast<float>(age));
    }
}

void CPUParticles2D::integrate(Particle& p, const Emission& e, float dt) {
    p.velocity += e.gravity * dt;
    if (e.damping > 0) {
        const float speed = p.velocity.length();
        // Damping takes off a fixed amount: speed 100 with damping 30 over 0.5 seconds becomes 85.
        // The floor at 0 keeps a particle from reversing.
        const float slower = std::max(0.0f, speed - e.damping * dt);
        p.velocity = speed > 0 ? p.velocity * (slower / speed) : Vec2{};
    }
    p.position += p.velocity * dt;
}

void CPUParticles2D::advance(double delta) {
    delta *= speed_scale_;
    // An idle emitter stops here without queueing a redraw, but a pending finish still gets
    // through.
    if (delta <= 0 || (!emitting_ && active_ == 0 && !finish_pending_)) return;
    time_ += delta;
    const auto dt = static_cast<float>(delta);
    bool births_left = false;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        if (p.active) {
            p.age += dt;
            if (p.age >= lifetime_) {
                p.active = false;
                --active_;
            } else {
                integrate(p, emission_, dt);
            }
        }
        double& birth = next_birth_[i];
        if (emitting_ && birth <= time_) {
            if (p.active) --active_;  // the slot is reborn
            p.active = false;
            if (one_shot_) {
                const double age = time_ - birth;
                birth = kNever;
                // A one-shot particle whose whole life fits inside the step is not spawned at all.
                if (age < lifetime_) spawn(p, age);
            } else {
                // After a long step only the latest life of the slot is still alive.
                birth += std::floor((time_ - birth) / lifetime_) * lifetime_;
                // With lifetime 1, a birth due at 2.0 and the clock at 5.3, birth has moved to
                // 5.0; the particle starts at age 0.3 and the slot is next due at 6.0.
                spawn(p, time_ - birth);
                birth += lifetime_;
            }
        }
        if (birth != kNever) births_left = true;
    }
    if (emitting_ && one_shot_ && !births_left) {
        emitting_ = false;
        finish_pending_ = true;
    }
    queue_redraw();
    if (finish_pending_ && active_ == 0) {
        // Cleared before the signal, so a handler that calls restart() does not have its change
        // overwritten.
        finish_pending_ = false;
        finished.emit();
    }
}

void CPUParticles2D::draw() {
    const Emission& e = emission_;
    // Without a texture, or when its info is not found, tex is null and circles are drawn instead.
    const TextureInfo* tex = e.texture ? textures().info(e.texture) : nullptr;
    const Vec2 tex_size = tex ? Vec2{static_cast<float>(tex->width), static_cast<float>(tex->height)} : Vec2{};
    for (const Particle& p : particles_) {
        if (!p.active) continue;
        const float t = static_cast<float>(p.age / lifetime_);
        const float scale = p.scale * e.scale_curve.sample(t);
        const Color c = e.color_ramp.empty() ? e.color : e.color * e.color_ramp.sample(t);
        if (tex) {
            const Vec2 size = tex_size * scale;
            draw_texture_rect_region(e.texture, Rect2{p.position - size * 0.5f, size}, Rect2{{0, 0}, tex_size}, c);
        } else {
            draw_circle(p.position, e.circle_radius * scale, c);
        }
    }
}

}  // namespace engine
